// The largest plan a planner file can give, 2341 points, through both writers.
#include <benchmark/benchmark.h>

#include "conversion/core/FS2000Plan.h"
#include "conversion/core/FSNavigatorPlan.h"
#include "conversion/tests/ConversionTestKit.h"

namespace conversion {

namespace {

// Past this count the 16-bit block start of the next point wraps negative, so no planner file can
// hand either writer more points.
constexpr int kMostPoints = 2341;

struct BigPlan : Workspace {
    BigPlan() {
        std::vector<PointLines> points;
        // Kind 2 is a VOR, so the FS2000 writer also parses each frequency. Latitude falls and
        // longitude rises by one unit per point, so every point is distinct.
        for (int i = 0; i < kMostPoints; ++i)
            points.push_back({"2", "OST", "OSTIA", "1149", std::to_string(2345678 - i),
                              std::to_string(-600000 + i)});
        planner = Planner(PlannerLines(std::to_string(kMostPoints), points), "big.wpt");
    }
    std::string planner;
};

void BM_FS2000Plan(benchmark::State& state) {
    BigPlan plan;
    ConversionOutput output;
    // Each pass creates and rewrites the same plan file in the temporary folder. 10000 feet is
    // also the altitude field's default on the conversion page.
    for (auto _ : state) ConvertToFS2000Plan(plan.planner, 10000, plan.files, plan.dialogs, output);
}
BENCHMARK(BM_FS2000Plan)->Unit(benchmark::kMillisecond);

void BM_FSNavigatorPlan(benchmark::State& state) {
    BigPlan plan;
    ConversionOutput output;
    for (auto _ : state) ConvertToFSNavigator(plan.planner, plan.files, output);
}
BENCHMARK(BM_FSNavigatorPlan)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace conversion
