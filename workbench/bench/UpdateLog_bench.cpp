/*
 * Times UpdateLog merging a saved flight log of 500 checkpoints into a report page. The log lines
 * and report rows are built once, and the log is saved under kFlightLogName in a scratch folder.
 * Each iteration then calls UpdateLog with the same page, folder, locale and dialogs. If the
 * dialogs collected any error, the run is skipped with the first message, so a merge that fails
 * does not pass as a timing.
 */
#include <benchmark/benchmark.h>

#include "common/tests/ScratchFolder.h"
#include "workbench/core/UpdateLog.h"
#include "workbench/tests/FakeServices.h"
#include "workbench/tests/UpdateLogFixture.h"

namespace workbench {

namespace {

constexpr int kCheckpoints = 500;

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The page always hands out the prepared report, so every run is a first merge.
class PreparedPage : public flight::FakePage {
  public:
    // The override keeps each merge result in merged.
    explicit PreparedPage(common::Lines report) : FakePage(std::move(report)) {}
    void SetEditorLines(const common::Lines& lines) override { merged = lines; }
    common::Lines merged;
};

// A flight of kCheckpoints log lines, the departure included, a minute apart
// from 06:00, over legs of 10 to 19 miles.
void UpdateLogOf500Checkpoints(benchmark::State& state) {
    common::Lines rows = {"LIRF    |      |      | 310|      |      |  -/9999|-    |06:00|"};
    common::Lines log;
    for (int i = 0; i < kCheckpoints; ++i) {
        // Minutes since midnight, e.g. i = 75 gives 435, which is clock 7:35. The log's hour has
        // no leading zero, while the row's clock gets two digits, as in 07:35.
        const int minutes = 6 * 60 + i;
        const std::string clock = std::to_string(minutes / 60) + ":" + TwoDigits(minutes % 60);
        log.push_back(clock + ",90,5000,> 50,1013,270,15,12," + std::to_string(60000 - 10 * i) +
                      ",Sct 3/8,010.0mi,1,1,AAA---->BBB,0,0,0,0");
        // The first log line is the departure, which the LIRF row already stands for, so it gets
        // no waypoint row.
        if (i == 0) continue;
        // The name is padded to 8 characters: WPT7 gets four spaces and WPT100 two. The leg
        // distance cycles from 10 to 19 with i % 10.
        rows.push_back(
            "WPT" + std::to_string(i) + std::string(8 - 3 - std::to_string(i).size(), ' ') +
            "|      |      | 090|5000  |      |0" + std::to_string(10 + i % 10) + "/0100|01   |" +
            TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60) + "|");
        rows.push_back(flight::ActualRow());
    }

    const common::ScratchFolder folder;
    common::SaveLines(folder.File(kFlightLogName), log);

    PreparedPage page(flight::Report(rows));
    FakeDialogs dialogs;
    const common::Locale locale;
    for (auto _ : state) {
        const bool merged = UpdateLog(page, folder.Path(), locale, dialogs);
        benchmark::DoNotOptimize(merged);
    }
    if (!dialogs.errors.empty()) state.SkipWithError(dialogs.errors.front().c_str());
}

}  // namespace

BENCHMARK(UpdateLogOf500Checkpoints)->Unit(benchmark::kMillisecond);

}  // namespace workbench
