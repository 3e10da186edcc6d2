# kzo_atspi_test(NAME <test> SCRIPT <cases.py> [CASE <case>] [TIMEOUT <seconds>]
#                COMMAND <program> [<argument>...])
#
# A ctest test that runs the cases of a script against a program over AT-SPI,
# through tests/support/atspi/run.py (a private session and accessibility bus per
# test, the program started, found on the bus and stopped by its pid). CASE runs
# one case of the script (its function test_..., named in CamelCase or as is);
# TIMEOUT bounds the run (default 60 s; ctest's own limit is 30 s more).
#
#   include(${PROJECT_SOURCE_DIR}/tests/support/atspi/AtspiTest.cmake)
#   kzo_atspi_test(NAME Atspi.PrintFromTheKeyboard SCRIPT ${dir}/pdehost_cases.py
#                  CASE PrintFromTheKeyboard COMMAND $<TARGET_FILE:pdehost> --printer Sample)
set(KZO_ATSPI_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run.py)

function(kzo_atspi_test)
  cmake_parse_arguments(ARG "" "NAME;SCRIPT;CASE;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SCRIPT OR NOT ARG_COMMAND)
    message(FATAL_ERROR "kzo_atspi_test needs NAME, SCRIPT and COMMAND")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  set(case_arguments)
  if(ARG_CASE)
    set(case_arguments --case ${ARG_CASE})
  endif()
  # The Debian interpreter: it is the one with pyatspi.
  add_test(NAME ${ARG_NAME}
           COMMAND /usr/bin/python3 ${KZO_ATSPI_RUNNER} --timeout ${ARG_TIMEOUT}
                   ${case_arguments} ${ARG_SCRIPT} -- ${ARG_COMMAND})
  # Above run.py's own bounds (at most the timeout + 40 s, and stopping what it ran).
  math(EXPR limit "${ARG_TIMEOUT} + 60")
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${limit})
endfunction()
