/*
 * Gives a dialog a private directory and puts file copies in it. The constructor picks a base
 * folder, checks the shared parent below it and makes a unique folder there; mPath is set only
 * when all of that worked, and so doubles as the validity flag. CopyFileIn writes to a temporary
 * file and renames it, so the final name never shows a half-written copy.
 */
#include "storage/DialogFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A path the user owns as a real folder (a link is refused).
bool isOwnFolder(const std::string& path) {
    // lstat looks at the link itself, where stat would report the folder it points to.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The user's runtime folder, else the cache folder (made when missing); empty
// when there is neither.
std::string baseFolder() {
    // A runtime folder that is relative or fails the ownership test is passed over, not treated as
    // an error; the cache folder is tried next.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (isAbsolute(runtime) && isOwnFolder(runtime))
        return runtime;
    std::string cache;
    if (const char* configured = std::getenv("XDG_CACHE_HOME"); isAbsolute(configured))
        cache = configured;
    else if (const char* home = std::getenv("HOME"); isAbsolute(home))
        cache = std::string(home) + "/.cache";
    else
        return {};
    // The error can be ignored because isOwnFolder decides afterwards whether there is a usable
    // folder.
    std::error_code ignored;
    std::filesystem::create_directories(cache, ignored);
    return isOwnFolder(cache) ? cache : std::string();
}

// A NUL is refused because the path later goes through c_str(), which would cut "a\0b" to "a".
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Writes every byte of the file descriptor from into to: 0 or the errno.
int copyBytes(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take fewer bytes than asked, so the rest is sent from where it stopped.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// Closes a descriptor when it goes.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

DialogFolder::DialogFolder() {
    const std::string base = baseFolder();
    if (base.empty()) {
        mError = EINVAL;
        return;
    }
    const std::string parent = base + "/" + kParentName;
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
        mError = errno;
        return;
    }
    // EEXIST also covers a file or a link of that name, so the entry is examined before chmod,
    // which would follow a link.
    if (!isOwnFolder(parent)) {
        mError = EPERM;
        return;
    }
    ::chmod(parent.c_str(), 0700);
    std::string pattern = parent + "/dialog-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        mError = errno;
        return;
    }
    mPath = std::move(pattern);
}

DialogFolder::~DialogFolder() {
    if (mPath.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string DialogFolder::CopyFileIn(const std::string& source, std::string_view name, int* error) {
    auto fail = [error](int code) {
        if (error != nullptr)
            *error = code;
        return std::string();
    };
    if (mPath.empty() || !isPlainName(name))
        return fail(EINVAL);

    // O_NONBLOCK keeps the open from waiting on a FIFO. The type is then checked on the
    // descriptor, so the file checked is the file read.
    FileDescriptor input{::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (input.fd < 0)
        return fail(errno);
    struct stat info {};
    if (::fstat(input.fd, &info) != 0)
        return fail(errno);
    if (!S_ISREG(info.st_mode))
        return fail(EINVAL);

    // The temporary file is in the target's own folder, so the rename stays within one file system
    // and replaces an earlier copy in one step.
    std::string temporary = mPath + "/.copy-XXXXXX";
    FileDescriptor output{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (output.fd < 0)
        return fail(errno);
    int status = copyBytes(input.fd, output.fd);
    // close can report a write error that write did not, so its result counts too.
    if (status == 0 && ::close(output.fd) != 0)
        status = errno;
    output.fd = -1;
    const std::string target = mPath + "/" + std::string(name);
    if (status == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        status = errno;
    if (status != 0) {
        ::unlink(temporary.c_str());
        return fail(status);
    }
    if (error != nullptr)
        *error = 0;
    return target;
}
