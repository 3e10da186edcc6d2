// kzoppd run as a separate process on the parser's fixtures: the JSON of
// `dump` and the report and exit status of `lint`.

#include "TemporaryFolder.h"
#include "ToolRun.h"

#include "PPDX/PPDXErrorText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::json;

// Puts the tool's command and every argument, each passed through ShellQuoted, on one shell
// command line, since the asterisk that starts a PPD keyword is a wildcard to the shell. Standard
// error is dropped, which leaves only the report in run.out. A test that looks at the error text
// has to use RunCapturing instead.
ToolRun Kzoppd(const std::vector<std::string>& args) {
    std::string command = ToolCommand("kzoppd");
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    return RunCommand(command + " 2>/dev/null");
}

// Takes args by value because it puts the subcommand in front of the caller's options and file.
// The EXPECT only records a bad status and goes on; if the output is not JSON either, Json::parse
// throws and the running test fails there.
Json Dump(std::vector<std::string> args) {
    args.insert(args.begin(), "dump");
    ToolRun run = Kzoppd(args);
    EXPECT_EQ(run.status, 0) << run.out;
    return Json::parse(run.out);
}

// The pointer leads into dump, so it is good only while that Json lives unchanged; do not pass a
// temporary. It is null when no control has the keyword. Tests that dereference the result at once
// count on their fixture to define the control.
const Json* ControlOf(const Json& dump, const std::string& keyword) {
    for (const Json& control : dump["controls"])
        if (control["keyword"] == keyword)
            return &control;
    return nullptr;
}

// Cuts each error down to its code and keyword, in the order of the report, so that a test can
// compare by position. The keyword stays a Json value: converting it to a string would throw if it
// were null.
std::vector<std::pair<int, Json>> ErrorsOf(const Json& dump) {
    std::vector<std::pair<int, Json>> errors;
    for (const Json& error : dump["errors"])
        errors.emplace_back(error["code"].get<int>(), error["keyword"]);
    return errors;
}

TEST(KzoppdDump, ReportsHeaderGroupsAndControls) {
    Json dump = Dump({FixturePath("installable-options.ppd")});
    EXPECT_TRUE(dump["validPPD"]);
    EXPECT_TRUE(dump["validPrinterName"]);
    EXPECT_EQ(dump["header"]["FormatVersion"], "4.3");
    EXPECT_EQ(dump["header"]["PCFileName"], "KZOTEST.PPD");
    EXPECT_EQ(dump["header"]["ModelName"], "KZO Test Printer");
    EXPECT_TRUE(dump["header"]["FileVersion"] == "1.0");
    EXPECT_TRUE(dump["pages"].empty());
    EXPECT_TRUE(dump["shortcuts"].empty());

    // An ASSERT, because the checks that follow all read the group at index 0.
    ASSERT_EQ(dump["groups"].size(), 1u);
    const Json& group = dump["groups"][0];
    EXPECT_EQ(group["name"], "InstallableOptions");
    EXPECT_EQ(group["class"], "rolldown");
    EXPECT_EQ(group["translation"], "Installed Options");
    EXPECT_TRUE(group["parent"].is_null());
    // Three members against four controls further down: *KZStaple stands outside the group, which
    // is why its parent is null at the end of this test.
    EXPECT_EQ(group["members"], Json::parse(R"(["*KZFinisher", "*KZHolePunch", "*KZDuplex"])"));

    std::vector<std::string> keywords;
    for (const Json& control : dump["controls"])
        keywords.push_back(control["keyword"]);
    // Comparing whole vectors checks the order of the controls as well as their presence.
    EXPECT_EQ(keywords,
              (std::vector<std::string>{"*KZFinisher", "*KZHolePunch", "*KZDuplex", "*KZStaple"}));

    const Json* duplex = ControlOf(dump, "*KZDuplex");
    ASSERT_NE(duplex, nullptr);
    // Kind 5 is a control with a list of items, kind 4 a boolean with a state and a text and code
    // for true and for false. KzoppdWhyTest.cpp branches on the same two numbers.
    EXPECT_EQ((*duplex)["kind"], 5);
    EXPECT_EQ((*duplex)["translation"], "Two-Sided");
    EXPECT_EQ((*duplex)["parent"], "InstallableOptions");
    EXPECT_EQ((*duplex)["flags"], Json::parse(R"(["Dynamic", "Setup"])"));
    EXPECT_EQ((*duplex)["value"], "DuplexNoTumble");
    EXPECT_EQ((*duplex)["presetValue"], "DuplexNoTumble");
    EXPECT_EQ((*duplex)["default"], "DuplexNoTumble");
    EXPECT_EQ((*duplex)["current"], "DuplexNoTumble");
    EXPECT_FALSE((*duplex)["multiple"]);
    EXPECT_FALSE((*duplex)["installable"]);
    // The opening comment carries the keyword and the current value, so this text changes with the
    // selection, not only with the PPD.
    EXPECT_EQ((*duplex)["postscript"],
              "%%BeginFeature: *KZDuplex DuplexNoTumble\n<</Duplex true /Tumble false>> "
              "setpagedevice\n%%EndFeature\n");
    ASSERT_EQ((*duplex)["items"].size(), 2u);
    // The whole object is compared, so a field added to or dropped from an item fails here too.
    // None is not selected because the value above is DuplexNoTumble, and the newline at the end
    // of the code is kept.
    EXPECT_EQ((*duplex)["items"][0], Json::parse(R"({"keyword": "None", "translation": "Off",
                              "code": "<</Duplex false>> setpagedevice\n",
                              "selected": false, "constrained": false})"));

    const Json* punch = ControlOf(dump, "*KZHolePunch");
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ((*punch)["kind"], 4);
    EXPECT_EQ((*punch)["value"], "False");
    // Unlike value, which is the string "False", state and default are JSON booleans. The check
    // converts the Json to bool, and that throws for a string or null instead of passing.
    EXPECT_FALSE((*punch)["state"]);
    EXPECT_FALSE((*punch)["default"]);
    EXPECT_EQ((*punch)["trueText"], "Installed");
    EXPECT_EQ((*punch)["falseText"], "Not Installed");
    EXPECT_TRUE((*punch)["trueCode"].is_null());
    EXPECT_FALSE((*punch)["otherConstrained"]);

    const Json* staple = ControlOf(dump, "*KZStaple");
    ASSERT_NE(staple, nullptr);
    EXPECT_TRUE((*staple)["parent"].is_null());
    EXPECT_EQ((*staple)["items"][0]["code"], nullptr);
}

// An empty code is no code: the model has none, and the dump says null, as for
// every value the model does not have. A code that is there stays bytes.
TEST(KzoppdDump, BooleanCodeTheModelDoesNotHaveIsNull) {
    const Json dump = Dump({FixturePath("boolean-empty-code.ppd")});
    const Json* empty = ControlOf(dump, "*KZX");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE((*empty)["trueCode"].is_null()) << *empty;
    // The same control still has its other code, so null is decided for each code separately and
    // not for the control as a whole.
    EXPECT_EQ((*empty)["falseCode"], "false setextra\n");
    const Json* missing = ControlOf(dump, "*KZY");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE((*missing)["trueCode"].is_null()) << *missing;
    EXPECT_EQ((*missing)["falseCode"], "false setother\n");
}

// --set-from gives a value from a file; a mistyped --set never shows its value.
TEST(KzoppdDump, SetFromReadsTheValueAndErrorsNeverShowIt) {
    TemporaryFolder folder("kzoppd-set");
    // The argument is keyword=path. The file ends in a newline but the value expected below does
    // not, so the line end must not become part of the option's name.
    const Json dump = Dump({"--set-from", "*KZPaper=" + folder.Write("paper", "Transparency\n"),
                            FixturePath("constraints.ppd")});
    EXPECT_EQ((*ControlOf(dump, "*KZPaper"))["value"], "Transparency");
    // The first setting has no equals sign, so the whole argument may be the value; the second is
    // well formed but is refused as well. The message must not repeat the text in either case.
    for (const char* setting : {"Secret-Pw0rd", "*KZNone=Secret-Pw0rd"}) {
        // Goes round Kzoppd, which throws standard error away, because the error text is what is
        // checked here.
        const ToolRun run =
            RunCapturing(ToolCommand("kzoppd") + " dump --set " + ShellQuoted(setting) + " " +
                         ShellQuoted(FixturePath("constraints.ppd")));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.find("Secret-Pw0rd"), std::string::npos) << run.err;
    }
}

TEST(KzoppdDump, SetChangesValuesAndWhatIsConstrained) {
    Json before = Dump({FixturePath("constraints.ppd")});
    Json after = Dump({"--set", "*KZPaper=Transparency", "--set", "*KZMirror=true",
                       FixturePath("constraints.ppd")});

    // The lambda returns a copy of the item, not a reference into the dump. Index 1 is taken on
    // trust here and confirmed by the DuplexTumble check that follows.
    auto tumble = [](const Json& dump) { return (*ControlOf(dump, "*KZDuplex"))["items"][1]; };
    EXPECT_EQ(tumble(before)["keyword"], "DuplexTumble");
    EXPECT_FALSE(tumble(before)["constrained"]);
    EXPECT_TRUE(tumble(after)["constrained"]);

    EXPECT_EQ((*ControlOf(after, "*KZPaper"))["value"], "Transparency");
    const Json& mirror = *ControlOf(after, "*KZMirror");
    // The setting was given as true in lower case and is reported as True. The choice given to why
    // is stricter: KzoppdWhyTest.cpp expects *KZMirror=true to be refused there.
    EXPECT_EQ(mirror["value"], "True");
    EXPECT_TRUE(mirror["state"]);
    // False is never constrained: the expansion of the line leaves it out.
    EXPECT_FALSE(mirror["otherConstrained"]);
    // otherConstrained speaks of the state the control is not in. After --set that is False; in
    // the first dump the control is still off, so the flag is about True, which the fixture
    // constrains.
    EXPECT_TRUE((*ControlOf(before, "*KZMirror"))["otherConstrained"]);
}

TEST(KzoppdDump, ParseOptionsDecideAboutOrphans) {
    // Without --parse-options both orphan controls are kept and the first error only notes that
    // *KZDuplex lies outside a roll-down. With 0 neither is kept, and each leaves an error of its
    // own, in the order of the file.
    Json orphans = Dump({FixturePath("orphan-options.ppd")});
    EXPECT_EQ(orphans["controls"].size(), 2u);
    EXPECT_EQ(ErrorsOf(orphans)[0], (std::pair<int, Json>{kPPDXErrOutsideRollDown, "*KZDuplex"}));

    Json none = Dump({"--parse-options", "0", FixturePath("orphan-options.ppd")});
    EXPECT_TRUE(none["controls"].empty());
    EXPECT_EQ(ErrorsOf(none)[0], (std::pair<int, Json>{kPPDXErrOrphanNotParsed, "*KZDuplex"}));
    EXPECT_EQ(ErrorsOf(none)[1], (std::pair<int, Json>{kPPDXErrOrphanNotParsed, "*KZMirror"}));
}

TEST(KzoppdDump, BytesAreLatin1CodePointsAndTranslationsUnicode) {
    Json dump = Dump({FixturePath("pickmany-hex-translation.ppd")});
    const Json& finishing = *ControlOf(dump, "*KZFinishing");
    EXPECT_TRUE(finishing["multiple"]);
    EXPECT_EQ(finishing["items"][0]["translation"], "Pli\u00e9");
    EXPECT_EQ(finishing["items"][1]["translation"], "D\u00e9coupe AB");
    // A code byte E9 becomes code point U+00E9, which is C3 A9 in the UTF-8 of the report. Written
    // out raw, the byte would be invalid UTF-8 and Json::parse in Dump would throw.
    EXPECT_EQ(finishing["items"][1]["code"], "cut\u00e9\n");
    EXPECT_TRUE(finishing["items"][3]["translation"].is_null());
}

TEST(KzoppdDump, RefusedPrinterNameReportsEmptyLists) {
    // A refused name is not a failure: Dump still expects status 0 and the error list is empty, so
    // validPrinterName is the only thing that sets this apart from a PPD without controls.
    Json refused = Dump({"--accept", "OTHER", FixturePath("installable-options.ppd")});
    EXPECT_FALSE(refused["validPrinterName"]);
    EXPECT_TRUE(refused["controls"].empty());
    EXPECT_TRUE(refused["groups"].empty());
    EXPECT_TRUE(refused["errors"].empty());

    // --accept may be repeated, and one matching name among several is enough.
    Json accepted =
        Dump({"--accept", "OTHER", "--accept", "KZOTEST", FixturePath("installable-options.ppd")});
    EXPECT_TRUE(accepted["validPrinterName"]);
    EXPECT_EQ(accepted["controls"].size(), 4u);
}

TEST(KzoppdDump, ErrorsCarryCodeKeywordAndDescription) {
    // The PPD is invalid, yet Dump expects status 0. Only lint turns validity into an exit status;
    // from dump it has to be read in validPPD.
    Json dump = Dump({FixturePath("choice-two-defaults.ppd")});
    ASSERT_FALSE(dump["errors"].empty());
    const Json& first = dump["errors"][0];
    EXPECT_EQ(first["code"], kPPDXErrChoiceBlock);
    EXPECT_TRUE(first["fatal"]);
    EXPECT_EQ(first["keyword"], "*KZTray");
    EXPECT_TRUE(first["description"].is_string());
    EXPECT_FALSE(dump["validPPD"]);
}

TEST(KzoppdLint, ListsEveryErrorAndFailsOnAnInvalidPPD) {
    ToolRun run = Kzoppd({"lint", FixturePath("openuikzo-unterminated.ppd")});
    EXPECT_EQ(run.status, 1);
    // Builds the start of a report line up to the colon, such as "error ", the code's number and "
    // (fatal) *KZInternal: ". The description after it is left out, so its wording can change
    // without breaking the test.
    const auto line = [](PPDXErrorCode code, const std::string& rest) {
        return "error " + std::to_string(code) + rest;
    };
    EXPECT_NE(run.out.find(line(kPPDXErrOpenUIKZOSkipped, " (not fatal) *KZInternal: ")),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(line(kPPDXErrOpenUIKZOEnd, " (fatal) *KZInternal: ")), std::string::npos)
        << run.out;
    // An error without a keyword has its colon straight after the severity.
    EXPECT_NE(run.out.find(line(kPPDXErrNoPropertyPage, " (not fatal): ")), std::string::npos)
        << run.out;
    // Three errors are looked up by line above; the fourth is covered by this count alone.
    EXPECT_NE(run.out.find("4 errors, not a valid PPD"), std::string::npos) << run.out;
}

TEST(KzoppdLint, ExitStatusTellsValidInvalidAndUnreadable) {
    // Status 0 means a valid PPD, 1 one that was read but is not valid, and 2 that there was
    // nothing to judge.
    EXPECT_EQ(Kzoppd({"lint", FixturePath("malformed-blocks.ppd")}).status, 0);
    EXPECT_EQ(Kzoppd({"lint", FixturePath("choice-ends-in-block.ppd")}).status, 1);
    EXPECT_EQ(Kzoppd({"lint", FixturePath("no-such-file.ppd")}).status, 2);
    // A directory is tested apart from a missing file because opening one for reading can succeed
    // on POSIX systems, and only the read then fails.
    EXPECT_EQ(Kzoppd({"lint", KZO_FIXTURES_DIR}).status, 2);
    EXPECT_EQ(Kzoppd({"lint"}).status, 2);
    EXPECT_EQ(Kzoppd({"dump", FixturePath("no-such-file.ppd")}).status, 2);
    EXPECT_EQ(Kzoppd({"dump", KZO_FIXTURES_DIR}).status, 2);
}

} // namespace

// A UTF-8 PPD makes the parser write its encoding line; the report stays pure JSON.
TEST(KzoppdDump, ParserDiagnosticsStayOutOfTheReport) {
    // Kzoppd discards standard error, so the encoding line does no harm there. On standard output
    // it would stand beside the JSON and make the parse in Dump throw.
    Json dump = Dump({FixturePath("encoding-utf8.ppd")});
    EXPECT_EQ(dump["header"]["LanguageEncoding"], "UTF-8");
    const Json* duplex = ControlOf(dump, "*KZDuplex");
    ASSERT_NE(duplex, nullptr);
    EXPECT_EQ((*duplex)["translation"], "Recto verso");
}

namespace {

// The peak resident size, in KB, of the tool run with args (output to /dev/null).
// Under AddressSanitizer freed memory is held back for a while, which would count
// what the tool has let go; the child runs without that quarantine.
long PeakResidentKB(const std::vector<std::string>& args) {
    // posix_spawn takes this path as it is, without a search of PATH and without a shell, so the
    // process measured is the tool itself. argv only borrows the characters of tool and args,
    // which must stay alive and unchanged until the spawn.
    const std::string tool = std::string(KZO_BINARY_DIR) + "/tools/kzoppd";
    std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // With the variable unset this gives ASAN_OPTIONS=quarantine_size_mb=0; with detect_leaks=0 it
    // gives ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0. Being last, the quarantine setting
    // overrides an earlier one of the same name.
    std::string options = std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                          (sanitizer && *sanitizer ? ":" : "") + "quarantine_size_mb=0";
    std::vector<char*> environment;
    // Copies the environment without the inherited ASAN_OPTIONS, since two entries of one name
    // would leave open which of them the child reads. 13 is the length of the name with its equals
    // sign.
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::string_view(*variable).substr(0, 13) != "ASAN_OPTIONS=")
            environment.push_back(*variable);
    environment.push_back(options.data());
    environment.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself; it does not return -1 and set errno.
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest of all children so far, and a second run could then never measure less than the
    // first. Status 0 or 1 means the tool did its work; with 2 it stopped early, and its small
    // peak would prove nothing.
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    // Linux counts ru_maxrss in kilobytes.
    return usage.ru_maxrss;
}

} // namespace

// dump writes its JSON as it goes: at its peak it holds little more than the model,
// which lint builds too (it once held the whole JSON, 4 GB for a 200 MB PPD).
TEST(KzoppdDump, StreamsItsJsonRatherThanHoldingIt) {
    std::string ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageVersion: English\n"
                      "*LanguageEncoding: ISOLatin1\n*ModelName: \"KZO Test Printer\"\n"
                      "*OpenGroup: InstallableOptions/Installed Options\n";
    // 4,000 controls with eight options each make 32,000 option lines, enough for the model and
    // its JSON to outweigh the fixed cost of the process.
    for (int i = 0; i < 4000; ++i) {
        const std::string keyword = "*KZOption" + std::to_string(i);
        // substr(1) drops the asterisk, since the default's keyword has its own in front:
        // *KZOption5 gives *DefaultKZOption5: V0.
        ppd += "*%KZOFlags " + keyword + "\n*OpenUI " + keyword + "/Option: PickOne\n*Default" +
               keyword.substr(1) + ": V0\n";
        // For i = 5 and v = 3 the line is *KZOption5 V3/Value 3: "<</Option5 3>>setpagedevice".
        for (int v = 0; v < 8; ++v)
            ppd += keyword + " V" + std::to_string(v) + "/Value " + std::to_string(v) +
                   ": \"<</Option" + std::to_string(i) + " " + std::to_string(v) +
                   ">>setpagedevice\"\n";
        ppd += "*CloseUI: " + keyword + "\n";
    }
    ppd += "*CloseGroup: InstallableOptions\n";
    TemporaryFolder folder("kzoppd-stream");
    const std::string file = folder.Write("many-options.ppd", ppd);

    // lint is the yardstick: measuring it on the same file keeps the limit free of fixed sizes
    // that vary with machine and build. If it peaks at 40,000 KB, dump must stay below 40,000 +
    // 20,000 + 4,096 = 64,096 KB.
    const long lint = PeakResidentKB({"lint", file});
    const long dump = PeakResidentKB({"dump", file});
    // PeakResidentKB returns -1 on failure, and a dump of -1 would pass the comparison below.
    ASSERT_GT(lint, 0);
    ASSERT_GT(dump, 0);
    // The JSON of these 4,000 controls alone takes several times the model.
    EXPECT_LT(dump, lint + lint / 2 + 4096) << "lint " << lint << " KB, dump " << dump << " KB";
}
