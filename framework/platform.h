// The little the framework needs from the operating system: how plugMain is
// exported and called, and how a message reaches the user.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define FF_TARGET_WINDOWS 1
#define FF_CALL __stdcall
#define FF_EXPORT
#else
#define FF_TARGET_WINDOWS 0
#define FF_CALL
#define FF_EXPORT __attribute__((visibility("default")))
#endif

// Hot loops that the compiler vectorises get AVX-512 and AVX2 builds beside
// the baseline one, chosen at load time where the platform's loader supports
// it. Integer arithmetic only, so every build gives the same bytes. Not in
// sanitizer builds: a program's clone resolvers run before the sanitizer's
// runtime has started. clang 14 tells of its sanitizers only through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FF_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FF_SANITIZED 1
#endif
#endif
#if defined(_WIN32) || !defined(__x86_64__) || defined(FF_SANITIZED)
#define FF_VECTOR_CLONES
#elif defined(__clang__)
// clang 14 picks an "arch=" clone by the processor's name, and no processor
// is named "x86-64-v4", so that clone would never run. A feature clone it
// picks by that one feature, and a processor with AVX-512 BW has all that
// such a clone may use (AVX-512 F, AVX2, FMA).
#define FF_VECTOR_CLONES __attribute__((target_clones("avx512bw", "avx2", "default")))
#else
#define FF_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu || defined(_M_IX86) || (defined(__i386__) && !defined(__x86_64__))
#define FF_TARGET_32BIT 1
#else
#define FF_TARGET_32BIT 0
#endif

namespace ff {

// Shows one of the framework's fixed error messages. On Windows this is the
// modal message box hosts expect; elsewhere one line on standard error, since
// a plug-in must never block a host's video thread.
void showMessage(const char* text, const char* caption);

}  // namespace ff
