// The placement of a PostScript data file's blocks into small DSC documents:
// where each site's blocks go, what of the document's own is left out, and the
// input that is refused.

#include "host/place/JobDataPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Blocks = std::vector<PostScriptDataBlock>;

// The fields are the keyword, the option and the PostScript code, as the feature block in
// kLetterBlock spells them out. The code carries no line end of its own.
const HostFeature kLetter{"*PageSize", "Letter", "<</PageSize[612 792]>>setpagedevice"};
// What kLetter must look like in a job: the placement adds the line end after the code, or
// %%EndFeature would not start a line of its own.
const std::string kLetterBlock =
    "%%BeginFeature: *PageSize Letter\n<</PageSize[612 792]>>setpagedevice\n%%EndFeature\n";

// Runs both stages, reading the blocks and then placing them, and folds their failures into the
// returned text. The prefix tells which stage refused, so a test can compare one string for a job
// as well as for a refusal.
std::string place(const Blocks& blocks, const std::string& document,
                  const std::optional<HostFeature>& host = std::nullopt) {
    std::string error;
    std::optional<JobDataPlacement> placement = JobDataPlacement::FromBlocks(blocks, error);
    if (!placement)
        return "refused blocks: " + error;
    // The host's feature goes in between the two stages, since Place has to know it when it writes
    // the setup. Without one, the job gets the blocks alone.
    if (host)
        placement->SetHostFeature(*host);
    std::optional<std::string> job = placement->Place(document, error);
    return job ? *job : "refused document: " + error;
}

// One table row: job is the entire expected output, so a byte added, lost or moved anywhere in the
// document fails the row. Rows without a host feature can leave out the last field.
struct PlacementCase {
    const char* name;
    Blocks blocks;
    std::string document;
    std::string job;
    std::optional<HostFeature> host = std::nullopt;
};

// Header comments go before %%EndComments and feature code before the %%EndSetup of the document's
// own setup, or into a setup made after the prolog or, without one, after the header. Only
// structure outside %%BeginDocument and %%EndDocument counts: in the last row the embedded setup
// is passed over, its *KZDuplex block stays although the keyword is listed, and the setup that
// comes after %%Page is not used either.
TEST(JobDataPlacementTest, PlacesEachSiteWhereTheDocumentsStructureSays) {
    // In the first row the blocks arrive as note, mailbox, header, note, header and leave as both
    // header comments, both notes, then the mailbox, with file order kept within a site.
    // "%%KZOCustom3: Hello" has no line end and gains one, as does a document's unfinished last
    // line before a made setup. In the CR LF row the document's lines keep their ends while the
    // inserted ones end in a bare line feed.
    const std::vector<PlacementCase> cases = {
        {"header comments in site order, whatever the file order",
         {{kPSSiteJobNote, "%%KZOCustom1: 0A1B\n"},
          {kPSSiteMailbox, "/home/ann/mailbox"},
          {kPSSiteHeaderComments, "%%MacCoreNUp: true\n"},
          {kPSSiteJobNote, "%%KZOCustom3: Hello"},
          {kPSSiteHeaderComments, "%%Orientation: Portrait\n"}},
         "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\nshowpage\n",
         "%!PS-Adobe-3.0\n%%Pages: 1\n"
         "%%MacCoreNUp: true\n%%Orientation: Portrait\n"
         "%%KZOCustom1: 0A1B\n%%KZOCustom3: Hello\n"
         "%%KZOMailboxFile: /home/ann/mailbox\n"
         "%%EndComments\nshowpage\n"},
        {"feature code at the end of the document's setup",
         {{kPSSiteFeatureCode, "%%BeginFeature: *KZDuplex DuplexTumble\ntrue\n%%EndFeature\n"},
          {kPSSiteFeatureCode, "%%BeginFeature: *MediaType Plain\nplain\n%%EndFeature"}},
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n/p {} def\n%%EndProlog\n"
         "%%BeginSetup\nmysetup\n%%EndSetup\n%%Page: 1 1\nshowpage\n%%EOF\n",
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n/p {} def\n%%EndProlog\n"
         "%%BeginSetup\nmysetup\n"
         "%%BeginFeature: *KZDuplex DuplexTumble\ntrue\n%%EndFeature\n"
         "%%BeginFeature: *MediaType Plain\nplain\n%%EndFeature\n"
         "%%EndSetup\n%%Page: 1 1\nshowpage\n%%EOF\n"},
        {"a setup section made after the prolog",
         {{kPSSiteFeatureCode, "code\n"}},
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\nshowpage\n",
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
         "%%BeginSetup\ncode\n%%EndSetup\n%%Page: 1 1\nshowpage\n"},
        {"a setup section made after the header when there is no prolog",
         {{kPSSiteFeatureCode, "code\n"}},
         "%!PS-Adobe-3.0\n%%EndComments\nshowpage\n",
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\ncode\n%%EndSetup\nshowpage\n"},
        {"a made setup after a last line without a line end",
         {{kPSSiteFeatureCode, "code\n"}},
         "%!PS-Adobe-3.0\n%%EndComments\n%%EndProlog",
         "%!PS-Adobe-3.0\n%%EndComments\n%%EndProlog\n%%BeginSetup\ncode\n%%EndSetup\n"},
        {"no setup is made for nothing",
         {{kPSSiteSuppressedOptions, "*KZDuplex"}},
         "%!PS-Adobe-3.0\n%%EndComments\n%%EndProlog\nshowpage\n",
         "%!PS-Adobe-3.0\n%%EndComments\n%%EndProlog\nshowpage\n"},
        {"CR LF lines kept as they are",
         {{kPSSiteHeaderComments, "%%Orientation: Portrait\n"}, {kPSSiteFeatureCode, "code\n"}},
         "%!PS-Adobe-3.0\r\n%%EndComments\r\n%%BeginSetup\r\n%%EndSetup\r\nshowpage\r\n",
         "%!PS-Adobe-3.0\r\n%%Orientation: Portrait\n%%EndComments\r\n%%BeginSetup\r\n"
         "code\n%%EndSetup\r\nshowpage\r\n"},
        {"an embedded document's structure is not the document's",
         {{kPSSiteFeatureCode, "code\n"}, {kPSSiteSuppressedOptions, "*KZDuplex"}},
         "%!PS-Adobe-3.0\n%%EndComments\n%%EndProlog\n%%BeginDocument: logo.eps\n"
         "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%BeginSetup\n"
         "%%BeginFeature: *KZDuplex None\n%%EndFeature\n%%EndSetup\n%%EndDocument\n"
         "%%Page: 1 1\n%%BeginSetup\n%%EndSetup\nshowpage\n",
         "%!PS-Adobe-3.0\n%%EndComments\n%%EndProlog\n%%BeginSetup\ncode\n%%EndSetup\n"
         "%%BeginDocument: logo.eps\n"
         "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%BeginSetup\n"
         "%%BeginFeature: *KZDuplex None\n%%EndFeature\n%%EndSetup\n%%EndDocument\n"
         "%%Page: 1 1\n%%BeginSetup\n%%EndSetup\nshowpage\n"},
    };
    for (const PlacementCase& c : cases) {
        // The rows share one expectation, so the trace is what names the row that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place(c.blocks, c.document, c.host), c.job);
    }
}

// Suppression works on the document's blocks, in the setup and in page setups alike, and never on
// the blocks being placed. Features with other keywords, here *Resolution, pass through unchanged.
TEST(JobDataPlacementTest, LeavesOutTheDocumentsOwnBlocksForListedKeywordsOnly) {
    // *KZDuplex is both listed and supplied: the document's "None" must go while the supplied
    // "DuplexTumble" stays. *InputSlot is listed with no replacement, so its block simply
    // disappears.
    const Blocks blocks = {
        {kPSSiteSuppressedOptions, "*KZDuplex"},
        {kPSSiteSuppressedOptions, "*InputSlot"},
        {kPSSiteFeatureCode, "%%BeginFeature: *KZDuplex DuplexTumble\ntrue\n%%EndFeature\n"}};
    // The *InputSlot line has two blanks after the colon, so a match on the exact text
    // "%%BeginFeature: *InputSlot" would miss it.
    const std::string document =
        "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n"
        "%%BeginFeature: *KZDuplex None\nfalse\n%%EndFeature\n"
        "%%BeginFeature: *Resolution 600dpi\nres\n%%EndFeature\n"
        "%%EndSetup\n%%Page: 1 1\n"
        "%%BeginPageSetup\n%%BeginFeature:  *InputSlot Tray2\ntray\n%%EndFeature\n"
        "%%EndPageSetup\nshowpage\n";
    // A left-out block goes whole, from its %%BeginFeature line through its %%EndFeature line,
    // which leaves %%BeginPageSetup and %%EndPageSetup next to each other.
    EXPECT_EQ(place(blocks, document),
              "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n"
              "%%BeginFeature: *Resolution 600dpi\nres\n%%EndFeature\n"
              "%%BeginFeature: *KZDuplex DuplexTumble\ntrue\n%%EndFeature\n"
              "%%EndSetup\n%%Page: 1 1\n"
              "%%BeginPageSetup\n%%EndPageSetup\nshowpage\n");
}

// The host's page size gives way in two cases: when the suppressed list names *PageSize, and when
// a feature block already sets it. Otherwise it comes ahead of the blocks, so their code runs
// after it.
TEST(JobDataPlacementTest, HostsPageSizeGoesFirstUnlessListedOrSetByTheBlocks) {
    const std::string document = "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n%%EndSetup\n";
    const std::string ours = "%%BeginFeature: *KZDuplex None\nfalse\n%%EndFeature\n";
    // In the third row *PageSize A4 is the second feature within a single block, so looking at the
    // start of a block is not enough to find it. In the last row there are no blocks at all, and
    // the host's feature alone is reason to make a setup.
    const std::vector<PlacementCase> cases = {
        {"placed before the site-81 blocks",
         {{kPSSiteFeatureCode, ours}},
         document,
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n" + kLetterBlock + ours + "%%EndSetup\n",
         kLetter},
        {"left out when the list names it",
         {{kPSSiteSuppressedOptions, "*PageSize"}, {kPSSiteFeatureCode, ours}},
         document,
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n" + ours + "%%EndSetup\n",
         kLetter},
        {"left out when a site-81 block sets the page size",
         {{kPSSiteFeatureCode, ours + "%%BeginFeature: *PageSize A4\na4\n%%EndFeature\n"}},
         document,
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n" + ours +
             "%%BeginFeature: *PageSize A4\na4\n%%EndFeature\n%%EndSetup\n",
         kLetter},
        {"alone in a made setup",
         {},
         "%!PS-Adobe-3.0\n%%EndComments\n",
         "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\n" + kLetterBlock + "%%EndSetup\n",
         kLetter},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place(c.blocks, c.document, c.host), c.job);
    }
}

// The path has 601 characters. With 18 characters of comment name on the first line and 4 of "%%+
// " on each of two more, the three lines come to 627 characters without their line ends.
TEST(JobDataPlacementTest, LongMailboxPathGoesOnInContinuationLines) {
    const std::string path = "/" + std::string(600, 'm');
    const std::string job = place({{kPSSiteMailbox, path}}, "%!PS\n%%EndComments\n");
    // "%!PS\n" takes 5 characters. Starting there and taking 5 off the length leaves exactly the
    // lines inserted before %%EndComments.
    const std::string header = job.substr(5, job.find("%%EndComments") - 5);
    std::string joined;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < header.size(); ++lines) {
        const std::size_t end = header.find('\n', at);
        const std::string line = header.substr(at, end - at);
        EXPECT_LE(line.size(), JobDataPlacement::kDSCLineLimit);
        // The first line opens with the mailbox comment's name, and the ones after it with the DSC
        // continuation mark. Both heads include their trailing blank, so what follows is path
        // alone.
        const std::string_view head = lines == 0 ? JobDataPlacement::kMailboxComment : "%%+ ";
        // This has to stop the test, because substr on the next line throws when the line is
        // shorter than its head.
        ASSERT_TRUE(line.starts_with(head)) << line;
        joined += line.substr(head.size());
        at = end + 1;
    }
    EXPECT_EQ(lines, 3u);
    // Joining the pieces gives back the path only if no character is lost, doubled or padded where
    // a line was split.
    EXPECT_EQ(joined, path);
}

// Each refusal must come as a one-line reason, and problems inside the document are reported with
// the line where the unfinished section or block began.
TEST(JobDataPlacementTest, RefusesDocumentsItCannotPlaceInto) {
    struct Case {
        const char* name;
        std::string document;
        std::string reason;
    };
    // Both blocks are needed: the listed keyword makes an unfinished *KZDuplex block matter, and
    // the feature code makes the placement look for a setup.
    const Blocks blocks = {{kPSSiteSuppressedOptions, "*KZDuplex"}, {kPSSiteFeatureCode, "code\n"}};
    const std::vector<Case> cases = {
        {"not PostScript", "%PDF-1.4\n%%EndComments\n", "first line does not begin with %!PS"},
        {"empty", "", "first line does not begin with %!PS"},
        {"no %%EndComments", "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n%%EndComments\n",
         "do not end with %%EndComments"},
        {"no %%EndComments at all", "%!PS-Adobe-3.0\n%%Pages: 1\n",
         "do not end with %%EndComments"},
        {"a setup that does not end", "%!PS\n%%EndComments\n%%BeginSetup\n%%Page: 1 1\n",
         "%%BeginSetup (line 3) has no %%EndSetup"},
        {"a listed block that does not end",
         "%!PS\n%%EndComments\n%%BeginFeature: *KZDuplex None\nfalse\n%%Page: 1 1\n",
         "*KZDuplex (line 3) has no %%EndFeature"},
        {"a listed block across the setup's end",
         "%!PS\n%%EndComments\n%%BeginSetup\n%%BeginFeature: *KZDuplex None\n%%EndSetup\n"
         "%%EndFeature\n",
         "runs across its structure comments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = place(blocks, c.document);
        // The prefix shows that the blocks were accepted and the document was what failed.
        EXPECT_TRUE(answer.starts_with("refused document: ")) << answer;
        EXPECT_NE(answer.find(c.reason), std::string::npos) << answer;
        EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line: " << answer;
    }
    // A block that is not listed may stay open: it is copied as it is.
    EXPECT_EQ(place(blocks, "%!PS\n%%EndComments\n%%BeginFeature: *Other x\n"),
              "%!PS\n%%EndComments\n%%BeginSetup\ncode\n%%EndSetup\n%%BeginFeature: *Other x\n");
}

// Blocks are checked against the rules of their site before a document is looked at, and one bad
// block refuses the whole set.
TEST(JobDataPlacementTest, RefusesBlocksThatDoNotFitTheirSite) {
    struct Case {
        const char* name;
        PostScriptDataBlock block;
        std::string reason;
    };
    // Blocks are counted from 1 and the tested one comes second, hence "block 2". One bad line is
    // enough: "%%A: 1" is a proper comment, but the showpage after it fails the block. A line end
    // in the mailbox path would let the rest of it, here %%EndComments, stand as a header line of
    // its own.
    const std::vector<Case> cases = {
        {"unknown site", {7, "x"}, "block 2 (site 7) is at a site the placement does not know"},
        {"keyword without asterisk",
         {kPSSiteSuppressedOptions, "KZDuplex"},
         "not an option keyword"},
        {"keyword with a blank", {kPSSiteSuppressedOptions, "*KZ Duplex"}, "not an option keyword"},
        {"keyword with a line end",
         {kPSSiteSuppressedOptions, "*KZDuplex\n"},
         "not an option keyword"},
        {"header line that is not a comment",
         {kPSSiteHeaderComments, "%%A: 1\nshowpage\n"},
         "not DSC comment lines"},
        {"note comment that is code", {kPSSiteJobNote, "showpage\n"}, "not DSC comment lines"},
        {"mailbox path over two lines",
         {kPSSiteMailbox, "/tmp/a\n%%EndComments"},
         "not a path on one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid block in front and a document that can be placed into leave the second block as
        // the only cause of a refusal.
        const std::string answer =
            place({{kPSSiteFeatureCode, "code\n"}, c.block}, "%!PS\n%%EndComments\n");
        EXPECT_TRUE(answer.starts_with("refused blocks: ")) << answer;
        EXPECT_NE(answer.find(c.reason), std::string::npos) << answer;
    }
}

} // namespace
