/*
 * Splits a path into directory and name and joins them again; a path ending in '/' has an empty
 * name and so gives an unset location.
 */
#include "storage/FileLocation.h"

FileLocation FileLocation::FromPath(const std::string& path) {
    FileLocation location;
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        location.directory = ".";
        location.name = path;
    } else {
        // The root keeps its slash: "/a" gives "/" and "a", while "d/a" gives "d" and "a".
        location.directory.assign(path.data(), slash == 0 ? 1 : slash);
        location.name.assign(path.data() + slash + 1, path.size() - slash - 1);
    }
    return location;
}

std::string FileLocation::Path() const {
    if (!IsSet()) {
        return {};
    }
    std::string path = directory;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}
