// kzojob place run as a separate process: the job it writes to a file or to
// standard output, and the input it refuses without writing anything.

#include "ToolRun.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSamplePPD = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";
// A small document with the spots the data acts on: the end of the header comments, and a setup
// section that already holds a *KZDuplex feature, set to None. Compare kPlaced for the outcome.
const std::string kDocument = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%BeginSetup\n"
                              "%%BeginFeature: *KZDuplex None\nfalse\n%%EndFeature\n"
                              "%%EndSetup\n%%Page: 1 1\nshowpage\n%%EOF\n";

class KzojobPlaceTest : public ::testing::Test {
protected:
    // Every test starts with a folder of its own holding two files, a good document and a good
    // data file.
    void SetUp() override {
        // mkdtemp replaces the XXXXXX inside the string itself, so it needs a writable buffer, and
        // the real folder name can be read from pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "kzojob-place-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        WriteText("doc.ps", kDocument);
        // The texts of sites 81 and 504 turn up unchanged in kPlaced. The one of site -9 adds no
        // line of its own, but the document's *KZDuplex None block is gone there.
        WriteData("data.plist",
                  {{-9, "*KZDuplex"},
                   {81, "%%BeginFeature: *KZDuplex DuplexTumble\ntrue\n%%EndFeature\n"},
                   {504, "%%Orientation: Portrait\n"}});
    }
    void TearDown() override { fs::remove_all(mDir); }

    std::string Path(const std::string& name) const { return mDir + "/" + name; }

    void WriteText(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the tool finds the
        // complete text. An existing file is replaced, and binary mode keeps the bytes as given.
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // A PostScript data file of (site, bytes) pairs.
    void WriteData(const std::string& name,
                   const std::vector<std::pair<int, std::string>>& blocks) const {
        // The file is one flat array in which each site number is followed by its bytes: the three
        // pairs from SetUp become six elements. The order of the pairs is kept.
        auto list = platform::MutableArray::create();
        for (const auto& [site, bytes] : blocks) {
            list->append(platform::Number::createInt32(site));
            list->append(platform::Data::create(std::string_view(bytes)));
        }
        ASSERT_EQ(platform::writePropertyListFile(Path(name), *list), 0);
    }

    // A file that cannot be opened reads as an empty string, so a missing job fails the comparison
    // with its expected text instead of stopping the test.
    std::string ReadText(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs kzojob place with args (and the shell redirections in tail); its
    // standard error goes to the file err.
    ToolRun Place(const std::vector<std::string>& args, const std::string& tail = "") {
        // Arguments are quoted one by one, while tail goes in as it stands, because the shell has
        // to interpret its redirections.
        std::string command = ToolCommand("kzojob") + " place";
        for (const std::string& arg : args)
            command += " " + ShellQuoted(arg);
        // The redirection empties err at each run, so it holds the messages of the latest run
        // only. It also adds a file to the test's folder, which counts when the folder is listed.
        return RunCommand(command + " " + tail + " 2>" + ShellQuoted(Path("err")));
    }

    std::string mDir;
};

// What kDocument becomes with the data file and the paper Letter: the orientation comment goes in
// just before %%EndComments, a page size feature of 612 by 792 opens the setup, and DuplexTumble
// stands where None was.
const std::string kPlaced = "%!PS-Adobe-3.0\n%%Pages: 1\n%%Orientation: Portrait\n%%EndComments\n"
                            "%%BeginSetup\n"
                            "%%BeginFeature: *PageSize Letter\n"
                            "<</PageSize[612 792]/ImagingBBox null>>setpagedevice\n%%EndFeature\n"
                            "%%BeginFeature: *KZDuplex DuplexTumble\ntrue\n%%EndFeature\n"
                            "%%EndSetup\n%%Page: 1 1\nshowpage\n%%EOF\n";

TEST_F(KzojobPlaceTest, WritesTheJobToANewFileOfMode0600) {
    const ToolRun run = Place({"--data", Path("data.plist"), "--in", Path("doc.ps"), "--out",
                               Path("job.ps"), "--ppd", kSamplePPD, "--paper", "Letter"});
    ASSERT_EQ(run.status, 0) << ReadText(Path("err"));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadText(Path("job.ps")), kPlaced);
    struct stat info;
    ASSERT_EQ(::stat(Path("job.ps").c_str(), &info), 0);
    // The mask strips the file type bits, leaving the permissions: 0600 lets the owner alone read
    // and write the job.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The four entries are doc.ps and data.plist from SetUp, job.ps, and the err file made by
    // Place.
    EXPECT_EQ(std::distance(fs::directory_iterator(mDir), {}), 4) << "no temporary file is left";
}

TEST_F(KzojobPlaceTest, ReadsStandardInputAndWritesStandardOutput) {
    // With neither --in nor --out the document comes from standard input, redirected here from
    // doc.ps, and the job goes to standard output. The result must be the same text as in the file
    // case.
    const ToolRun run =
        Place({"--data", Path("data.plist"), "--ppd", kSamplePPD, "--paper", "Letter"},
              "<" + ShellQuoted(Path("doc.ps")));
    ASSERT_EQ(run.status, 0) << ReadText(Path("err"));
    EXPECT_EQ(run.out, kPlaced);
}

TEST_F(KzojobPlaceTest, RefusesInputItCannotUseWithOneLineAndWritesNothing) {
    // Each file is wrong in one respect: this one has the %%EndComments line but not the
    // PostScript first line, and the next has it the other way round.
    WriteText("not-ps.ps", "%PDF-1.7\n%%EndComments\n");
    WriteText("no-end.ps", "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n");
    WriteText("not-a-plist", "hello");
    // A usable block comes first, so the refusal has to come from the second, and the message must
    // name its site, 12.
    WriteData("unknown-site.plist", {{81, "code\n"}, {12, "?"}});
    // Stands for a job from an earlier run, which a refused run must leave as it was.
    WriteText("job.ps", "the previous job");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    };
    const std::string data = Path("data.plist");
    const std::string doc = Path("doc.ps");
    // The arguments leave out --out, which the loop below adds for half of the runs; the last text
    // is a fragment that the error message must contain.
    const std::vector<Case> cases = {
        {"not PostScript", {"--data", data, "--in", Path("not-ps.ps")}, "not a PostScript"},
        {"no %%EndComments", {"--data", data, "--in", Path("no-end.ps")}, "%%EndComments"},
        {"unreadable data file", {"--data", Path("missing"), "--in", doc}, "cannot read"},
        {"malformed data file",
         {"--data", Path("not-a-plist"), "--in", doc},
         "not a PostScript data"},
        {"unknown site", {"--data", Path("unknown-site.plist"), "--in", doc}, "(site 12)"},
        {"unreadable document", {"--data", data, "--in", Path("missing.ps")}, "cannot read"},
        {"paper the PPD lacks",
         {"--data", data, "--in", doc, "--ppd", kSamplePPD, "--paper", "B9"},
         "no page size 'B9'"},
        {"paper without PPD", {"--data", data, "--in", doc, "--paper", "A4"}, "--ppd"},
        {"no data file", {"--in", doc}, "--data"},
        {"option twice", {"--data", data, "--data", data, "--in", doc}, "twice"},
        {"unknown option", {"--data", data, "--in", doc, "--copies", "2"}, "'--copies'"},
        {"option without value", {"--data", data, "--in"}, "needs a value"},
    };
    for (const Case& c : cases) {
        // The twelve cases run once per kind of output, 24 runs in all, since a refusal has to
        // hold back a file and standard output alike.
        for (bool toFile : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (toFile ? ", to a file" : ", to standard output"));
            std::vector<std::string> args = c.args;
            // --out goes in front because the last case ends in a bare --in: appended, it would be
            // taken for the missing value and the case would test something else.
            if (toFile)
                args.insert(args.begin(), {"--out", Path("job.ps")});
            const ToolRun run = Place(args);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(ReadText(Path("job.ps")), "the previous job");
            const std::string err = ReadText(Path("err"));
            EXPECT_TRUE(err.starts_with("kzojob: ")) << err;
            // The first line break must be the last character. For an empty err both sides come to
            // npos and would match, so the check above is the one that catches a silent refusal.
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
    }
}

} // namespace
