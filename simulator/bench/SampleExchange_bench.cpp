// One exchange of the recorder's sample: its 22 reads queued and processed
// against the stand-in over the local socket.

#include <benchmark/benchmark.h>

#include <vector>

#include "fsuipc/qt/LocalSocketIpcLink.h"
#include "simulator/core/SimValues.h"
#include "simulator/tests/qt/InProcessSimulator.h"

namespace simulator {

static void SampleExchange(benchmark::State& state) {
    InProcessSimulator sim;
    sim.Set("GpsValue616C=3");
    ipc::IpcClientOptions options;
    options.serverNames = {sim.Name()};
    auto link = ipc::MakeLocalSocketIpcLink(options);
    std::int32_t result = -1;
    if (!link->OpenIpcLink(0, result)) {
        state.SkipWithError("the link does not open");
        return;
    }
    const auto& fields = SimSnapshotFields();
    std::vector<std::vector<std::uint8_t>> values;
    for (const auto& f : fields) values.emplace_back(f.readSize);
    for (auto _ : state) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            link->QueueIpcRead(fields[i].offset, fields[i].readSize, values[i].data(), result);
        }
        if (!link->ProcessIpcQueue(result)) {
            state.SkipWithError("the exchange failed");
            return;
        }
        benchmark::DoNotOptimize(values.data());
    }
}
// The work happens on the stand-in's thread too, so wall time is what counts.
BENCHMARK(SampleExchange)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace simulator
