#include <benchmark/benchmark.h>

#include "common/tests/ScratchFolder.h"
#include "workbench/core/ReportPreparation.h"
#include "workbench/tests/FakeServices.h"
#include "workbench/tests/PlannerExport.h"

namespace workbench {

namespace {

// One Prepare Log over an export of 100 checkpoints, from the loaded export
// to "Report.log" on disk: the three passes through the working file and the
// report's own write included, the dialogs aside.
void PrepareLogOf100Checkpoints(benchmark::State& state) {
    const bool clockTime = state.range(0) != 0;
    const common::Lines exportLines = planner_export::Plan(100, clockTime);
    common::ScratchFolder folder;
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
    state.SetLabel(clockTime ? "clock time" : "elapsed time");
}

}  // namespace

BENCHMARK(PrepareLogOf100Checkpoints)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace workbench
