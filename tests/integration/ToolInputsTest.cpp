// The files the tools are given that are not what they should be: a FIFO (which
// once hung every tool for ever), a device (/dev/zero grew a reader without end),
// a property list nested far too deep (which overflowed the stack) and one larger
// than any real one. Each is refused at once with a message and exit 2.

#include "Fifo.h"
#include "TemporaryFolder.h"
#include "ToolRun.h"

#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The ways a file reaches a tool: as a data file, a ticket, a settings file, a PPD.
struct Use {
    const char* name;
    bool propertyList; // the file is read as a property list
    std::string (*command)(const std::string& file);
};

std::string Quoted(const std::string& file) {
    return ShellQuoted(file);
}

const Use kUses[] = {
    {"kzojob show FILE", true,
     [](const std::string& file) { return ToolCommand("kzojob") + " show " + Quoted(file); }},
    {"kzojob make --settings FILE", true,
     [](const std::string& file) {
         return ToolCommand("kzojob") + " make --ppd " +
                Quoted(FixturePath("job-data-plain-options.ppd")) + " --settings " + Quoted(file);
     }},
    {"KZOPDE_SETTINGS=FILE kzojob make", true,
     [](const std::string& file) {
         return "env KZOPDE_SETTINGS=" + Quoted(file) + " " + ToolCommand("kzojob") +
                " make --ppd " + Quoted(FixturePath("job-data-plain-options.ppd"));
     }},
    {"KZOPDE_SETTINGS=FILE kzoppd lint", true,
     [](const std::string& file) {
         return "env KZOPDE_SETTINGS=" + Quoted(file) + " " + ToolCommand("kzoppd") + " lint " +
                Quoted(FixturePath("job-data-plain-options.ppd"));
     }},
    {"kzojob make --ppd FILE", false,
     [](const std::string& file) { return ToolCommand("kzojob") + " make --ppd " + Quoted(file); }},
    {"kzoppd lint FILE", false,
     [](const std::string& file) { return ToolCommand("kzoppd") + " lint " + Quoted(file); }},
    {"kzoppd dump FILE", false,
     [](const std::string& file) { return ToolCommand("kzoppd") + " dump " + Quoted(file); }},
};

// Runs command with HOME in folder; a run that hangs is stopped after a minute
// (and fails the test with the exit status of timeout).
ToolRun RunIn(const TemporaryFolder& folder, const std::string& command) {
    return RunCapturing("HOME=" + ShellQuoted(folder.Path()) + " timeout 60 " + command +
                        " </dev/null");
}

TEST(ToolInputs, FifoIsRefusedAtOnceByEveryTool) {
    TemporaryFolder home("tool-inputs");
    for (const Use& use : kUses) {
        SCOPED_TRACE(use.name);
        Fifo fifo;
        const ToolRun run = RunIn(home, use.command(fifo.Path()));
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
}

TEST(ToolInputs, DeviceIsRefusedByEveryTool) {
    TemporaryFolder home("tool-inputs");
    for (const Use& use : kUses) {
        SCOPED_TRACE(use.name);
        const ToolRun run = RunIn(home, use.command("/dev/zero"));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    }
}

// The property-list readers (all but the PPD's) on a list nested 200,000 levels
// deep (3 MB) and on one larger than the limit.
TEST(ToolInputs, PropertyListsTooDeepOrTooLargeAreRefused) {
    TemporaryFolder home("tool-inputs");
    std::string deep = "<plist>";
    for (int i = 0; i < 200000; ++i)
        deep += "<array>";
    for (int i = 0; i < 200000; ++i)
        deep += "</array>";
    deep += "</plist>";
    const std::string deepFile = home.Write("deep.plist", deep);
    const std::string largeFile = home.File("large.plist");
    {
        std::ofstream large(largeFile, std::ios::binary);
        large << "<plist><string>";
        large.seekp(static_cast<std::streamoff>(platform::kPropertyListFileLimit));
        large << "</string></plist>";
    }
    for (const Use& use : kUses) {
        if (!use.propertyList)
            continue;
        SCOPED_TRACE(use.name);
        const ToolRun tooDeep = RunIn(home, use.command(deepFile));
        EXPECT_EQ(tooDeep.status, 2);
        EXPECT_TRUE(tooDeep.out.empty()) << tooDeep.out;
        const ToolRun tooLarge = RunIn(home, use.command(largeFile));
        EXPECT_EQ(tooLarge.status, 2);
        EXPECT_NE(tooLarge.err.find("larger than"), std::string::npos) << tooLarge.err;
    }
}

} // namespace
