// The library's worker threads: rows of a frame are spread over them in bands.
//
// The workers exist while the library has instances: the first instance
// starts them, and the last one's destruction lets them go, so a host may
// unload the library once its instances are gone. They keep the library
// mapped while they exist, so a host that unloads it with instances still
// alive leaks it rather than crashing. Between frames they sleep; after a
// job they spin only briefly for the next one. Bands are handed out one at
// a time, and the thread that posts a job works its own bands too: a frame
// never waits for workers busy with another instance's frame, only for bands
// already under way. A forked child runs its frames on their callers until
// its inherited instances are gone (see workers.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace ff {

// Called once per instance created and destroyed. The thread count is read
// when the workers start: OMP_NUM_THREADS when it is set (hosts and users
// already set it for such libraries), else the machine's cores.
void retainWorkers();
void releaseWorkers();

// How many threads may run bands at once, the caller included: 1 when the
// workers are not running. It never grows while any instance lives (in a
// forked child it falls to 1), so buffers sized by it stay large enough.
uint32_t workerSlots();

// Frames below this many bytes cost less than waking the workers does.
constexpr size_t kSpreadBytes = size_t(256) << 10;

// Runs band(b, slot) for every b in [0, bands), each once, and returns when
// all are done. `slot` (below workerSlots()) names the thread running the
// band: within one call no two bands run at the same time with the same
// slot, so a slot may own a scratch buffer of the caller's. Calls from two
// host threads at once both run bands as the caller's slot (the last one),
// which is safe because that scratch belongs to the instance, and a host
// never runs one instance on two threads at once. With `spread` false, or
// without workers, every band runs on the calling thread, in order.
using BandFn = void (*)(void* context, uint32_t band, uint32_t slot);
void runBands(uint32_t bands, bool spread, BandFn band, void* context);

template <class F>
void runBands(uint32_t bands, bool spread, F& band) {
    runBands(
        bands, spread, [](void* c, uint32_t b, uint32_t slot) { (*static_cast<F*>(c))(b, slot); }, &band);
}

}  // namespace ff
