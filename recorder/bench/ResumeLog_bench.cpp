#include <benchmark/benchmark.h>

#include "recorder/bench/BenchSupport.h"

namespace recorder {

// Connect answered Yes on a 70000-line log: the file read and split, the
// memo filled, the counters set, the keys armed.
static void ResumeLog(benchmark::State& state) {
    BenchRecorder bench(70000);
    for (auto _ : state) {
        state.PauseTiming();
        bench.link.open = false;
        state.ResumeTiming();
        bench.recorder.LConnettiClick();
    }
    if (bench.recorder.WaypointCounter() != 70000) state.SkipWithError("log not resumed");
}
BENCHMARK(ResumeLog)->Unit(benchmark::kMillisecond);

}  // namespace recorder
