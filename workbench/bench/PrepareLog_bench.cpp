#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/tests/ScratchFolder.h"
#include "workbench/core/ReportPreparation.h"
#include "workbench/tests/FakeServices.h"
#include "workbench/tests/PlannerExport.h"

namespace workbench {

namespace {

// Where the files go: the system's temporary folder on disk, or shared memory,
// which never waits for a disk, so the two side by side show what the waits
// for the disk cost.
constexpr const char* kInMemory = "/dev/shm";

// One Prepare Log over an export of 100 checkpoints, from the loaded export
// to "Report.log": the three passes through the working file and the report's
// own write included, the dialogs aside.
void PrepareLogOf100Checkpoints(benchmark::State& state) {
    const bool clockTime = state.range(0) != 0;
    const bool inMemory = state.range(1) != 0;
    if (inMemory && !std::filesystem::is_directory(kInMemory)) {
        state.SkipWithError("no shared memory folder here");
        return;
    }
    const common::Lines exportLines = planner_export::Plan(100, clockTime);
    common::ScratchFolder folder(inMemory ? std::filesystem::path(kInMemory)
                                          : std::filesystem::temp_directory_path());
    FakeDialogs dialogs;
    FakeFiles files(folder.File("temp"));
    const common::PilotSettings settings{"Anna Rossi", "VLM123", "0042", folder.Path(), ""};
    ReportPreparation prep(dialogs, files);
    for (auto _ : state) {
        common::Lines shown = exportLines;
        common::Lines working = exportLines;
        prep.Flightplanner(shown, working, settings, common::Locale{}, common::Date{2024, 3, 9});
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetLabel(std::string(clockTime ? "clock time" : "elapsed time") +
                   (inMemory ? ", in memory" : ", on disk"));
}

}  // namespace

BENCHMARK(PrepareLogOf100Checkpoints)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace workbench
