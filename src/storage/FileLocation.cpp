#include "storage/FileLocation.h"

FileLocation FileLocation::FromPath(const std::string& path) {
    FileLocation location;
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        location.directory = ".";
        location.name = path;
    } else {
        location.directory = slash == 0 ? "/" : path.substr(0, slash);
        location.name = path.substr(slash + 1);
    }
    return location;
}

std::string FileLocation::Path() const {
    if (!IsSet()) {
        return {};
    }
    if (directory.empty()) {
        return name;
    }
    if (directory.back() == '/') {
        return directory + name;
    }
    return directory + "/" + name;
}
