// How long a printer's option model takes to build from its PPD, against the
// print system's own PPD reader on the same options.
//
// The benchmark writes, for each size (about 100 KB, 1 MB and 5 MB), a vendor PPD
// and its plain twin (the same options without the vendor's lines) and measures
// a KZOPPD built from the vendor file and libcups's ppdOpenFile, ppdMarkDefaults
// and ppdClose on the twin. After the run it prints each size's ratio and the
// growth from 1 MB to 5 MB: from the medians when run with repetitions, and
// also from the fastest repetitions, which a busy machine disturbs least.
//
// Repeating a build keeps a small model's memory in the caches from round to
// round, which a large one cannot be: the "cold" runs (1 MB and 5 MB) write
// over a buffer larger than the caches before each round, untimed, as when a
// print dialog opens a printer.
//
// The growth is a ratio between two benchmarks, so it is only as good as the
// conditions they share: repetitions run in random order across all the
// benchmarks (Google Benchmark's random interleaving, on unless the command
// line says otherwise), so a slow spell of a shared machine falls on every
// size alike rather than on whichever size happened to be running.

#include "GeneratedPPD.h"

#include "PPDX/KZOPPD.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace generated_ppd;

struct Files {
    std::string vendor;
    std::string plain;
    std::size_t vendorBytes = 0;
};

class Workspace {
public:
    Workspace() {
        char pattern[] = "/tmp/kzoppd-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot make a temporary folder");
        mDir = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    // The files of one size, written on first use.
    const Files& For(std::size_t bytes) {
        auto found = mFiles.find(bytes);
        if (found != mFiles.end())
            return found->second;
        GeneratedPair pair = generate(bytes);
        Files files;
        files.vendor = mDir + "/vendor-" + std::to_string(bytes) + ".ppd";
        files.plain = mDir + "/plain-" + std::to_string(bytes) + ".ppd";
        files.vendorBytes = pair.vendor.size();
        std::ofstream(files.vendor, std::ios::binary) << pair.vendor;
        std::ofstream(files.plain, std::ios::binary) << pair.plain;
        return mFiles.emplace(bytes, std::move(files)).first->second;
    }

private:
    std::string mDir;
    std::map<std::size_t, Files> mFiles;
};

Workspace& workspace() {
    static Workspace space;
    return space;
}

// Writes over more memory than the caches hold, so the next round starts cold.
void EvictCaches(benchmark::State& state) {
    static std::vector<char> junk(96 << 20);
    state.PauseTiming();
    for (std::size_t at = 0; at < junk.size(); at += 64)
        ++junk[at];
    benchmark::DoNotOptimize(junk.data());
    state.ResumeTiming();
}

void BM_KZOPPD(benchmark::State& state, bool cold) {
    const Files& files = workspace().For(static_cast<std::size_t>(state.range(0)));
    int32_t controls = 0;
    for (auto _ : state) {
        if (cold)
            EvictCaches(state);
        KZOPPD model(files.vendor, kParseEverything);
        controls = model.GetControls() ? model.GetControls()->ControlCount() : 0;
        benchmark::DoNotOptimize(controls);
    }
    state.counters["controls"] = static_cast<double>(controls);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.vendorBytes));
}

void BM_LibCups(benchmark::State& state, bool cold) {
    const Files& files = workspace().For(static_cast<std::size_t>(state.range(0)));
    int options = 0;
    for (auto _ : state) {
        if (cold)
            EvictCaches(state);
        ppd_file_t* ppd = ppdOpenFile(files.plain.c_str());
        if (!ppd) {
            state.SkipWithError("libcups cannot read the plain PPD");
            break;
        }
        ppdMarkDefaults(ppd);
        options = ppd->num_groups;
        ppdClose(ppd);
    }
    benchmark::DoNotOptimize(options);
}

constexpr int64_t kSizes[] = {100 * 1024, 1024 * 1024, 5 * 1024 * 1024};

double fastest(const std::vector<double>& times) {
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

// Keeps the real time of every run to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the size; without, the run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mMedians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                mMinima[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                mTimes[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Summarize() const {
        const std::map<std::string, double>& times = mMedians.empty() ? mTimes : mMedians;
        Summarize(mMedians.empty() ? "time" : "median", times, "");
        if (!mMinima.empty())
            Summarize("fastest repetition", mMinima, "");
        Summarize(mMedians.empty() ? "cold caches, time" : "cold caches, median", times, "Cold");
    }

private:
    // The summary of the runs named with suffix ("" or "Cold"); nothing when
    // none of them ran.
    static void Summarize(const char* basis, const std::map<std::string, double>& times,
                          const std::string& suffix) {
        const std::string ourName = "BM_KZOPPD" + suffix;
        const std::string theirName = "BM_LibCups" + suffix;
        bool headed = false;
        for (int64_t size : kSizes) {
            const double ours = Time(times, ourName, size);
            const double theirs = Time(times, theirName, size);
            if (ours <= 0 || theirs <= 0)
                continue;
            if (!headed)
                std::printf("\n%s:\n%-10s %14s %14s %8s\n", basis, "size", "KZOPPD", "libcups",
                            "ratio");
            headed = true;
            std::printf("%-10lld %11.2f ms %11.2f ms %8.3f\n", static_cast<long long>(size), ours,
                        theirs, ours / theirs);
        }
        const double oneMB = Time(times, ourName, kSizes[1]);
        const double fiveMB = Time(times, ourName, kSizes[2]);
        if (oneMB > 0 && fiveMB > 0)
            std::printf("KZOPPD growth 5 MB / 1 MB: %.2f\n", fiveMB / oneMB);
    }

    static double Time(const std::map<std::string, double>& times, const std::string& name,
                       int64_t size) {
        auto found = times.find(name + "/" + std::to_string(size));
        return found == times.end() ? 0 : found->second;
    }

    std::map<std::string, double> mTimes;
    std::map<std::string, double> mMedians;
    std::map<std::string, double> mMinima;
};

// The command line, with random interleaving turned on unless it names it;
// null-terminated as argv is.
std::vector<char*> withInterleaving(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    const bool named = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!named)
        args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    return args;
}

} // namespace

int main(int argc, char** argv) {
    auto add = [](benchmark::internal::Benchmark* bench, int64_t size) {
        bench->Arg(size)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
    };
    for (int64_t size : kSizes) {
        add(benchmark::RegisterBenchmark("BM_KZOPPD", BM_KZOPPD, false), size);
        add(benchmark::RegisterBenchmark("BM_LibCups", BM_LibCups, false), size);
    }
    // Evicting the caches costs far more than a 100 KB round, so the cold runs
    // leave that size out.
    for (int64_t size : {kSizes[1], kSizes[2]}) {
        add(benchmark::RegisterBenchmark("BM_KZOPPDCold", BM_KZOPPD, true), size);
        add(benchmark::RegisterBenchmark("BM_LibCupsCold", BM_LibCups, true), size);
    }
    std::vector<char*> args = withInterleaving(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summarize();
    benchmark::Shutdown();
    return 0;
}
