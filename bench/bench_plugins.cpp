// Cost of every built plug-in at 1920 x 1080, codes 3 and 14, 4 and 3 bytes
// per pixel, each reported as a ratio to a plain memcpy of the same frame
// measured in the same run (the machines are shared and noisy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugin_loader.h"

namespace {

constexpr uint32_t kW = 1920, kH = 1080;

std::vector<std::unique_ptr<host::PluginLibrary>>& libraries() {
    static std::vector<std::unique_ptr<host::PluginLibrary>> libs;
    return libs;
}

void benchMemcpy(benchmark::State& state, uint32_t bpp) {
    const std::vector<uint8_t> src = host::testFrame(kW, kH, bpp);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
}

void benchPlugin(benchmark::State& state, const host::PluginLibrary* lib, uint32_t code, uint32_t bpp) {
    void* inst = lib->instantiate(kW, kH, bpp == 4 ? 2 : 1);
    const std::vector<uint8_t> input = host::testFrame(kW, kH, bpp);
    std::vector<uint8_t> frame = input, output(input.size());
    for (auto _ : state) {
        uint32_t r;
        if (code == 3) {
            r = lib->processFrame(inst, frame.data());
        } else {
            r = lib->processFrameCopy(inst, input.data(), output.data());
        }
        if (r != 0) state.SkipWithError("plug-in answered -1");
        benchmark::ClobberMemory();
    }
    lib->deInstantiate(inst);
}

// Collects the median of each benchmark and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nCost as a ratio to one memcpy of the same 1920x1080 frame (median of repetitions):\n");
        std::printf("%-18s %9s %9s %9s %9s\n", "plug-in", "3 @32bit", "14 @32bit", "3 @24bit", "14 @24bit");
        std::map<std::string, std::map<std::string, double>> table;
        for (const auto& [name, t] : medians_) {
            const auto slash = name.find('/');
            if (slash == std::string::npos) continue;
            table[name.substr(0, slash)][name.substr(slash + 1)] = t;
        }
        const double m4 = medians_["memcpy/32bit"], m3 = medians_["memcpy/24bit"];
        for (const auto& [plugin, cells] : table) {
            if (plugin == "memcpy") continue;
            auto ratio = [&](const char* key, double base) {
                auto it = cells.find(key);
                return it == cells.end() || base <= 0 ? 0.0 : it->second / base;
            };
            std::printf("%-18s %9.2f %9.2f %9.2f %9.2f\n", plugin.c_str(), ratio("code3_32bit", m4),
                        ratio("code14_32bit", m4), ratio("code3_24bit", m3), ratio("code14_24bit", m3));
        }
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string dir = NYM_PLUGIN_DIR;
    for (const auto& path : host::pluginPaths(dir)) {
        auto lib = std::make_unique<host::PluginLibrary>();
        if (lib->open(path)) libraries().push_back(std::move(lib));
    }
    auto reg = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    };
    reg("memcpy/32bit", [](benchmark::State& s) { benchMemcpy(s, 4); });
    reg("memcpy/24bit", [](benchmark::State& s) { benchMemcpy(s, 3); });
    for (const auto& lib : libraries()) {
        const host::PluginLibrary* l = lib.get();
        const std::string n = l->name();
        for (uint32_t bpp : {4u, 3u}) {
            const std::string depth = bpp == 4 ? "32bit" : "24bit";
            reg(n + "/code3_" + depth, [l, bpp](benchmark::State& s) { benchPlugin(s, l, 3, bpp); });
            reg(n + "/code14_" + depth, [l, bpp](benchmark::State& s) { benchPlugin(s, l, 14, bpp); });
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
