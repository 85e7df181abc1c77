#include <cstdint>

#include "ff_types.h"
#include "frame_list.h"
#include "platform.h"
#include "threads.h"

// The few Windows functions the framework calls, declared here rather than
// pulling in the whole SDK.
extern "C" {
__declspec(dllimport) int __stdcall MessageBoxA(void* owner, const char* text, const char* caption,
                                                unsigned type);
__declspec(dllimport) void __stdcall AcquireSRWLockExclusive(void** lock);
__declspec(dllimport) void __stdcall ReleaseSRWLockExclusive(void** lock);
__declspec(dllimport) int __stdcall SleepConditionVariableSRW(void** cv, void** lock, unsigned long ms,
                                                              unsigned long flags);
__declspec(dllimport) void __stdcall WakeAllConditionVariable(void** cv);
__declspec(dllimport) void* __stdcall CreateThread(void* security, size_t stackBytes,
                                                   unsigned long(__stdcall* start)(void*), void* arg,
                                                   unsigned long flags, unsigned long* threadId);
__declspec(dllimport) int __stdcall CloseHandle(void* handle);
__declspec(dllimport) unsigned long __stdcall WaitForSingleObject(void* handle, unsigned long ms);
__declspec(dllimport) unsigned long __stdcall GetCurrentThreadId();
__declspec(dllimport) int __stdcall GetModuleHandleExA(unsigned long flags, const char* nameOrAddress,
                                                       void** module);
__declspec(dllimport) int __stdcall FreeLibrary(void* module);
__declspec(dllimport) __attribute__((noreturn)) void __stdcall FreeLibraryAndExitThread(void* module,
                                                                                         unsigned long code);
}

namespace ff {

void showMessage(const char* text, const char* caption) {
    constexpr unsigned kOkButtonOnly = 0;
    MessageBoxA(nullptr, text, caption, kOkButtonOnly);
}

void Lock::lock() { AcquireSRWLockExclusive(&srw_); }
void Lock::unlock() { ReleaseSRWLockExclusive(&srw_); }

void Wakeup::wait(Lock& held) {
    constexpr unsigned long kForever = 0xFFFFFFFFu;
    SleepConditionVariableSRW(&cv_, &held.srw_, kForever, 0);
}
void Wakeup::wakeAll() { WakeAllConditionVariable(&cv_); }

namespace {

// A FreeFrame 1.0 host on Windows is a 32-bit process: the records' 32-bit
// layouts are asserted where they are declared.
static_assert(sizeof(void*) == 4, "the plug-ins are 32-bit Windows libraries");

// Set when the loader detaches this library because the process ends. A host
// library that destroys instances from its static destructors is detached
// after this one, since it started before: it loaded this one.
volatile bool gProcessDetaching = false;

unsigned long __stdcall threadStart(void* p) {
    // The record may be gone once `main` returns: what is needed after, first.
    const Thread& thread = *static_cast<Thread*>(p);
    void* const library = thread.library;
    thread.main(thread.arg);
    // Lets the library go and ends the thread in one call: no code of the
    // library runs once it may have been unmapped.
    FreeLibraryAndExitThread(library, 0);
}

}  // namespace

void* holdLibrary() {
    constexpr unsigned long kFromAddress = 0x4;  // the module holding an address, its count raised
    void* library = nullptr;
    return GetModuleHandleExA(kFromAddress, reinterpret_cast<const char*>(&holdLibrary), &library) ? library : nullptr;
}

void dropLibrary(void* library) {
    if (library) FreeLibrary(library);
}

bool startThread(Thread& thread, ThreadMain main, void* arg) {
    thread.main = main;
    thread.arg = arg;
    thread.library = holdLibrary();
    thread.handle = thread.library ? CreateThread(nullptr, 0, threadStart, &thread, 0, nullptr) : nullptr;
    if (!thread.handle) {
        dropLibrary(thread.library);
        return false;
    }
    return true;
}

namespace {

bool underLoaderLock() {
    // The loader's lock is the critical section the process environment
    // block points at (offset 0xA0 of the block, whose address a 32-bit
    // thread finds at fs:0x30); its owner field holds the owning thread's id.
    struct CriticalSection {
        void* debugInfo;
        long lockCount;
        long recursionCount;
        void* owningThread;
    };
    const unsigned char* peb;
    __asm__("movl %%fs:0x30, %0" : "=r"(peb));
    const CriticalSection* loaderLock = peb ? *reinterpret_cast<CriticalSection* const*>(peb + 0xA0) : nullptr;
    const void* self = reinterpret_cast<void*>(uintptr_t(GetCurrentThreadId()));
    return loaderLock && loaderLock->owningThread == self;
}

}  // namespace

void finishThread(Thread& thread) {
    constexpr unsigned long kForever = 0xFFFFFFFFu;
    if (!underLoaderLock()) WaitForSingleObject(thread.handle, kForever);
    CloseHandle(thread.handle);
}

bool processEnding() { return gProcessDetaching; }

}  // namespace ff

// The platform's library entry point. At process exit (reason 0, a non-null
// third argument) every other thread is already gone.
extern "C" int __stdcall DllMain(void*, unsigned long reason, void* reserved) {
    constexpr unsigned long kProcessDetach = 0;
    if (reason == kProcessDetach && reserved) ff::gProcessDetaching = true;
    return 1;
}
