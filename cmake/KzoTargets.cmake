# Helpers shared by the folders' CMakeLists: every folder globs its own sources,
# so adding a file never means editing a build file.

# kzo_glob(<out> <dir>...): the .cpp files below each dir, recursively.
function(kzo_glob out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# kzo_unit_tests(<name> <dir> <libs>...): one GoogleTest program per test folder.
function(kzo_unit_tests name dir)
  kzo_glob(srcs ${dir})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KZO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KZO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    KZO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KZO_SOURCE_DIR=${PROJECT_SOURCE_DIR};KZO_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
