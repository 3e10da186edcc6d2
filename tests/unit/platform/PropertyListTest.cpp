/*
 * Writes value trees as property-list XML, in memory and on disk, and reads them back. Success is
 * judged by comparing the whole tree with equals, while refusals are judged by an empty result
 * together with a message or an error number. One shared tree with awkward values feeds both the
 * text and the file round trip. The file tests work in a temporary folder of their own and also
 * cover size limits, permissions and symbolic links.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Boolean.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"

#include "Fifo.h"
#include "TemporaryFolder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

namespace {

class PropertyListFile : public ::testing::Test {
protected:
    std::string file(const char* name) const { return mTemporary.File(name); }

    TemporaryFolder mTemporary{"plist-test"};
    // Initialised from mTemporary, so it must stay declared after it: members are initialised in
    // declaration order.
    std::filesystem::path mFolder = mTemporary.Path();
};

ValueRef everyType() {
    // Zero bytes at the start and in the middle, and bytes above 0x7F, would be lost or altered if
    // the data were handled as C text.
    const std::uint8_t bytes[] = {0x00, 0xFF, 0x41, 0x00, 0x80};
    auto inner = MutableDictionary::create();
    // The key and value mix two-, three- and four-byte UTF-8 sequences with characters XML must
    // escape. The four-byte one needs a surrogate pair in UTF-16.
    inner->set("\xE6\x97\xA5\xE6\x9C\xAC", String::fromUtf8("caf\xC3\xA9 \xF0\x9F\x96\xA8 <&>"));
    inner->set("empty", Array::create());
    auto list = MutableArray::create();
    list->append(Number::createInt32(81));
    list->append(Number::createInt64(-9));
    // The magnitude of INT64_MIN is one more than INT64_MAX, so a reader that parsed the digits
    // first and negated afterwards would overflow.
    list->append(Number::createInt64(INT64_MIN));
    // 0.1 has no exact binary form, so the text must carry enough digits to give back the
    // identical double for equals to hold.
    list->append(Number::createReal(0.1));
    list->append(Number::createReal(-2.5e-300));
    list->append(Data::create(bytes));
    list->append(Data::create(std::string_view()));
    list->append(inner);
    auto root = MutableDictionary::create();
    root->set("yes", Boolean::create(true));
    root->set("no", Boolean::create(false));
    // An empty key and an empty string must both survive as present but empty.
    root->set("", String::create());
    root->set("list", list);
    return root;
}

} // namespace

TEST(PropertyList, EveryValueTypeSurvivesTheXmlRoundTrip) {
    auto root = everyType();
    auto xml = propertyListXml(*root);
    ASSERT_TRUE(xml);
    std::string message;
    auto back = parsePropertyList(*xml, &message);
    ASSERT_TRUE(back) << message << "\n" << *xml;
    EXPECT_TRUE(back->equals(*root)) << *xml;

    // Index 5 is the five-byte data: 81, -9, INT64_MIN, 0.1 and -2.5e-300 take indexes 0 to 4.
    auto data = as<Dictionary>(back)->get<Array>("list")->get<Data>(5);
    ASSERT_TRUE(data);
    // The explicit length is needed because the literal starts with a zero byte and would
    // otherwise give an empty string.
    EXPECT_EQ(data->toString(), std::string("\x00\xFF\x41\x00\x80", 5));
    EXPECT_TRUE(as<Dictionary>(back)->get<Array>("list")->get<Number>(3)->isReal());
}

TEST(PropertyList, KeysKeepTheirOrder) {
    auto root = MutableDictionary::create();
    // The keys go in unsorted, so a dictionary that sorted them would put "a" first and fail the
    // check on entry 0.
    for (const char* key : {"b", "a", "c"}) {
        root->set(key, Boolean::create(true));
    }
    auto back = as<Dictionary>(parsePropertyList(*propertyListXml(*root)));
    ASSERT_TRUE(back);
    EXPECT_EQ(as<String>(back->entries()[0].first)->utf8(), "b");
    EXPECT_EQ(as<String>(back->entries()[2].first)->utf8(), "c");
}

TEST(PropertyList, ValuesAPropertyListCannotHoldAreRefused) {
    auto numericKey = MutableDictionary::create();
    numericKey->set(Number::createInt32(1), Boolean::create(true));
    EXPECT_FALSE(propertyListXml(*numericKey));
    // The length of 3 keeps the embedded zero character, which XML 1.0 cannot represent even as an
    // escape.
    EXPECT_FALSE(propertyListXml(String(std::u16string(u"a\0b", 3))));
}

TEST(PropertyList, MalformedTextGivesNoValue) {
    const char* head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    // Each body breaks one rule, such as a bad number, a key without a value, a value without a
    // key or two root values. The entry with a zero byte passes its length, 35, so the text is not
    // cut there.
    const std::string bodies[] = {
        "<array><integer>x</integer></array>",
        "<array><integer>99999999999999999999</integer></array>",
        "<array><real>1.5abc</real></array>",
        "<array><data>!!!!</data></array>",
        "<array><data>QUJ</data><data>Q</data></array>",
        "<dict><key>a</key></dict>",
        "<dict><string>no key</string></dict>",
        "<array><string>unterminated</array>",
        "<array><key>k</key></array>",
        "<array><string>a</string>",
        "<string>a</string><string>b</string>",
        "<array><date>2020-01-01T00:00:00Z</date></array>",
        "<array><unknown/></array>",
        "<array></></array>",
        std::string("<array><string>a\0b</string></array>", 35),
        "",
    };
    for (const auto& body : bodies) {
        // The empty body also gets no closing tag, which tests a document that ends right after
        // the plist element opens.
        std::string xml = std::string(head) + body + (body.empty() ? "" : "</plist>");
        std::string message;
        EXPECT_FALSE(parsePropertyList(xml, &message)) << body;
        EXPECT_FALSE(message.empty()) << body;
    }
    EXPECT_FALSE(parsePropertyList("not a property list at all"));
    EXPECT_FALSE(parsePropertyList(std::string("\0\xFF<plist>", 9)));
}

// Nesting deeper than the limit is refused by the check of the text, before the
// XML reader (which builds and frees its tree recursively) sees it: 200,000 levels
// would overflow the stack there.
TEST(PropertyList, NestingDeeperThanTheLimitIsRefusedBeforeTheReaderSeesIt) {
    // Wraps inner in the given number of open and close pairs. The surrounding plist element is
    // not counted in levels.
    const auto nested = [](std::size_t levels, const char* open, const char* close,
                           const char* inner) {
        std::string text = "<plist>";
        for (std::size_t i = 0; i < levels; ++i)
            text += open;
        text += inner;
        for (std::size_t i = 0; i < levels; ++i)
            text += close;
        return text + "</plist>";
    };
    // The second count is the smallest that is refused: limit + 2 levels fail here, while limit +
    // 1 levels are read below.
    for (const std::size_t levels : {std::size_t(200000), kPropertyListNestingLimit + 2}) {
        SCOPED_TRACE(levels);
        std::string message;
        EXPECT_FALSE(parsePropertyList(nested(levels, "<array>", "</array>", ""), &message));
        EXPECT_EQ(message, "nesting too deep");
        // Every dictionary level supplies a key before its nested value, so the text is otherwise
        // well formed and depth is the only reason to refuse it.
        EXPECT_FALSE(parsePropertyList(nested(levels, "<dict><key>k</key>", "</dict>", "<true/>"),
                                       &message));
        EXPECT_EQ(message, "nesting too deep");
    }
    // Down to the limit the value reads.
    auto deepest =
        parsePropertyList(nested(kPropertyListNestingLimit + 1, "<array>", "</array>", ""));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(deepest->type(), ValueType::Array);
}

TEST(PropertyList, AcceptsCommentsDoctypeAndEntities) {
    // The expected results show what is tolerated: spaces around -12 and line breaks around the
    // base64 are ignored, AP8= decodes to the bytes 00 FF, and &#233; becomes the UTF-8 pair C3
    // A9.
    auto value = parsePropertyList(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
        "<!-- preferences -->\n<plist version=\"1.0\"><dict>\n"
        "  <key>a&amp;b</key><string>&lt;x&gt; &#233;</string>\n"
        "  <key>n</key><integer> -12 </integer>\n"
        "  <key>d</key><data>\n  AP8=\n  </data>\n"
        "</dict></plist>\n");
    auto dictionary = as<Dictionary>(value);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->get<String>("a&b")->utf8(), "<x> \xC3\xA9");
    EXPECT_EQ(dictionary->get<Number>("n")->int64(), -12);
    EXPECT_EQ(dictionary->get<Data>("d")->toString(), std::string("\x00\xFF", 2));
}

TEST_F(PropertyListFile, WritesAndReadsBackAFile) {
    auto root = everyType();
    ASSERT_EQ(writePropertyListFile(file("a.plist"), *root), 0);
    // Starting at -1 proves that a successful read writes 0 itself.
    int error = -1;
    auto back = readPropertyListFile(file("a.plist"), &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(back->equals(*root));
}

TEST_F(PropertyListFile, MissingAndMalformedFilesReportTheirError) {
    int error = 0;
    EXPECT_FALSE(readPropertyListFile(file("missing.plist"), &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(readPropertyListFile(KZO_FIXTURES_DIR "/plist-truncated.plist", &error));
    // Text that cannot be parsed is reported through the same error number as a failed file
    // operation.
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(readPropertyListFile(mFolder.string(), &error)); // a folder
    EXPECT_NE(error, 0);
}

// Files that are not regular files are refused at once, without blocking on a FIFO
// or reading a device for ever; a file over the limit is refused too.
TEST_F(PropertyListFile, OnlyRegularFilesWithinTheLimitAreRead) {
    Fifo fifo;
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {fifo.Path(), kFileNotRegular},
        {"/dev/zero", kFileNotRegular},
        {mFolder.string(), kFileNotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        // The plain reader and the property-list reader must refuse the path with the same error.
        EXPECT_FALSE(readFileContents(c.path, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(readPropertyListFile(c.path, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(fileErrorText(kFileNotRegular), "not a regular file");

    ASSERT_EQ(writeFileContents(file("ten"), "0123456789"), 0);
    int error = 0;
    // The last argument is the largest size accepted, in bytes: ten bytes fail with 9 and pass
    // with 10.
    EXPECT_FALSE(readFileContents(file("ten"), &error, 9));
    EXPECT_EQ(error, kFileTooLarge);
    EXPECT_EQ(readFileContents(file("ten"), &error, 10), "0123456789");
    EXPECT_EQ(error, 0);

    // A sparse file just over the property-list limit is refused without being read.
    {
        std::ofstream big(file("big.plist"), std::ios::binary);
        // Seeking to the limit and putting one byte makes the size limit + 1. The scope closes the
        // stream, so that size is on disk before the read.
        big.seekp(static_cast<std::streamoff>(kPropertyListFileLimit));
        big.put('x');
    }
    EXPECT_FALSE(readPropertyListFile(file("big.plist"), &error));
    EXPECT_EQ(error, kFileTooLarge);
}

TEST_F(PropertyListFile, ReplacingAFileKeepsItsPermissions) {
    ASSERT_EQ(writeFileContents(file("p.plist"), "old"), 0);
    ASSERT_EQ(::chmod(file("p.plist").c_str(), 0600), 0);
    ASSERT_EQ(writePropertyListFile(file("p.plist"), *Boolean::create(true)), 0);
    struct stat info;
    ASSERT_EQ(::stat(file("p.plist").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(as<Boolean>(readPropertyListFile(file("p.plist")))->value());
    // A single entry in the folder shows that replacing the file left no extra file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder), {}), 1);
}

TEST_F(PropertyListFile, ANewFileGetsTheModeAskedForAndAnOldOneKeepsItsOwn) {
    ASSERT_EQ(writeFileContents(file("new"), "secret", 0600), 0);
    struct stat info;
    ASSERT_EQ(::stat(file("new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_EQ(writeFileContents(file("old"), "open"), 0);
    ASSERT_EQ(::chmod(file("old").c_str(), 0644), 0);
    // The mode argument matters only when the file is created: 0600 is asked for here, yet the
    // existing 0644 stays.
    ASSERT_EQ(writeFileContents(file("old"), "still open", 0600), 0);
    ASSERT_EQ(::stat(file("old").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(readFileContents(file("old")), "still open");
}

TEST_F(PropertyListFile, WriteIntoAMissingFolderFails) {
    EXPECT_EQ(writePropertyListFile(file("no/such/folder.plist"), *Boolean::create(true)), ENOENT);
}

TEST_F(PropertyListFile, SymbolicLinkIsReplacedNotWrittenThrough) {
    ASSERT_EQ(writeFileContents(file("target"), "keep"), 0);
    std::filesystem::create_symlink(file("target"), file("link.plist"));
    ASSERT_EQ(writePropertyListFile(file("link.plist"), *Boolean::create(true)), 0);
    EXPECT_EQ(readFileContents(file("target")), "keep");
    // The check does not follow links, so it shows that the link itself became a regular entry
    // while its target kept its text.
    EXPECT_FALSE(std::filesystem::is_symlink(file("link.plist")));
}
