#include <benchmark/benchmark.h>

#include "recorder/bench/BenchSupport.h"

namespace recorder {

// One tick in which the waypoint key was pressed, on a flight whose log
// already holds 10000 lines: two sampling exchanges, the registration's
// exchange and the whole log rewritten.
static void TickWithRegistration(benchmark::State& state) {
    BenchRecorder bench(10000);
    bench.recorder.LConnettiClick();
    int sinceResume = 0;
    for (auto _ : state) {
        // Keep the log near 10000 lines however many iterations run.
        if (++sinceResume == 100) {
            state.PauseTiming();
            bench.recorder.LChiudiClick();
            common::SaveLines(bench.recorder.LogPath(), bench.log);
            bench.recorder.LConnettiClick();
            sinceResume = 0;
            state.ResumeTiming();
        }
        bench.link.Put(offsets::kWaypointKeySlot, std::uint32_t{0});
        bench.recorder.Timer1Timer();
    }
    if (!bench.view.errors.empty()) state.SkipWithError(bench.view.errors.front().c_str());
}
BENCHMARK(TickWithRegistration)->Unit(benchmark::kMillisecond);

}  // namespace recorder
