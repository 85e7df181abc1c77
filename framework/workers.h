// The library's worker threads: rows of a frame are spread over them in bands.
//
// The workers exist while the library has instances: the first instance
// starts them, the last one's destruction joins them, so nothing of the
// library runs once its instances are gone and a host may unload it. Between
// frames they sleep; after a job they spin only briefly for the next one.
// Bands are handed out one at a time, and the thread that posts a job works
// its own bands too: a frame never waits for workers busy with another
// instance's frame, only for bands already under way.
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
// workers are not running. Fixed while any instance lives.
uint32_t workerSlots();

// Runs band(b, slot) for every b in [0, bands), each once, and returns when
// all are done. `slot` (below workerSlots()) names the thread running the
// band: no two bands run at the same time with the same slot, so a slot may
// own a scratch buffer. With `spread` false, or without workers, every band
// runs on the calling thread, in order.
// Frames below this many bytes cost less than waking the workers does.
constexpr size_t kSpreadBytes = size_t(256) << 10;

using BandFn = void (*)(void* context, uint32_t band, uint32_t slot);
void runBands(uint32_t bands, bool spread, BandFn band, void* context);

template <class F>
void runBands(uint32_t bands, bool spread, F& band) {
    runBands(
        bands, spread, [](void* c, uint32_t b, uint32_t slot) { (*static_cast<F*>(c))(b, slot); }, &band);
}

}  // namespace ff
