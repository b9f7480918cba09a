// One exchange of the recorder's sample, its 22 reads queued and processed,
// over the Windows link to simserver.exe. Google Benchmark is not built for
// Windows here, so this times the exchanges itself and prints their median:
//
//     cmake/wine-run build-windows/tests/win/windows_sample_exchange_bench.exe

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "fsuipc/core/IpcLink.h"
#include "fsuipc/win/WindowsIpcLink.h"
#include "simulator/core/SimValues.h"
#include "tests/win/StandInProcess.h"

int main() {
    constexpr int kWarmUp = 200;
    constexpr int kExchanges = 5000;
    ipc::StandInProcess standIn;
    const auto link = ipc::MakeWindowsIpcLink();
    std::int32_t result = -1;
    if (!link->OpenIpcLink(0, result)) {
        std::fprintf(stderr, "the link does not open: %d\n", result);
        return 1;
    }
    const auto& fields = simulator::SimSnapshotFields();
    std::vector<std::vector<std::uint8_t>> values;
    for (const auto& f : fields) values.emplace_back(f.readSize);
    std::vector<double> micros;
    for (int n = 0; n < kWarmUp + kExchanges; ++n) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            link->QueueIpcRead(fields[i].offset, fields[i].readSize, values[i].data(), result);
        }
        if (!link->ProcessIpcQueue(result)) {
            std::fprintf(stderr, "the exchange failed: %d\n", result);
            return 1;
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        if (n >= kWarmUp) micros.push_back(took.count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%zu exchanges of %zu reads: median %.0f us, 90th percentile %.0f us\n",
                micros.size(), fields.size(), micros[micros.size() / 2],
                micros[micros.size() * 9 / 10]);
    return 0;
}
