// How long the basic panel takes to build, beside the parse of the same PPD: on
// the sample printer and on a generated PPD of about 1 MB with 99 shortcuts
// (GeneratedPPD.h).
//
//   BM_ParsePPD    the option model built from the PPD (KZOPPD, parse options 3)
//   BM_PanelStart  a UI_Panel made in a shown host window's pane of 525 x 200 over
//                  the model's job data, to the end of its first Show: the body
//                  embedded, the shortcut tree, the rows, the paper matched, the
//                  PPD copied into the dialog's folder, the handlers installed
//                  (the job data and the model are made once, untimed)
//   BM_PanelDrawn  the same until GTK has drawn the pane with its rows and
//                  pictures
//   BM_MainWindow  what the panel's start spends on the interface file alone: the
//                  window "PDEMain" made from it and disposed
//
// Run it under a display: xvfb-run -a build/default/bench/bench_UI_PanelBench

#include "GeneratedPPD.h"
#include "PanelHost.h"

#include "ui/PPDTree.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/Toolkit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

std::string gFolder;

// The generated PPD of about 1 MB, its shortcut lines replaced by 99 of its own
// options.
const std::string& generatedPPD() {
    static const std::string path = [] {
        std::string text = generated_ppd::generate(1 << 20).vendor;
        for (std::size_t at; (at = text.find("*%KZShortcut")) != std::string::npos;)
            text.erase(at, text.find('\n', at) + 1 - at);
        for (int n = 0; n < PPDTree::kMaxShortcuts; ++n)
            text += "*%KZShortcut *KZOpt" + std::to_string(n) + "\n";
        const std::string file = gFolder + "/generated-1mb-99-shortcuts.ppd";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }();
    return path;
}

const std::string& ppdOf(int which) {
    static const std::string sample = SamplePPDPath();
    return which == 0 ? sample : generatedPPD();
}

void BM_ParsePPD(benchmark::State& state, int which) {
    const std::string& ppd = ppdOf(which);
    const ScopedDisplayOptions session(kDisplayDefault);
    for (auto _ : state) {
        KZOPPD model(ppd, kParseEverything);
        benchmark::DoNotOptimize(model.GetControls());
    }
}

// A panel built and shown, rebuilt for every round; with untilDrawn the round
// ends when the pane has been drawn.
void runPanel(benchmark::State& state, int which, bool untilDrawn) {
    PanelHost host;
    PanelHostSetup setup;
    setup.ppd = ppdOf(which);
    host.MakeWindow();
    host.MakeJobData(setup);
    bool drawn = false;
    host.Pane().setDrawCallback(
        [&drawn](platform::Control&, platform::DrawingPort&) { drawn = true; });
    for (auto _ : state) {
        drawn = false;
        auto panel = std::make_unique<UI_Panel>(
            const_cast<platform::InterfaceFile*>(host.Nib().get()), &host.Pane(), &host.JobData());
        panel->Show();
        if (untilDrawn)
            platform::RunLoop::runUntil([&drawn] { return drawn; }, std::chrono::seconds(10));
        if (!panel->IsBuilt() || (untilDrawn && !drawn))
            state.SkipWithError("the panel was not built or not drawn");
        state.counters["shortcuts"] = Tree.ShortcutCount();
        state.counters["groups"] = Tree.GroupCount();
        state.PauseTiming();
        panel.reset();
        platform::runUntilIdle();
        state.ResumeTiming();
    }
    host.Pane().setDrawCallback({});
}

void BM_PanelStart(benchmark::State& state, int which) {
    runPanel(state, which, false);
}

void BM_PanelDrawn(benchmark::State& state, int which) {
    runPanel(state, which, true);
}

void BM_MainWindow(benchmark::State& state) {
    PanelHost host;
    for (auto _ : state) {
        platform::WindowRef window;
        host.Nib()->makeWindow(UI_Panel::kMainWindowName, window);
        window->dispose();
        platform::runUntilIdle();
    }
}

BENCHMARK(BM_MainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePPD, sample, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelStart, sample, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelDrawn, sample, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePPD, generated_1mb_99_shortcuts, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelStart, generated_1mb_99_shortcuts, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PanelDrawn, generated_1mb_99_shortcuts, 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::string message;
    if (platform::startToolkit(&message) != 0) {
        std::cerr << "bench_UI_PanelBench: " << message << " (run it under xvfb-run -a)\n";
        return 2;
    }
    TemporaryFolder folder("kzo-panel-bench");
    gFolder = folder.Path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
