// How long the print dialog's extension takes to start and to commit, beside the
// parse of the same PPD alone: on the sample printer and on a generated PPD of
// about 1 MB (GeneratedPPD.h).
//
//   BM_ParsePPD        the option model built from the PPD (KZOPPD, parse options 3)
//   BM_DialogStart     the module loaded (dlopen), the factory and interface, prologue,
//                      initialise in a shown host window, open, until the pane's first
//                      draw (everything torn down between rounds, untimed)
//   BM_CommittingSync  one committing sync of a started dialog: the PostScript data,
//                      the values and settings saved, the data file written
//
// Run it under a display: xvfb-run -a build/default/bench/bench_PDEDialogBench

#include "GeneratedPPD.h"

#include "PPDX/KZOPPD.h"
#include "pde/PDEIdentity.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"
#include "platform/printing/HostItems.h"
#include "platform/printing/PlugIn.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Ticket.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

const std::string kBundle = std::string(KZO_BINARY_DIR) + "/KZOPDE.plugin";
const std::string kSamplePPD = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";

std::string gFolder;

// The generated PPD of about 1 MB, with the sample's file name so that the
// printer list accepts it.
const std::string& generatedPPD() {
    static const std::string path = [] {
        std::string text = generated_ppd::generate(1 << 20).vendor;
        const std::string from = "*PCFileName: \"KZOBENCH.PPD\"";
        text.replace(text.find(from), from.size(), "*PCFileName: \"KZOCS900.PPD\"");
        const std::string file = gFolder + "/generated-1mb.ppd";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }();
    return path;
}

const std::string& ppdOf(int which) {
    return which == 0 ? kSamplePPD : generatedPPD();
}

// One dialog, started as pdehost starts it, and torn down when it goes.
class Dialog {
public:
    explicit Dialog(const std::string& ppd) {
        std::string error;
        if (platform::PlugIn::load(kBundle, mPlugIn, &error) != 0)
            throw std::runtime_error(error);
        const platform::Uuid type = *platform::Uuid::parse(platform::kPrinterDialogExtensionTypeID);
        mFactory = mPlugIn->createInstance(mPlugIn->factoriesForType(type).at(0), type);
        platform::PlugIn::queryInterface(
            mFactory, *platform::Uuid::parse(platform::kDialogExtensionInterfaceID), &mExtension);
        mTable = *static_cast<const platform::DialogExtensionTable**>(mExtension);
        mTable->retain(mExtension);
        uint32_t creator = 0;
        platform::StringRef kind;
        const platform::String* title = nullptr;
        float width = 0, height = 0;
        if (mTable->prologue(mExtension, &mContext, &creator, &kind, &title, &width, &height) != 0)
            throw std::runtime_error("prologue failed");

        platform::Window::create(platform::WindowClass::Document,
                                 platform::makeRect(100, 100, 565, 300), mWindow);
        mPane = platform::Control::createUserPane(*mWindow, platform::makeRect(20, 40, 525, 200));
        bool drawn = false;
        mPane->setDrawCallback(
            [&drawn](platform::Control&, platform::DrawingPort&) { drawn = true; });
        mSession.setCurrentPrinter(platform::Printer::create(
            platform::String::fromUtf8("Bench"), nullptr, platform::Url::fromPath(ppd)));
        platform::HostPrintSetup setup;
        setup.makeAndModel = "KZO Bench";
        setup.compiledPPD = ppd;
        platform::fillHostItems(mSession, "com.kzo.bench", setup, mSettings);
        mWindow->show();
        uint32_t flags = 0;
        if (mTable->initialize(mContext, &flags, nullptr, mPane.get(), &mSession) != 0)
            throw std::runtime_error("initialize failed for " + ppd);
        mTable->open(mContext);
        platform::RunLoop::runUntil([&drawn] { return drawn; }, std::chrono::seconds(10));
        mPane->setDrawCallback({});
    }

    ~Dialog() {
        mTable->close(mContext);
        mTable->terminate(mContext, 0);
        for (int holder = 0; holder < 2; ++holder) {
            void* held = mExtension;
            mTable->release(&held);
        }
        platform::PlugIn::release(mFactory);
        mWindow->dispose();
        platform::runUntilIdle();
        mPlugIn->unload();
    }

    int32_t Commit() {
        const int32_t status = mTable->sync(mContext, &mSession, 0);
        platform::StringRef path;
        if (mSettings->getString(kPDEPostscriptDataFileKey, path) == 0 && path)
            std::remove(path->utf8().c_str());
        return status;
    }

private:
    platform::PlugInRef mPlugIn;
    void* mFactory = nullptr;
    void* mExtension = nullptr;
    const platform::DialogExtensionTable* mTable = nullptr;
    platform::DialogExtensionContext mContext = nullptr;
    platform::WindowRef mWindow;
    platform::ControlRef mPane;
    platform::PrintSession mSession;
    platform::TicketRef mSettings =
        platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
};

void BM_ParsePPD(benchmark::State& state, int which) {
    const std::string& ppd = ppdOf(which);
    const platform::ArrayRef accepted =
        platform::Array::create({platform::String::fromUtf8("KZOCS900.PPD")});
    for (auto _ : state) {
        KZOPPD model(ppd, kParseEverything, accepted.get());
        benchmark::DoNotOptimize(model.GetControls());
    }
}

void BM_DialogStart(benchmark::State& state, int which) {
    const std::string& ppd = ppdOf(which);
    for (auto _ : state) {
        auto dialog = std::make_unique<Dialog>(ppd);
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}

void BM_CommittingSync(benchmark::State& state, int which) {
    Dialog dialog(ppdOf(which));
    for (auto _ : state) {
        if (dialog.Commit() != 0)
            state.SkipWithError("the committing sync failed");
    }
}

BENCHMARK_CAPTURE(BM_ParsePPD, sample, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DialogStart, sample, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommittingSync, sample, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePPD, generated_1mb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DialogStart, generated_1mb, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommittingSync, generated_1mb, 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::string message;
    if (platform::startToolkit(&message) != 0) {
        std::cerr << "bench_PDEDialogBench: " << message << " (run it under xvfb-run -a)\n";
        return 2;
    }
    char pattern[] = "/tmp/kzo-dialog-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 2;
    gFolder = pattern;
    // The dialog reads the user's printer address list below HOME.
    ::setenv("HOME", gFolder.c_str(), 1);
    ::unsetenv("KZOPDE_SETTINGS");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
    return 0;
}
