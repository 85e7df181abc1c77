// What each plug-in costs a host, at 1920x1080, 32-bit and 24-bit, default
// parameters, against two anchors timed in the same run (the machines are
// shared and noisy, so only ratios from one run mean anything): a plain memcpy
// of the frame and a plain in-place single-thread pass mapping each colour
// byte through a 256-byte table, the simplest effect a host can run.
//
// Back to back: codes 3 and 14, one call after the other (code 3's input is
// refreshed outside the timing). Paced: one code 3 call every 1/30 s, the input
// refreshed before each call, as a host playing video: the median call time,
// and the process's CPU time per frame, which also counts what idle worker
// threads burn between calls.
//
// Every figure is taken with one thread and with the default threads. A
// library's workers take OMP_NUM_THREADS when its first instance is created and
// go when its last instance is destroyed, so the variable is set to 1 around
// the one-thread instance only, while no other instance of that library lives.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin_loader.h"

namespace {

// Every measurement uses a 1920x1080 frame and paces at 30 fps. Each back-to-back run makes two
// untimed warm-up calls and then seven timed ones, so its median is the fourth-fastest timed call.
constexpr uint32_t kW = 1920, kH = 1080;
constexpr int kFps = 30;
constexpr int kWarmCalls = 2, kTimedCalls = 7;
// NaN marks a figure that was not taken, as when paced runs are skipped or an instance is refused;
// median drops it and num prints it as a dash.
constexpr double kNaN = NAN;

// Monotonic clock, so call times and the total run time are unaffected by changes to the system
// clock; every figure is a difference of two readings.
double wallSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// User plus system time of every thread of the process, worker threads included.
double cpuSeconds() {
    rusage r;
    getrusage(RUSAGE_SELF, &r);
    // Seconds and microseconds are summed separately before scaling. For example, 1 s 600000 us of
    // user time plus 0 s 500000 us of system time gives 1 + 1.1 = 2.1 s.
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
}

// A relative sleep: clock_nanosleep writes the unslept remainder back into t, so a signal only
// shortens the next wait to what is left. For s = 2/30 the request is {0, 66666666}.
void sleepSeconds(double s) {
    timespec t{time_t(s), long((s - double(time_t(s))) * 1e9)};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) != 0) {
    }
}

// Taken by value, so removing NaNs and sorting leave the caller's vector untouched. It returns NaN
// when nothing is left. An even count averages the middle pair: {3,1,4,2} sorts to 1,2,3,4 and
// gives 2.5.
double median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (v.empty()) return kNaN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The frames of one pixel size: the pristine input (also code 14's input),
// the frame code 3 works on in place, and code 14's output (memcpy's too).
struct Frames {
    uint32_t bpp;
    size_t bytes;
    std::vector<uint8_t> input, frame, output;

    // bytes is set in the body because it is declared before input, and would otherwise be
    // initialised before input exists; it takes whatever size testFrame returns.
    explicit Frames(uint32_t bytesPerPixel)
        : bpp(bytesPerPixel),
          input(host::testFrame(kW, kH, bytesPerPixel)),
          frame(input),
          output(input.size(), 0) {
        bytes = input.size();
    }
    // Restores the in-place frame from the pristine input, so each code 3 call or table pass
    // starts from the same pixels rather than from its own previous output.
    void refresh() { std::memcpy(frame.data(), input.data(), bytes); }
};

// Filled once in main before any timing.
uint8_t gTable[256];

// The table anchor: written the plain way, one thread, alpha left alone.
__attribute__((noinline)) void tablePass(uint8_t* f, size_t bytes, uint32_t bpp) {
    // With 4-byte pixels only bytes 0 to 2 of each pixel are mapped; byte 3 keeps its value.
    if (bpp == 4) {
        for (size_t i = 0; i < bytes; i += 4) {
            f[i] = gTable[f[i]];
            f[i + 1] = gTable[f[i + 1]];
            f[i + 2] = gTable[f[i + 2]];
        }
    } else {
        // With 3-byte pixels every byte is a colour byte, so the pass is a flat loop.
        for (size_t i = 0; i < bytes; ++i) f[i] = gTable[f[i]];
    }
}

// One frame's work; false when the plug-in answered -1.
using Work = std::function<bool()>;

// ms is the median of the timed calls only; ok turns false for good once any call answers false.
struct BackToBack {
    double ms = kNaN;
    double cores = kNaN;  // process CPU time over wall time for the whole run
    bool ok = true;
};

// The refresh happens before the a..b interval, so it is never part of a call time. Warm calls are
// left out of t but are inside the c0..w0 span, as are the refreshes, so cores covers the whole
// loop.
BackToBack backToBack(const Work& work, Frames& fr, bool refresh) {
    std::vector<double> t;
    BackToBack r;
    const double c0 = cpuSeconds(), w0 = wallSeconds();
    for (int i = 0; i < kWarmCalls + kTimedCalls; ++i) {
        if (refresh) fr.refresh();
        const double a = wallSeconds();
        // work() runs before &&, so every call is still made after a failure.
        r.ok = work() && r.ok;
        const double b = wallSeconds();
        if (i >= kWarmCalls) t.push_back((b - a) * 1e3);
    }
    // For example, 0.9 s of process CPU over 0.3 s of wall time gives 3.0: about three threads
    // busy on average, workers included.
    r.cores = (cpuSeconds() - c0) / (wallSeconds() - w0);
    r.ms = median(t);
    return r;
}

struct Paced {
    double callMs = kNaN;
    double cpuMsPerFrame = kNaN;
    bool ok = true;
};

// One call every 1/kFps s on a fixed schedule. The CPU clock is read on the
// tick after the last call, so the burn between calls is all counted.
Paced paced(const Work& work, Frames& fr, int frames) {
    // An untimed call made before the schedule; its result still feeds ok, but it is outside t and
    // before c0.
    Paced r;
    fr.refresh();
    r.ok = work();
    // Let what the previous measurement left running settle first.
    sleepSeconds(2.0 / kFps);
    // 33333333 ns at 30 fps. Deadlines are absolute, counted from the tick read below, so a long
    // call does not push later frames back. If a call takes 10 ms, the next call still starts one
    // period after the previous deadline.
    const long periodNs = 1000000000L / kFps;
    timespec tick;
    clock_gettime(CLOCK_MONOTONIC, &tick);
    std::vector<double> t;
    const double c0 = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        fr.refresh();
        const double a = wallSeconds();
        r.ok = work() && r.ok;
        const double b = wallSeconds();
        t.push_back((b - a) * 1e3);
        tick.tv_nsec += periodNs;
        // Carries whole seconds so that tv_nsec stays below 1e9, as clock_nanosleep requires of an
        // absolute time.
        if (tick.tv_nsec >= 1000000000L) {
            tick.tv_nsec -= 1000000000L;
            ++tick.tv_sec;
        }
        // A sleep interrupted by a signal is retried with the same deadline. If the call overran
        // its period, the deadline has passed, the sleep returns at once, and the next call
        // follows immediately.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &tick, nullptr) != 0) {
        }
    }
    // Read after the last sleep, so the final period's idle-worker burn counts too. For example,
    // 0.3 s of CPU over 15 frames gives 20 ms per frame.
    r.cpuMsPerFrame = (cpuSeconds() - c0) / frames * 1e3;
    r.callMs = median(t);
    return r;
}

// OMP_NUM_THREADS as the user left it, and the one-thread setting.
class ThreadSetting {
public:
    // Constructed in main before any setting is changed, so restore puts back the user's value, or
    // removes the variable when the user had none.
    ThreadSetting() {
        const char* v = std::getenv("OMP_NUM_THREADS");
        had_ = v != nullptr;
        if (had_) value_ = v;
    }
    // The third argument 1 overwrites a value already set.
    void oneThread() const { setenv("OMP_NUM_THREADS", "1", 1); }
    void restore() const {
        if (had_)
            setenv("OMP_NUM_THREADS", value_.c_str(), 1);
        else
            unsetenv("OMP_NUM_THREADS");
    }
    std::string describe() const {
        // With the variable unset, the online core count is reported instead of a thread count.
        return had_ ? "OMP_NUM_THREADS=" + value_
                    : "OMP_NUM_THREADS unset, " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
    }

private:
    bool had_ = false;
    std::string value_;
};

// One plug-in at one thread setting, one repetition.
struct Sample {
    BackToBack code3, code14;
    Paced pace;
};

// One plug-in at one pixel size: every repetition, with the anchors timed
// beside it, so each ratio is taken within a repetition.
struct Row {
    // lib is not owned; it points into main's libs, which outlive every row. table, copy and
    // tablePaced gain one entry per repetition, so index r lines up with one[r] and many[r].
    // failure keeps only the latest message.
    const host::PluginLibrary* lib;
    std::string name;
    uint32_t bpp;
    std::vector<double> table, copy, tablePaced;
    std::vector<Sample> one, many;
    std::string failure;
};

enum Mode { kOne, kMany };

// OMP_NUM_THREADS=1 is set before instantiate, so a library whose workers start with this instance
// reads it. It is restored after deInstantiate, and also when the instance is refused.
void measure(Row& row, Frames& fr, Mode mode, const ThreadSetting& threads, int frames) {
    if (mode == kOne) threads.oneThread();
    Sample s;
    void* inst = row.lib->instantiate(kW, kH, fr.bpp == 4 ? 2 : 1);
    // A refused instance still pushes its all-NaN Sample, so repetition indices stay aligned with
    // the anchors.
    if (!inst) {
        row.failure = "instantiate refused";
    } else {
        // Both lambdas hold inst and row by reference and are only called before deInstantiate.
        const Work code3 = [&] { return row.lib->processFrame(inst, fr.frame.data()) == 0; };
        const Work code14 = [&] {
            return row.lib->processFrameCopy(inst, fr.input.data(), fr.output.data()) == 0;
        };
        // Code 3 works in place, so the frame is refreshed before each call. Code 14 reads the
        // pristine input and writes output, so no refresh is needed.
        s.code3 = backToBack(code3, fr, true);
        s.code14 = backToBack(code14, fr, false);
        // With frames at 0, pace keeps its NaN figures and ok stays true, so it never marks a
        // failure.
        if (frames > 0) s.pace = paced(code3, fr, frames);
        if (!s.code3.ok || !s.code14.ok || !s.pace.ok) row.failure = "a frame call answered -1";
        row.lib->deInstantiate(inst);
    }
    threads.restore();
    (mode == kOne ? row.one : row.many).push_back(s);
}

template <typename F>
double medianOver(const Row& row, F f) {
    std::vector<double> v;
    for (size_t r = 0; r < row.one.size() && r < row.many.size(); ++r) v.push_back(f(r));
    return median(v);
}

double tableGoal(const std::string& name) {
    // Per-name limits for the b2b1 goal: a plug-in's one-thread time over the table pass. Names
    // not listed get 1.5.
    if (name == "NymAreaShader1") return 4.0;
    if (name == "NymChanOrder1" || name == "NymChanShift1" || name == "NymTintSwap2") return 2.0;
    return 1.5;
}
double memcpyGoal(const std::string& name) { return name == "NymAreaShader1" ? 2.0 : 1.0; }
// The call goal asks default threads to at least halve the paced call. The CPU goal allows at most
// 30% more CPU per frame than one thread.
constexpr double kCallGoal = 0.5, kCpuGoal = 1.3;
// A one-thread run whose process used more than this many cores was not one thread.
constexpr double kOneThreadCores = 1.5;

// Tries decimals from the given count down to 0 and keeps the first that fits. For example,
// 12345.678 at width 7 with 2 decimals: "12345.68" is 8 characters, "12345.7" fits. Width 0 means
// no padding and keeps the given decimals.
std::string num(double v, int width, int decimals) {
    char b[32];
    if (std::isnan(v))
        std::snprintf(b, sizeof b, "%*s", width, "-");
    else  // fewer decimals rather than a wider column
        for (int d = decimals; d >= 0; --d)
            if (std::snprintf(b, sizeof b, "%*.*f", width, d, v) <= width || width == 0) break;
    return b;
}

struct Options {
    // Defaults: both pixel sizes with 32-bit first, 15 paced frames, 3 repetitions, and the
    // build's plug-in folder.
    std::vector<std::string> filters;
    std::vector<uint32_t> bpps{4, 3};
    int frames = 15;
    int reps = 3;
    std::string dir = NYM_PLUGIN_DIR;
    bool detail = false;
};

void usage(const char* argv0) {
    std::printf(
        "usage: %s [--filter NAME[,NAME...]] [--depth 32|24] [--frames N] [--reps N] [--dir DIR] [--detail]\n"
        "  --filter  only plug-ins whose name contains one of these (any case)\n"
        "  --depth   one pixel size only (default both)\n"
        "  --frames  paced frames per measurement, at %d fps (default 15; 0 skips the paced runs)\n"
        "  --reps    repetitions of the whole sweep; figures are medians over them (default 3)\n"
        "  --dir     folder of plug-in libraries (default the build's)\n"
        "  --detail  also every figure in ms and against both anchors\n"
        "A full run takes about 3 minutes on a quiet machine; '--filter ChanOrder --depth 32 --frames 10 --reps 1' a few seconds.\n",
        argv0, kFps);
}

// Any unknown argument, or an option that takes a value but comes last, makes this return false;
// main then prints usage and exits with 2.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--detail") {
            o.detail = true;
        } else if (a == "--filter" && hasValue) {
            std::string list = argv[++i];
            // p runs up to list.size() inclusive so the last piece is read, and empty pieces are
            // skipped: "a,,b," yields "a" and "b".
            for (size_t p = 0; p <= list.size();) {
                const size_t q = std::min(list.find(',', p), list.size());
                if (q > p) o.filters.push_back(list.substr(p, q - p));
                p = q + 1;
            }
        } else if (a == "--depth" && hasValue) {
            const std::string d = argv[++i];
            if (d == "32")
                o.bpps = {4};
            else if (d == "24")
                o.bpps = {3};
            else
                return false;
        } else if (a == "--frames" && hasValue) {
            // atoi gives 0 for a non-number, so "--frames x" skips the paced runs; only a negative
            // count is rejected.
            o.frames = std::atoi(argv[++i]);
            if (o.frames < 0) return false;
        } else if (a == "--reps" && hasValue) {
            // A non-number also reads as 0 here, which the reps < 1 check rejects.
            o.reps = std::atoi(argv[++i]);
            if (o.reps < 1) return false;
        } else if (a == "--dir" && hasValue) {
            o.dir = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A case-insensitive substring match: "chanorder" selects any name containing ChanOrder in any
// case.
bool wanted(const Options& o, const std::string& name) {
    if (o.filters.empty()) return true;
    for (const std::string& f : o.filters)
        if (lower(name).find(lower(f)) != std::string::npos) return true;
    return false;
}

// Each cell is a median over the repetitions that have both a sample for that mode and a table
// anchor. Ratios are formed per repetition before the median is taken.
void printDetail(const std::vector<Row>& rows) {
    std::printf("\nEvery figure (medians; ratios per repetition against the anchors timed beside it):\n");
    std::printf("%-16s %3s %4s | %7s %6s %6s | %7s %6s %6s | %5s | %7s %6s %7s\n", "plug-in", "bpp", "thr",
                "c3 ms", "/table", "/mcpy", "c14 ms", "/table", "/mcpy", "cores", "pace ms", "/table", "cpu ms");
    for (const Row& row : rows) {
        for (Mode mode : {kOne, kMany}) {
            const std::vector<Sample>& s = mode == kOne ? row.one : row.many;
            auto over = [&](auto f) {
                std::vector<double> v;
                for (size_t r = 0; r < s.size() && r < row.table.size(); ++r) v.push_back(f(r));
                return median(v);
            };
            std::printf(
                "%-16s %3u %4s | %s %s %s | %s %s %s | %s | %s %s %s\n", row.name.c_str(), row.bpp * 8,
                mode == kOne ? "1" : "dflt", num(over([&](size_t r) { return s[r].code3.ms; }), 7, 2).c_str(),
                num(over([&](size_t r) { return s[r].code3.ms / row.table[r]; }), 6, 2).c_str(),
                num(over([&](size_t r) { return s[r].code3.ms / row.copy[r]; }), 6, 2).c_str(),
                num(over([&](size_t r) { return s[r].code14.ms; }), 7, 2).c_str(),
                num(over([&](size_t r) { return s[r].code14.ms / row.table[r]; }), 6, 2).c_str(),
                num(over([&](size_t r) { return s[r].code14.ms / row.copy[r]; }), 6, 2).c_str(),
                num(over([&](size_t r) { return s[r].code3.cores; }), 5, 1).c_str(),
                num(over([&](size_t r) { return s[r].pace.callMs; }), 7, 2).c_str(),
                num(over([&](size_t r) { return s[r].pace.callMs / row.tablePaced[r]; }), 6, 2).c_str(),
                num(over([&](size_t r) { return s[r].pace.cpuMsPerFrame; }), 7, 2).c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    // --help and -h are looked for before parsing, so they work anywhere on the command line, even
    // among arguments parse would reject.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(argv[0]);
            return 0;
        }
    }
    if (!parse(argc, argv, opt)) {
        usage(argv[0]);
        return 2;
    }
    // 255 - i/2 maps 0 and 1 to 255, and 254 and 255 to 128, so every byte lands in 128..255.
    for (int i = 0; i < 256; ++i) gTable[i] = uint8_t(255 - i / 2);
    // Read before any library is opened or any setting changed.
    const ThreadSetting threads;
    const double start = wallSeconds();

    // Every library is opened before any thread setting changes, as a host
    // loads its plug-ins before it plays anything.
    std::vector<std::unique_ptr<host::PluginLibrary>> libs;
    // Libraries that fail to open are reported and skipped. The filter is applied after opening
    // because the name comes from the open library.
    for (const std::string& path : host::pluginPaths(opt.dir)) {
        auto lib = std::make_unique<host::PluginLibrary>();
        if (!lib->open(path)) {
            std::fprintf(stderr, "skipped %s: %s\n", path.c_str(), lib->error().c_str());
            continue;
        }
        if (wanted(opt, lib->name())) libs.push_back(std::move(lib));
    }
    if (libs.empty()) {
        std::fprintf(stderr, "no plug-in in %s matches\n", opt.dir.c_str());
        return 1;
    }

    std::vector<std::unique_ptr<Frames>> frames;
    // One Frames per pixel size, shared by every plug-in, in the order of opt.bpps.
    for (uint32_t bpp : opt.bpps) frames.push_back(std::make_unique<Frames>(bpp));
    std::vector<Row> rows;
    // Rows are ordered by plug-in, then pixel size, so row i uses frames[i % frames.size()].
    for (const auto& lib : libs)
        for (const auto& fr : frames) rows.push_back(Row{lib.get(), lib->name(), fr->bpp, {}, {}, {}, {}, {}, {}});

    // Progress goes to stderr only when stderr is a terminal, so redirected output carries no
    // carriage-return lines.
    const bool tty = isatty(2);
    std::vector<std::vector<double>> anchorPacedCall(frames.size()), anchorPacedCpu(frames.size());
    std::vector<std::vector<double>> anchorTableAll(frames.size()), anchorCopyAll(frames.size());
    // Each repetition first times the paced table anchor once per pixel size. Then, for each row,
    // it times that row's back-to-back anchors just before the row's own samples.
    for (int rep = 0; rep < opt.reps; ++rep) {
        for (size_t f = 0; f < frames.size(); ++f) {
            Frames& fr = *frames[f];
            // The comma operator makes the lambda return true, since a table pass cannot fail.
            const Work table = [&] { return tablePass(fr.frame.data(), fr.bytes, fr.bpp), true; };
            const Paced p = opt.frames > 0 ? paced(table, fr, opt.frames) : Paced{};
            anchorPacedCall[f].push_back(p.callMs);
            anchorPacedCpu[f].push_back(p.cpuMsPerFrame);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            Row& row = rows[i];
            const size_t f = i % frames.size();
            Frames& fr = *frames[f];
            if (tty)
                std::fprintf(stderr, "\r%d/%d %-16s %u-bit ", rep + 1, opt.reps, row.name.c_str(), fr.bpp * 8);
            const Work table = [&] { return tablePass(fr.frame.data(), fr.bytes, fr.bpp), true; };
            const Work copy = [&] { return std::memcpy(fr.output.data(), fr.frame.data(), fr.bytes), true; };
            // Both anchors are taken right before this row's samples, so each per-repetition ratio
            // compares runs made close together under similar machine noise.
            row.table.push_back(backToBack(table, fr, true).ms);
            row.copy.push_back(backToBack(copy, fr, true).ms);
            // The paced anchor is shared by every row of this pixel size within the repetition.
            row.tablePaced.push_back(anchorPacedCall[f].back());
            anchorTableAll[f].push_back(row.table.back());
            anchorCopyAll[f].push_back(row.copy.back());
            // Which setting goes first alternates, so neither always follows the other.
            for (Mode mode : rep % 2 ? std::vector<Mode>{kMany, kOne} : std::vector<Mode>{kOne, kMany})
                measure(row, fr, mode, threads, opt.frames);
        }
    }
    // Fifty spaces overwrite the progress line, and the final carriage return leaves the cursor at
    // its start.
    if (tty) std::fprintf(stderr, "\r%50s\r", "");

    // The values stay NaN if getloadavg fills fewer than three of them.
    double load[3] = {kNaN, kNaN, kNaN};
    getloadavg(load, 3);
    std::printf("Plug-ins at %ux%u, default parameters; medians of %d repetitions; paced: %d frames at %d fps.\n",
                kW, kH, opt.reps, opt.frames, kFps);
    std::printf("Default threads: %s; one thread: OMP_NUM_THREADS=1 while the instance lives.\n",
                threads.describe().c_str());
    std::printf("Machine load average (1 and 15 min) at the end: %.1f, %.1f on %ld cores.\n\n", load[0], load[2],
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("Anchors, one thread  table pass  memcpy  paced table pass: call  cpu/frame\n");
    for (size_t f = 0; f < frames.size(); ++f)
        std::printf("  %u-bit            %7s ms %4s ms  %19s ms %7s ms\n", frames[f]->bpp * 8,
                    num(median(anchorTableAll[f]), 0, 2).c_str(), num(median(anchorCopyAll[f]), 0, 2).c_str(),
                    num(median(anchorPacedCall[f]), 0, 2).c_str(), num(median(anchorPacedCpu[f]), 0, 2).c_str());
    std::printf("\n");

    std::printf("%-20s | %-13s | %-13s | %-27s | %-20s |\n", "", "b2b 1T/table", "b2b dflt/mcpy",
                "paced call ms", "paced cpu ms/frame");
    std::printf("%-16s %3s | %6s %6s | %6s %6s | %6s %6s %6s %6s | %6s %6s %6s | %s\n", "plug-in", "bpp", "code3",
                "code14", "code3", "code14", "1T", "dflt", "d/1T", "1T/tbl", "1T", "dflt", "d/1T", "goals missed");
    // One counter per goal, in the order b2b1, b2bN, call, cpu. checked counts only figures that
    // are not NaN.
    int missed[4] = {0, 0, 0, 0}, checked[4] = {0, 0, 0, 0};
    std::vector<std::string> notOneThread;
    for (const Row& row : rows) {
        // one and many pass a mode's sample with its repetition index; both passes the two samples
        // of the same repetition.
        auto one = [&](auto f) { return medianOver(row, [&](size_t r) { return f(row.one[r], r); }); };
        auto many = [&](auto f) { return medianOver(row, [&](size_t r) { return f(row.many[r], r); }); };
        auto both = [&](auto f) { return medianOver(row, [&](size_t r) { return f(row.one[r], row.many[r]); }); };
        const double c3Table = one([&](const Sample& s, size_t r) { return s.code3.ms / row.table[r]; });
        const double c14Table = one([&](const Sample& s, size_t r) { return s.code14.ms / row.table[r]; });
        const double c3Copy = many([&](const Sample& s, size_t r) { return s.code3.ms / row.copy[r]; });
        const double c14Copy = many([&](const Sample& s, size_t r) { return s.code14.ms / row.copy[r]; });
        const double call1 = one([](const Sample& s, size_t) { return s.pace.callMs; });
        const double callN = many([](const Sample& s, size_t) { return s.pace.callMs; });
        // The median of per-repetition ratios, not the ratio of the two medians.
        const double callRatio = both([](const Sample& o, const Sample& m) { return m.pace.callMs / o.pace.callMs; });
        const double call1Table = one([&](const Sample& s, size_t r) { return s.pace.callMs / row.tablePaced[r]; });
        const double cpu1 = one([](const Sample& s, size_t) { return s.pace.cpuMsPerFrame; });
        const double cpuN = many([](const Sample& s, size_t) { return s.pace.cpuMsPerFrame; });
        const double cpuRatio =
            both([](const Sample& o, const Sample& m) { return m.pace.cpuMsPerFrame / o.pace.cpuMsPerFrame; });
        // The busier of the two one-thread back-to-back runs decides whether the run really stayed
        // on one thread.
        const double cores1 = one([](const Sample& s, size_t) { return std::max(s.code3.cores, s.code14.cores); });

        std::string check;
        auto goal = [&](int g, double v, double limit, const char* label) {
            if (std::isnan(v)) return;
            ++checked[g];
            if (v > limit) {
                ++missed[g];
                check += std::string(check.empty() ? "" : " ") + label;
            }
        };
        // Each goal is judged on the worse of codes 3 and 14.
        goal(0, std::max(c3Table, c14Table), tableGoal(row.name), "b2b1");
        goal(1, std::max(c3Copy, c14Copy), memcpyGoal(row.name), "b2bN");
        goal(2, callRatio, kCallGoal, "call");
        goal(3, cpuRatio, kCpuGoal, "cpu");
        if (check.empty()) check = "none";
        // A NaN cores1 compares false here, so a refused instance is never flagged as running on
        // more than one thread.
        if (cores1 > kOneThreadCores) {
            check += " (1T on " + num(cores1, 0, 1) + " cores)";
            // A plug-in has one row per pixel size, so its name is added only once.
            if (std::find(notOneThread.begin(), notOneThread.end(), row.name) == notOneThread.end())
                notOneThread.push_back(row.name);
        }
        if (!row.failure.empty()) check += " FAILED: " + row.failure;
        std::printf("%-16s %3u | %s %s | %s %s | %s %s %s %s | %s %s %s | %s\n", row.name.c_str(), row.bpp * 8,
                    num(c3Table, 6, 2).c_str(), num(c14Table, 6, 2).c_str(), num(c3Copy, 6, 2).c_str(),
                    num(c14Copy, 6, 2).c_str(), num(call1, 6, 2).c_str(), num(callN, 6, 2).c_str(),
                    num(callRatio, 6, 2).c_str(), num(call1Table, 6, 2).c_str(), num(cpu1, 6, 2).c_str(),
                    num(cpuN, 6, 2).c_str(), num(cpuRatio, 6, 2).c_str(), check.c_str());
    }
    std::printf(
        "\nb2b: back to back; 1T: one thread; dflt: default threads; d/1T: default threads over one thread; ratios\n"
        "are medians of per-repetition ratios. Goals, each on the worse of codes 3 and 14:\n"
        "  b2b1  one thread <= 1.5x table pass (2x NymChanOrder1, NymChanShift1, NymTintSwap2; 4x NymAreaShader1)"
        "  missed %d of %d\n"
        "  b2bN  default threads <= 1.0x memcpy (2x NymAreaShader1)"
        "                                           missed %d of %d\n"
        "  call  paced, default-thread call <= 0.5x one-thread call"
        "                                           missed %d of %d\n"
        "  cpu   paced, default-thread CPU per frame <= 1.3x one-thread"
        "                                       missed %d of %d\n",
        missed[0], checked[0], missed[1], checked[1], missed[2], checked[2], missed[3], checked[3]);
    // The count is against libs.size(), the plug-ins measured, not the rows.
    if (!notOneThread.empty())
        std::printf(
            "\nNot one thread: %zu of %zu plug-ins ran their one-thread figures on more than %.1f cores (process CPU\n"
            "over wall time). Their libraries did not take OMP_NUM_THREADS=1 at instance creation (a library's worker\n"
            "pool reads it only when its first instance starts the workers), so their 1T columns and every ratio to\n"
            "them are not one-thread.\n",
            notOneThread.size(), libs.size(), kOneThreadCores);
    if (opt.detail) printDetail(rows);
    // Wall time since just after argument parsing, library opening included.
    std::printf("\nRun took %.0f s.\n", wallSeconds() - start);
    return 0;
}
