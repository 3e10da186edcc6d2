#pragma once

// A URL: file URLs made from POSIX paths, and general URLs such as printer device
// URIs (lpd://host/queue, socket://10.0.0.5:9100). Immutable; the operations that
// make a new URL answer a shared one, null when it cannot be made.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class String;
class Url;
using UrlRef = std::shared_ptr<const Url>;

class Url {
public:
    // A file URL for the POSIX path. A relative path is taken relative to the
    // working directory at this call. isDirectory marks a
    // folder (its text ends with "/"); a path ending in "/" is a folder anyway.
    // Null for an empty path.
    static UrlRef fromPath(std::string_view path, bool isDirectory = false);
    static UrlRef fromPath(const String& path, bool isDirectory = false);

    // A URL from its text ("scheme:" followed by an optional "//authority", a
    // path, query and fragment; %XX escapes in the path are decoded). Null when
    // the text has no valid scheme or a bad escape.
    static UrlRef parse(std::string_view text);

    // A new URL with component added to the path after a "/"; null when component
    // is empty or holds a "/". isDirectory as for fromPath.
    UrlRef appendingPathComponent(std::string_view component, bool isDirectory = false) const;

    // The absolute form: for a file URL the path with "." and ".." segments and
    // doubled slashes removed; other URLs unchanged.
    UrlRef absolute() const;

    // The full text of the URL (the path percent-encoded where needed).
    std::string string() const;

    // "file", "lpd", ... as written (not case-folded).
    const std::string& scheme() const { return mScheme; }

    // The host of the authority (brackets of an IPv6 literal removed); empty when
    // the URL has none.
    const std::string& host() const { return mHost; }

    // The port of the authority, if one is given.
    std::optional<int> port() const { return mPort; }

    // The decoded path: for a file URL the absolute POSIX path; a folder's path has
    // no trailing "/" except the root "/".
    std::string path() const;

    // The last path component ("" for the root).
    std::string lastPathComponent() const;

    bool isFileUrl() const { return mScheme == "file"; }
    bool isDirectory() const { return mDirectory; }

    bool operator==(const Url& other) const { return string() == other.string(); }

private:
    Url() = default;

    std::string mScheme;
    std::string mUser; // user information before "@", as written
    std::string mHost;
    std::optional<int> mPort;
    bool mHasAuthority = false;
    std::string mPath; // decoded, without the trailing "/" of a folder
    std::string mTail; // "?query#fragment" as written
    bool mDirectory = false;
};

} // namespace platform
