/*
 * Covers making Url values from file paths and from text, both of which give an empty result on
 * bad input. path() returns the decoded form and string() the escaped one, and the device URI
 * cases check the split into scheme, host, port and path.
 */
#include "platform/foundation/Url.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

TEST(Url, FileUrlFromPathJoinsComponents) {
    // The second argument marks a folder, which ends in a slash in string().
    auto folder = Url::fromPath("/opt/KZOPDE.plugin", true);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->string(), "file:///opt/KZOPDE.plugin/");
    auto contents = folder->appendingPathComponent("Contents", true);
    auto file = contents->appendingPathComponent("Info.plist");
    EXPECT_EQ(file->path(), "/opt/KZOPDE.plugin/Contents/Info.plist");
    EXPECT_EQ(file->string(), "file:///opt/KZOPDE.plugin/Contents/Info.plist");
    EXPECT_EQ(file->lastPathComponent(), "Info.plist");
    EXPECT_TRUE(file->isFileUrl());
    EXPECT_EQ(file->host(), "");

    EXPECT_EQ(Url::fromPath("/")->appendingPathComponent("tmp")->path(), "/tmp");
    EXPECT_EQ(Url::fromPath("/a/b/")->appendingPathComponent("c")->path(), "/a/b/c");
    // A component adds exactly one level, so an empty one or one containing a slash is refused.
    EXPECT_FALSE(folder->appendingPathComponent(""));
    EXPECT_FALSE(folder->appendingPathComponent("a/b"));
    EXPECT_FALSE(Url::fromPath(""));
}

TEST(Url, PathsWithBlanksAndNonAsciiAreEscapedInTheText) {
    auto url = Url::fromPath("/tmp/My Printer \xC3\xA9.plist");
    // Escaping works on UTF-8 bytes, so the single accented letter becomes two escapes.
    EXPECT_EQ(url->string(), "file:///tmp/My%20Printer%20%C3%A9.plist");
    EXPECT_EQ(Url::parse(url->string())->path(), "/tmp/My Printer \xC3\xA9.plist");
}

TEST(Url, AbsoluteFormResolvesRelativePathsAndDotSegments) {
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    auto relative = Url::fromPath("sub/../file.txt");
    // In the root folder cwd is already "/", and joining it as it stands would give "//file.txt".
    EXPECT_EQ(relative->absolute()->path(),
              std::string(cwd == std::string("/") ? "" : cwd) + "/file.txt");
    // The dot segment and the doubled slash vanish and ".." cancels c. At the root, ".." has
    // nothing to cancel and stays there.
    EXPECT_EQ(Url::fromPath("/a/./b//c/../d")->absolute()->path(), "/a/b/d");
    EXPECT_EQ(Url::fromPath("/..")->absolute()->path(), "/");
}

TEST(Url, DeviceUrisGiveSchemeHostAndPort) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        std::optional<int> port;
        const char* path;
    };
    // In the ipp row the user, the brackets and the query are left out of the parts but kept in
    // string(). A missing path stays empty and does not become "/".
    const Case cases[] = {
        {"lpd://printhost/queue", "lpd", "printhost", std::nullopt, "/queue"},
        {"socket://10.0.0.5:9100", "socket", "10.0.0.5", 9100, ""},
        {"ipp://user@[fe80::1]:631/printers/q?waitjob=false", "ipp", "fe80::1", 631, "/printers/q"},
        {"pap://*/Printer/LaserWriter", "pap", "*", std::nullopt, "/Printer/LaserWriter"},
        {"file:///dev/null", "file", "", std::nullopt, "/dev/null"},
    };
    for (const auto& c : cases) {
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->string(), c.text);
    }
    // In turn: empty text, no scheme, a scheme starting with a digit, a port above 65535, an
    // escape that is not hexadecimal and an unclosed bracket.
    for (const char* bad :
         {"", "no-scheme", "1lpd://x", "lpd://host:99999/q", "file:///a%zz", "ipp://[::1/q"}) {
        EXPECT_FALSE(Url::parse(bad)) << bad;
    }
}
