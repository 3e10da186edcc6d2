// What a window from an interface file costs: making a window of 200 controls (a
// panel's worth and more: pop-ups with menus, check boxes, labels, buttons in
// panes) and drawing it into a picture. The time per control is the counter the
// panel's build time is measured against. Needs a display: run under xvfb-run -a.

#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Counts the panes and what they hold, but not the window's root control, which the check in
// BM_MakeWindowFromFile adds.
constexpr int kControls = 200;
constexpr int kPerPane = 10; // each pane holds a label, a pop-up, a check box, ...

// Set by main before the benchmarks run; the interface file and the picture are both written below
// it.
std::string gFolder;

// Places one object at x, y inside the GtkFixed that holds it. The object goes in unescaped
// because it is already markup.
std::string child(const std::string& object, int x, int y) {
    std::ostringstream out;
    out << "<child>" << object << "<packing><property name=\"x\">" << x
        << "</property><property name=\"y\">" << y << "</property></packing></child>\n";
    return out.str();
}

// An empty id leaves the attribute out; only the pop-ups get one, because their menus refer to it.
// The extra text must be complete property elements, as it is inserted among the others unchanged.
std::string sized(const char* widgetClass, const std::string& id, const std::string& name,
                  const std::string& extra, int width, int height) {
    std::ostringstream out;
    out << "<object class=\"" << widgetClass << "\"" << (id.empty() ? "" : " id=\"" + id + "\"")
        << "><property name=\"name\">" << name << "</property>" << extra
        << "<property name=\"width-request\">" << width
        << "</property><property name=\"height-request\">" << height << "</property></object>";
    return out.str();
}

// Twenty panes of ten controls each: a pane, then a label, a pop-up (three items),
// a check box and a push button, twice, and a separator.
std::string generateFile() {
    std::ostringstream window;
    // Menus are collected apart because they are top-level objects written after the window, each
    // tied to its pop-up by the attach-widget id.
    std::ostringstream menus;
    int made = 0;
    // A full pane adds 1 + 2 * 4 + 1 = 10 to the count, so 200 controls end after pane 19. A row
    // is added whole: with kControls at 203 the last one would take the count from 201 to 205, and
    // the check on the window's controls would fail.
    for (int pane = 0; made < kControls; ++pane) {
        std::ostringstream inside;
        ++made; // the pane itself
        for (int row = 0; row < 2 && made < kControls; ++row) {
            int y = 4 + row * 30;
            // Keeps names and ids distinct: pane 19, row 1 gives 191, hence Cntl:2191 for the
            // pop-up and Cntl:3191 for the check box, and the two ranges never meet.
            int n = pane * 10 + row;
            inside << child(
                sized("GtkLabel", "", "Ttle:" + std::to_string(2000 + n),
                      "<property name=\"label\">Option " + std::to_string(n) + ":</property>", 90,
                      20),
                4, y);
            std::string popup = "popup-" + std::to_string(n);
            inside << child(
                sized("GtkButton", popup, "Cntl:" + std::to_string(2000 + n), "", 140, 26), 100, y);
            menus << "<object class=\"GtkMenu\"><property name=\"attach-widget\">" << popup
                  << "</property>";
            for (const char* item : {"Off", "On", "Automatic"}) {
                menus << "<child><object class=\"GtkMenuItem\"><property name=\"label\">" << item
                      << "</property></object></child>";
            }
            menus << "</object>\n";
            inside << child(sized("GtkCheckButton", "", "Cntl:" + std::to_string(3000 + n),
                                  "<property name=\"label\">Enabled</property>", 90, 24),
                            250, y);
            inside << child(sized("GtkButton", "", "push:" + std::to_string(n) + " command=push",
                                  "<property name=\"label\">Set</property>", 50, 26),
                            345, y);
            // Label, pop-up, check box and button; the menu and its items are left out of the
            // count.
            made += 4;
        }
        if (made < kControls) {
            // The rows start at 4 and 34, so a separator at 64, 2 high, lies below both and inside
            // the pane's height of 68.
            inside << child(sized("GtkSeparator", "", "sepa:" + std::to_string(pane), "", 390, 2),
                            4, 64);
            ++made;
        }
        std::ostringstream paneObject;
        paneObject << "<object class=\"GtkFixed\"><property name=\"name\">User:" << pane
                   << "</property><property name=\"width-request\">400</property>"
                      "<property name=\"height-request\">68</property>"
                   << inside.str() << "</object>";
        // Two columns, filled left to right. Pane 19 lands at 420, 658 and ends at 820, 726,
        // within the 830 by 740 requested below; more panes would need a larger request.
        window << child(paneObject.str(), 10 + (pane % 2) * 410, 10 + (pane / 2) * 72);
    }
    std::ostringstream file;
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interface>\n"
            "<object class=\"GtkWindow\" id=\"Many\"><child><object class=\"GtkFixed\">"
            "<property name=\"width-request\">830</property><property "
            "name=\"height-request\">740</property>\n"
         << window.str() << "</object></child></object>\n"
         << menus.str() << "</interface>\n";
    return file.str();
}

platform::InterfaceFileRef openGenerated() {
    // Generated and opened once, on the first call, which both benchmarks make before their timed
    // loops. A failure ends the process, since neither benchmark can do without the file.
    static platform::InterfaceFileRef file = [] {
        std::string path = gFolder + "/Many.ui";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // openPath reads it.
        std::ofstream(path) << generateFile();
        platform::InterfaceFileRef opened;
        std::string message;
        if (platform::InterfaceFile::openPath(path, opened, &message) != platform::kToolkitOk) {
            std::fprintf(stderr, "%s\n", message.c_str());
            std::exit(1);
        }
        return opened;
    }();
    return file;
}

void perControl(benchmark::State& state) {
    state.counters["controls"] = kControls;
    // Inverting the rate turns controls per second into seconds per control: a round of 10 ms over
    // 200 controls shows as 50 microseconds.
    state.counters["time_per_control"] = benchmark::Counter(
        kControls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MakeWindowFromFile(benchmark::State& state) {
    platform::InterfaceFileRef file = openGenerated();
    for (auto _ : state) {
        platform::WindowRef window;
        if (file->makeWindow("Many", window) != platform::kToolkitOk) {
            state.SkipWithError("makeWindow failed");
            break;
        }
        state.PauseTiming();
        // Expects 201. A window missing some controls would be quicker to make and give a
        // misleading time per control.
        if (window->controls().size() != kControls + 1) { // and the root
            state.SkipWithError("wrong number of controls");
        }
        window->dispose();
        // Run while timing is paused, so that one window's teardown is not charged to the making
        // of the next.
        platform::runUntilIdle(); // the GTK side goes on a later turn
        state.ResumeTiming();
    }
    perControl(state);
}
BENCHMARK(BM_MakeWindowFromFile)->Unit(benchmark::kMillisecond);

// The window is made once, before the loop, so a round covers the drawing and the writing of the
// picture, over the same file each time.
void BM_SnapshotWindow(benchmark::State& state) {
    platform::InterfaceFileRef file = openGenerated();
    platform::WindowRef window;
    file->makeWindow("Many", window);
    std::string path = gFolder + "/Many.png";
    for (auto _ : state) {
        if (platform::writeWindowSnapshot(*window, path) != platform::kToolkitOk) {
            state.SkipWithError("snapshot failed");
            break;
        }
    }
    perControl(state);
    // Written after the timed loop and outside the temporary folder, so this copy outlasts the
    // cleanup in main.
    if (const char* kept = std::getenv("KZO_SNAPSHOT_DIR")) { // to look at it
        platform::writeWindowSnapshot(*window,
                                      std::string(kept) + "/toolkit-bench-200-controls.png");
    }
    window->dispose();
    platform::runUntilIdle();
}
BENCHMARK(BM_SnapshotWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::string message;
    if (platform::startToolkit(&message) != platform::kToolkitOk) {
        std::fprintf(stderr, "ToolkitBench: %s\n", message.c_str());
        return 2;
    }
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/kzo-toolkit-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        return 1;
    }
    gFolder = folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // rmdir removes only an empty folder, so each file the benchmarks write there has to be
    // deleted first. When a filter leaves a benchmark out, its file may not exist, and the failed
    // removal is harmless.
    std::remove((gFolder + "/Many.ui").c_str());
    std::remove((gFolder + "/Many.png").c_str());
    ::rmdir(folder);
    return 0;
}
