/*
 * Builds URLs from POSIX paths or from text, and writes them back as text. The path and host are
 * kept decoded and string() escapes them again where needed, while the user information, query and
 * fragment stay as written. A folder is recorded as a flag instead of a trailing slash, which
 * string() puts back. Each factory fills in a new object before handing it out as a shared pointer
 * to const, and the operations that derive a URL work on a copy.
 */
#include "platform/foundation/Url.h"

#include "platform/foundation/String.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Doubles the buffer for as long as getcwd() reports it too small; any other failure, such as a
// deleted directory, answers "/".
std::string workingDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Tells which bytes are written without escaping. "%", "?" and "#" are not among them, so a path
// that holds one is not read back as an escape or as the start of a query or fragment. "/" is let
// through because it separates path segments.
bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
           c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
           c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@';
}

std::string percentEncode(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: "%41" has size 3 and passes at i = 0, while "%4" fails.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Removes "." and ".." segments and doubled slashes of an absolute path.
std::string normalized(std::string_view path) {
    // Used as a stack, so ".." drops the segment before it and does nothing at the root.
    // "/a/b/../c" and "/a//./c" both give "/a/c". Only the text is looked at; symbolic links are
    // not followed.
    std::vector<std::string_view> segments;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string_view segment = path.substr(pos, slash == path.npos ? path.npos : slash - pos);
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        if (slash == path.npos) {
            break;
        }
        pos = slash + 1;
    }
    std::string out;
    for (auto segment : segments) {
        out += '/';
        out += segment;
    }
    return out.empty() ? "/" : out;
}

} // namespace

UrlRef Url::fromPath(std::string_view path, bool isDirectory) {
    if (path.empty()) {
        return nullptr;
    }
    // Uses new because std::make_shared cannot call the private constructor.
    auto url = std::shared_ptr<Url>(new Url());
    url->mScheme = "file";
    url->mHasAuthority = true;
    // Must be read before the loop below strips the trailing slashes. That loop leaves one
    // character, so "/" stays the root.
    url->mDirectory = isDirectory || path.back() == '/';
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path.front() == '/') {
        url->mPath = path;
    } else {
        std::string base = workingDirectory();
        // With the working directory "/home/u", "docs/" becomes "/home/u/docs". The test on base
        // avoids a doubled slash when the working directory is the root.
        url->mPath = base + (base.back() == '/' ? "" : "/") + std::string(path);
    }
    return url;
}

UrlRef Url::fromPath(const String& path, bool isDirectory) {
    return fromPath(path.utf8(), isDirectory);
}

// Cuts the text up in a fixed order: scheme, then query and fragment, then authority, which leaves
// the path. Escapes are decoded only after the cuts, so "%3F" in a path becomes a "?" there and
// does not start a query.
UrlRef Url::parse(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == 0 || colon == text.npos || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return nullptr;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return nullptr;
        }
    }
    auto url = std::shared_ptr<Url>(new Url());
    url->mScheme = text.substr(0, colon);
    std::string_view rest = text.substr(colon + 1);

    std::size_t tail = rest.find_first_of("?#");
    if (tail != rest.npos) {
        url->mTail = rest.substr(tail);
        rest = rest.substr(0, tail);
    }
    if (rest.starts_with("//")) {
        url->mHasAuthority = true;
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == rest.npos ? std::string_view() : rest.substr(slash);
        // The last "@" ends the user information, which may therefore hold an "@" itself.
        std::size_t at = authority.rfind('@');
        if (at != authority.npos) {
            url->mUser = authority.substr(0, at);
            authority.remove_prefix(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        // Brackets keep the colons of an IPv6 address apart from the one before the port:
        // "[::1]:631" gives host "::1" and port 631.
        if (authority.starts_with("[")) {
            std::size_t close = authority.find(']');
            if (close == authority.npos) {
                return nullptr;
            }
            host = authority.substr(1, close - 1);
            std::string_view after = authority.substr(close + 1);
            if (!after.empty() && after.front() != ':') {
                return nullptr;
            }
            port = after.empty() ? after : after.substr(1);
        } else if (std::size_t portColon = authority.rfind(':'); portColon != authority.npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        auto decodedHost = percentDecode(host);
        if (!decodedHost) {
            return nullptr;
        }
        url->mHost = *decodedHost;
        // An empty port, as in "host:", counts as no port given.
        if (!port.empty()) {
            int value = 0;
            for (char c : port) {
                // Testing value before adding the next digit keeps it from overflowing, however
                // long the port is. "70000" gets through the loop and is refused by the check
                // after it.
                if (!std::isdigit(static_cast<unsigned char>(c)) || value > 65535) {
                    return nullptr;
                }
                value = value * 10 + (c - '0');
            }
            if (value > 65535) {
                return nullptr;
            }
            url->mPort = value;
        }
    }
    auto path = percentDecode(rest);
    if (!path) {
        return nullptr;
    }
    url->mDirectory = path->size() > 1 && path->back() == '/';
    while (path->size() > 1 && path->back() == '/') {
        path->pop_back();
    }
    url->mPath = std::move(*path);
    return url;
}

// The component is plain text, not decoded: "a%20b" is written by string() as "a%2520b". The copy
// keeps the query and fragment of this URL.
UrlRef Url::appendingPathComponent(std::string_view component, bool isDirectory) const {
    if (component.empty() || component.find('/') != component.npos) {
        return nullptr;
    }
    auto url = std::shared_ptr<Url>(new Url(*this));
    if (url->mPath.empty() || url->mPath.back() != '/') {
        url->mPath += '/';
    }
    url->mPath += component;
    url->mDirectory = isDirectory;
    return url;
}

UrlRef Url::absolute() const {
    auto url = std::shared_ptr<Url>(new Url(*this));
    if (isFileUrl()) {
        url->mPath = normalized(mPath);
    }
    return url;
}

std::string Url::string() const {
    std::string text = mScheme + ":";
    if (mHasAuthority) {
        text += "//";
        if (!mUser.empty()) {
            text += mUser + "@";
        }
        // A host with a colon goes back into brackets, so that parse() does not take part of it
        // for a port.
        text += mHost.find(':') != std::string::npos ? "[" + mHost + "]" : percentEncode(mHost);
        if (mPort) {
            text += ":" + std::to_string(*mPort);
        }
    }
    text += percentEncode(mPath);
    // The root path already ends in "/" and gets no second one.
    if (mDirectory && (mPath.empty() || mPath.back() != '/')) {
        text += '/';
    }
    return text + mTail;
}

std::string Url::path() const {
    return mPath;
}

// Trailing slashes were stripped when the URL was made, so "/a/b/" gives "b".
std::string Url::lastPathComponent() const {
    std::size_t slash = mPath.rfind('/');
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

} // namespace platform
