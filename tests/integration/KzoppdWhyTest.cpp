// kzoppd why run as a separate process: blocked exactly when dump reports the
// item as constrained (KZOPPD::IsKVConstrained), and every suggested change,
// applied with --set, makes the choice allowed.

#include "Fixtures.h"
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;
using Settings = std::vector<std::pair<std::string, std::string>>;

// With withErrors, standard error is merged into run.out, which the bad-input tests search. By
// default it is dropped, because Why and Dump parse run.out as JSON and a stray message would
// spoil it.
ToolRun Kzoppd(const std::vector<std::string>& args, bool withErrors = false) {
    std::string command = ToolCommand("kzoppd");
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    return RunCommand(command + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

// Gives the subcommand first and then a --set pair for each setting, so {"*PageSize", "Tabloid"}
// becomes --set *PageSize=Tabloid. The order of settings is kept, which matters when a keyword
// occurs twice. The caller adds the file and further arguments.
std::vector<std::string> WithSettings(const char* command, const Settings& settings) {
    std::vector<std::string> args{command};
    for (const auto& [keyword, value] : settings) {
        args.push_back("--set");
        args.push_back(keyword + "=" + value);
    }
    return args;
}

// The status starts at -1, which is none of the statuses the tests expect of why: 0 allowed, 1
// blocked, 2 bad input.
struct WhyAnswer {
    int status = -1;
    Json json;
};

// Asks why about one choice under the given settings. The status is passed on unchecked, since
// both 0 and 1 are proper answers and only the caller knows which is due.
WhyAnswer Why(const std::string& ppd, const Settings& settings, const std::string& choice) {
    std::vector<std::string> args = WithSettings("why", settings);
    args.push_back("--json");
    args.push_back(ppd);
    args.push_back(choice);
    const ToolRun run = Kzoppd(args);
    // The last argument turns parse exceptions off: bad output gives a discarded value, so the
    // check below can name the choice and show what was printed.
    WhyAnswer answer{run.status, Json::parse(run.out, nullptr, false)};
    EXPECT_FALSE(answer.json.is_discarded()) << choice << ": " << run.out;
    return answer;
}

// Reports the state under the same settings that Why gets, so that the two answers can be
// compared. The status must be 0 even when the settings conflict with one another.
Json Dump(const std::string& ppd, const Settings& settings) {
    std::vector<std::string> args = WithSettings("dump", settings);
    args.push_back(ppd);
    const ToolRun run = Kzoppd(args);
    EXPECT_EQ(run.status, 0);
    return Json::parse(run.out);
}

// What dump says the panel would disable for keyword=option: a choice item's
// "constrained", or a boolean's "otherConstrained" when option is the state it
// does not have. Null when dump does not report that value.
Json ConstrainedInDump(const Json& dump, const std::string& keyword, const std::string& option) {
    for (const Json& control : dump["controls"]) {
        if (control["keyword"] != keyword)
            continue;
        if (control["kind"] == 5) {
            for (const Json& item : control["items"])
                if (item["keyword"] == option)
                    return item["constrained"];
        } else if (control["kind"] == 4 && (option == "True") != control["state"].get<bool>()) {
            // Reached only when option names the state the control is not in: with state true,
            // "False" gets here and "True" does not. Any text other than "True" counts as False.
            return control["otherConstrained"];
        }
    }
    // Null and not false, so that a misspelt keyword or option cannot pass for an allowed one; the
    // case test asserts a boolean before it goes on.
    return nullptr;
}

// Writes each entry as *Keyword=Option, the form the cases are written in, and keeps the order in
// which why lists them, so the comparison covers the order too.
std::vector<std::string> ForbiddingOf(const Json& why) {
    std::vector<std::string> forbidding;
    for (const Json& entry : why["forbiddenBy"])
        forbidding.push_back(entry["keyword"].get<std::string>() + "=" +
                             entry["option"].get<std::string>());
    return forbidding;
}

// One question to why and the expected answer. An empty forbidding list stands for an allowed
// choice. A null text skips the sentence check for a blocked choice, while for an allowed one the
// test still demands a null text.
struct WhyCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* fixture;
    Settings settings;
    std::string choice; // *Keyword=Option
    std::vector<std::string> forbidding;
    const char* text; // the panel's sentence, or null when not checked
};

class KzoppdWhyCaseTest : public testing::TestWithParam<WhyCase> {};

// First holds the answer of why against that of dump under the same settings, then applies the
// suggested changes and asks both again.
TEST_P(KzoppdWhyCaseTest, BlockedExactlyWhenConstrainedAndEverySuggestionAllows) {
    const WhyCase& c = GetParam();
    const std::string ppd = FixturePath(c.fixture);
    // Every choice needs an equals sign. Without one, equals + 1 wraps round to 0, and keyword and
    // option would both be the whole text.
    const std::size_t equals = c.choice.find('=');
    const std::string keyword = c.choice.substr(0, equals);
    const std::string option = c.choice.substr(equals + 1);

    const WhyAnswer why = Why(ppd, c.settings, c.choice);
    const Json constrained = ConstrainedInDump(Dump(ppd, c.settings), keyword, option);
    // An ASSERT, because get<bool>() below throws on the null that stands for a value dump does
    // not report.
    ASSERT_TRUE(constrained.is_boolean()) << c.choice;
    EXPECT_EQ(why.status, constrained.get<bool>() ? 1 : 0);
    EXPECT_EQ(why.json["blocked"], constrained);
    EXPECT_EQ(ForbiddingOf(why.json), c.forbidding);
    if (c.text) {
        EXPECT_EQ(why.json["text"], c.text);
    } else if (!constrained.get<bool>()) {
        EXPECT_TRUE(why.json["text"].is_null());
    }

    // Each alternative of each forbidding selection, with every other forbidding
    // selection changed to its first alternative, allows the choice.
    const Json& forbiddenBy = why.json["forbiddenBy"];
    // Tries every alternative once, not every combination. With Media Type offering Plain and
    // Finisher offering FS1 and FS2, the runs are Plain with FS1, then FS1 with Plain and FS2 with
    // Plain. All forbidding selections change together, since one left as it was would still block
    // the choice.
    for (std::size_t changed = 0; changed < forbiddenBy.size(); ++changed) {
        // With no alternatives the loop below would not run, and the selection would pass without
        // a single suggestion tried.
        ASSERT_FALSE(forbiddenBy[changed]["alternatives"].empty()) << c.choice;
        for (const Json& alternative : forbiddenBy[changed]["alternatives"]) {
            Settings settings = c.settings;
            for (std::size_t other = 0; other < forbiddenBy.size(); ++other) {
                const Json& pick =
                    other == changed ? alternative : forbiddenBy[other]["alternatives"][0];
                // Appended after the case's own settings, so *MediaType may be set to Transparency
                // first and Plain later; the test relies on the later --set taking effect.
                settings.emplace_back(forbiddenBy[other]["keyword"], pick["option"]);
            }
            const WhyAnswer after = Why(ppd, settings, c.choice);
            EXPECT_EQ(after.status, 0) << c.choice << " after " << settings.back().first << "="
                                       << settings.back().second << ": " << after.json.dump();
            // dump has to agree that the change helped; otherwise why could be consistent with
            // itself and still wrong.
            EXPECT_EQ(ConstrainedInDump(Dump(ppd, settings), keyword, option), false);
        }
    }
}

constexpr const char* kFinisher = "conflict-forbidding-selections.ppd";
constexpr const char* kPrintSize = "conflict-print-size-follows-page-size.ppd";

// The expected sentences use the PPD's translations, the forbidding lists its keywords. The two
// print-size cases differ in what gets the blame: with *PageSize at Tabloid it is *KZPrintSize,
// which follows the page size, and at Letter it is *PageSize itself. The lambda at the end names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(
    ConstraintCases, KzoppdWhyCaseTest,
    testing::Values(
        WhyCase{"OneForbiddingSelection",
                kFinisher,
                {},
                "*KZStaple=TopLeft",
                {"*KZFinisherUnit=None"},
                "Not available with Finisher: Not Installed. Choose Finisher: Finisher FS-1 or "
                "Finisher FS-2 to allow it."},
        WhyCase{"TwoForbiddingSelections",
                kFinisher,
                {{"*MediaType", "Transparency"}},
                "*KZStaple=TopLeft",
                {"*MediaType=Transparency", "*KZFinisherUnit=None"},
                "Not available with Media Type: Transparency and Finisher: Not Installed. Choose "
                "Media Type: Plain, and Finisher: Finisher FS-1 or Finisher FS-2 to allow it."},
        WhyCase{"ThePanelsTooltip",
                kFinisher,
                {{"*KZFinisherUnit", "FS1"}, {"*KZStaple", "TopLeft"}},
                "*MediaType=Labels",
                {"*KZStaple=TopLeft"},
                "Not available with Staple: Top Left. Choose Staple: None to allow it."},
        WhyCase{"RequiresLineLeavesItAllowed",
                kFinisher,
                {{"*KZFinisherUnit", "FS1"}},
                "*KZStaple=Center",
                {},
                nullptr},
        WhyCase{"BooleanState",
                kFinisher,
                {{"*MediaType", "Labels"}},
                "*KZMirror=True",
                {"*MediaType=Labels"},
                "Not available with Media Type: Labels. Choose Media Type: Plain or "
                "Transparency to allow it."},
        WhyCase{"PrintSizeFollowingThePageSize",
                kPrintSize,
                {{"*PageSize", "Tabloid"}},
                "*KZRIPBooklet=LeftEdge",
                {"*KZPrintSize=Tabloid"},
                "Not available with Print Size: Same as Page Size (Tabloid). Choose Print Size: "
                "A4 or Letter to allow it."},
        WhyCase{"PageSizeThatWouldMoveThePrintSize",
                kPrintSize,
                {{"*PageSize", "Letter"}},
                "*KZRIPBooklet=LeftEdge",
                {"*PageSize=Letter"},
                "Not available with Page Size: Letter. Choose Page Size: A4 to allow it."},
        WhyCase{"AllowedOption", kFinisher, {}, "*KZStaple=None", {}, nullptr}),
    [](const testing::TestParamInfo<WhyCase>& info) { return info.param.name; });

TEST(KzoppdWhy, PeopleReadTheSentenceAndTheKeywordsToSet) {
    const ToolRun run = Kzoppd(
        {"why", "--set", "*PageSize=Tabloid", FixturePath(kPrintSize), "*KZRIPBooklet=LeftEdge"});
    EXPECT_EQ(run.status, 1);
    // Without --json the whole output is compared, line breaks and indentation included. The
    // sentence speaks in translations, so the last line adds the keywords and options that --set
    // needs. It gives the print size as Tabloid, the size in force, and notes that the control
    // shows SameAsPageSize.
    EXPECT_EQ(run.out, "*KZRIPBooklet=LeftEdge (Booklet: Left Edge): blocked\n"
                       "Not available with Print Size: Same as Page Size (Tabloid). Choose Print "
                       "Size: A4 or Letter to allow it.\n"
                       "  forbidden by *KZPrintSize=Tabloid (shown as SameAsPageSize); change it "
                       "to A4, Letter\n");
    const ToolRun allowed = Kzoppd({"why", FixturePath(kFinisher), "*KZStaple=None"});
    EXPECT_EQ(allowed.status, 0);
    EXPECT_EQ(allowed.out, "*KZStaple=None (Staple: None): allowed\n");
}

// args holds what follows why on the command line. Only a part of the message is compared, so the
// text around it may change.
struct BadInputCase {
    const char* name;
    std::vector<std::string> args;
    const char* message; // part of what standard error says
};

class KzoppdWhyBadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(KzoppdWhyBadInputTest, ExitsTwoAndSaysWhatIsWrong) {
    std::vector<std::string> args{"why"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // Merges standard error into run.out, where the message is looked for.
    const ToolRun run = Kzoppd(args, true);
    // Status 2 keeps a question that could not be answered apart from 1, which means blocked.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find(GetParam().message), std::string::npos) << run.out;
}

// *KZMirror=true is refused because a boolean choice has to be spelt True or False exactly. A
// refused printer name leaves no controls, so even a keyword the PPD defines comes back as
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Arguments, KzoppdWhyBadInputTest,
    testing::Values(
        BadInputCase{
            "UnknownKeyword", {FixturePath(kFinisher), "*KZPunch=On"}, "unknown keyword *KZPunch"},
        BadInputCase{"UnknownOption",
                     {FixturePath(kFinisher), "*KZStaple=Saddle"},
                     "unknown option Saddle of *KZStaple; it offers None TopLeft Center DualLeft"},
        BadInputCase{"BooleanOptionOtherThanTrueOrFalse",
                     {FixturePath(kFinisher), "*KZMirror=true"},
                     "unknown option true of *KZMirror"},
        BadInputCase{
            "UnreadableFile", {FixturePath("no-such-file.ppd"), "*KZStaple=None"}, "cannot read"},
        BadInputCase{"Directory", {KZO_FIXTURES_DIR, "*KZStaple=None"}, "cannot read"},
        BadInputCase{"ChoiceWithoutOption",
                     {FixturePath(kFinisher), "*KZStaple"},
                     "must be '*Keyword=Option'"},
        BadInputCase{"NoChoice", {FixturePath(kFinisher)}, "needs a PPD file and a"},
        BadInputCase{"SetOfAnUnknownControl",
                     {"--set", "*KZPunch=On", FixturePath(kFinisher), "*KZStaple=None"},
                     "no control *KZPunch"},
        BadInputCase{"RefusedPrinterName",
                     {"--accept", "OTHER", FixturePath(kFinisher), "*KZStaple=None"},
                     "unknown keyword *KZStaple"}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

// The sample printer, under its defaults and two sets of selections that
// constrain options of many kinds (finisher, print size following the page
// size, media, colour, hard disk): for every choice item and boolean state
// dump reports, why is blocked exactly when dump says constrained.
TEST(KzoppdWhySamplePrinter, BlockedExactlyWhenDumpSaysConstrained) {
    const std::string ppd = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";
    // The empty entry leaves the sample at its defaults; each of the others is a whole set of
    // selections applied on top of them.
    const std::vector<Settings> states = {
        {},
        {{"*PageSize", "Tabloid"}, {"*MediaType", "Transparency"}, {"*KZFinisherUnit", "FS12"}},
        {{"*KZColorMode", "Gray"},
         {"*KZHardDisk", "False"},
         {"*KZRIPBooklet", "LeftEdge"},
         {"*PageSize", "Env10"},
         {"*KZPrintSize", "A3"}},
    };
    int blocked = 0;
    int asked = 0;
    for (const Settings& settings : states) {
        // One dump for each set of selections is the reference for all its options, while every
        // option costs a run of why.
        const Json dump = Dump(ppd, settings);
        for (const Json& control : dump["controls"]) {
            std::vector<std::string> options;
            if (control["kind"] == 5) {
                for (const Json& item : control["items"])
                    options.push_back(item["keyword"]);
            } else if (control["kind"] == 4) {
                // Asks only about the state the control is not in, because otherConstrained is all
                // that dump says about a boolean. For the current state ConstrainedInDump would
                // return null, and get<bool>() would throw.
                options.push_back(control["state"].get<bool>() ? "False" : "True");
            }
            const std::string keyword = control["keyword"];
            for (const std::string& option : options) {
                const Json constrained = ConstrainedInDump(dump, keyword, option);
                const WhyAnswer why = Why(ppd, settings, keyword + "=" + option);
                // An ASSERT, so the first disagreement ends the test and names its choice, rather
                // than going on through all the remaining runs.
                ASSERT_EQ(why.status, constrained.get<bool>() ? 1 : 0) << keyword << "=" << option;
                // Ties the list to the status: a blocked choice must name at least one selection
                // to blame, an allowed one none.
                EXPECT_EQ(why.json["forbiddenBy"].empty(), !constrained.get<bool>());
                blocked += why.status == 1 ? 1 : 0;
                ++asked;
            }
        }
    }
    // If dump listed no controls, the loops would check nothing and the test would pass. These
    // floors rule that out, and they are lower bounds so that the sample can change a little
    // without breaking the test.
    EXPECT_GT(asked, 150);
    EXPECT_GT(blocked, 10);
}

} // namespace
