// What Windows hosts do to a plug-in DLL around its worker threads, beyond
// creating and destroying instances: unload the DLL while an instance still
// lives, and host it from a DLL of their own that destroys its instance from
// its static destructor, under the loader lock, when it is unloaded or the
// process ends. Each case runs in a child process (host_life_child.cpp) with
// a time limit, so a crash or a hang shows as a failure of this test.
#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "plugin_test.h"

namespace {

// A child process, started with the environment this process has now.
class Child {
public:
    explicit Child(std::string commandLine) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            process_ = pi.hProcess;
        }
    }
    ~Child() {
        if (process_) {
            TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // How the child ended: empty when it exited with 0 by `deadline` (a
    // GetTickCount64 time). A child still running then is ended.
    std::string end(ULONGLONG deadline) {
        if (!process_) return "could not be started";
        const ULONGLONG now = GetTickCount64();
        const DWORD wait = deadline > now ? DWORD(deadline - now) : 0;
        if (WaitForSingleObject(process_, wait) == WAIT_TIMEOUT) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, 5000);
            return "still running at the time limit (terminated)";
        }
        DWORD code = 1;
        GetExitCodeProcess(process_, &code);
        // host_life_child.cpp's exit codes.
        switch (code) {
            case 0: return "";
            case 3: return "crashed";
            case 4: return "could not load a library";
            case 5: return "had its instance refused";
            case 6: return "had a frame refused";
            case 7: return "found the plug-in library unloaded";
            case 8: return "could not start the host DLL";
            case 9: return "found the host DLL still loaded after FreeLibrary";
            default: return "exited with " + std::to_string(code);
        }
    }

private:
    HANDLE process_ = nullptr;
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Runs `host_life_child ARGS...` for every plug-in at once, with the thread
// count `threadsOf(n)` for the n-th, and expects every one to exit with 0
// within the time limit.
template <class Args, class Threads>
void expectEveryChildEndsWell(Args argsOf, Threads threadsOf) {
    const std::vector<std::string> names = nymtest::allPluginNames();
    ASSERT_EQ(names.size(), 22u);
    std::vector<std::unique_ptr<Child>> children;
    for (size_t n = 0; n < names.size(); ++n) {
        nymtest::ThreadCount threads(threadsOf(n));
        children.push_back(std::make_unique<Child>(quoted(NYM_HOST_LIFE_CHILD) + " " +
                                                   argsOf(nymtest::pluginPath(names[n]))));
    }
    // Wine starts 22 processes at once in a few seconds; each then needs well under one.
    const ULONGLONG deadline = GetTickCount64() + 20000;
    int failed = 0;
    for (size_t n = 0; n < names.size(); ++n) {
        const std::string end = children[n]->end(deadline);
        if (!end.empty()) {
            ++failed;
            ADD_FAILURE() << names[n] << " (OMP_NUM_THREADS=" << threadsOf(n) << "): the child " << end;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << names.size() << " plug-ins";
}

// The thread counts the host DLL cases go through, one per plug-in in turn.
int someThreadCount(size_t n) {
    static const int kCounts[] = {2, 3, 4, 8};
    return kCounts[n % 4];
}

// A host runs threaded frames, then unloads the DLL without destroying its
// instance. The DLL cannot stop workers it still needs, so it must keep
// itself loaded: nothing may crash, now or later.
TEST(HostLife, UnloadWithALiveInstanceKeepsTheLibraryLoaded) {
    expectEveryChildEndsWell([](const std::string& plugin) { return "unload " + quoted(plugin); },
                             [](size_t) { return 4; });
}

// The host DLL is unloaded while it holds an instance: destroying the
// instance under the loader lock must return, with any thread count.
TEST(HostDll, UnloadedWhileItHoldsAnInstance) {
    expectEveryChildEndsWell(
        [](const std::string& plugin) { return "dll-free " + quoted(NYM_HOST_DLL) + " " + quoted(plugin); },
        someThreadCount);
}

// The process ends while the host DLL holds an instance: it must end, and
// with its own exit code.
TEST(HostDll, ProcessEndsWhileItHoldsAnInstance) {
    expectEveryChildEndsWell(
        [](const std::string& plugin) { return "dll-exit " + quoted(NYM_HOST_DLL) + " " + quoted(plugin); },
        someThreadCount);
}

}  // namespace

#endif  // _WIN32
