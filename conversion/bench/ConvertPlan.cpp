// The largest plan a planner file can give, 2341 points, through both writers.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "FS2000Plan.h"
#include "FSNavigatorPlan.h"
#include "LineFile.h"
#include "Paths.h"

namespace {

constexpr int kMostPoints = 2341;

// File services over a folder in the system temporary folder, holding one planner file written on
// construction and removed with the whole folder on destruction; the other services do nothing and
// report failure or an empty name.
class Folder : public FileServices {
  public:
    Folder() {
        std::filesystem::create_directories(path_);
        // Three header lines, the last of them the point count.
        Lines lines{"FP", "BENCH", std::to_string(kMostPoints)};
        for (int i = 0; i < kMostPoints; ++i) {
            // Each point takes 14 lines, this block of five and nine zero lines, so the file has 3
            // + 2341 × 14 = 32777 lines; the two numbers move by one per point, ending at 2343338
            // and -597660.
            const Lines block{"     2", "OST  OSTIA                              1149", "     1",
                              std::to_string(2345678 - i), std::to_string(-600000 + i)};
            lines.insert(lines.end(), block.begin(), block.end());
            lines.insert(lines.end(), 9, "     0");
        }
        SaveLines(planner, lines);
    }
    ~Folder() override { std::filesystem::remove_all(path_); }

    std::string TempFolder() override { return path_.string() + kPathSeparator; }
    std::string NewTempFile() override { return {}; }
    bool CopyFile(const std::string&, const std::string&) override { return false; }
    bool DeleteToTrash(const std::string&) override { return false; }

    std::filesystem::path path_ = std::filesystem::temp_directory_path() / "velmara-convert-bench";
    // Built from path_, which is declared first and so is set first.
    std::string planner = (path_ / "big.wpt").string();
};

// Declines every question and cancels every file dialog, so a conversion never stops for a person.
class Silent : public Dialogs {
  public:
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
    std::optional<std::string> OpenFileName(FileDialogOptions&) override { return {}; }
    std::optional<std::string> SaveFileName(FileDialogOptions&) override { return {}; }
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&) override {
        return {};
    }
};

void BM_FS2000Plan(benchmark::State& state) {
    Folder folder;
    Silent dialogs;
    ConversionOutput output;
    // The file is written once, before timing starts; each round converts the same file again.
    for (auto _ : state) ConvertToFS2000Plan(folder.planner, 10000, folder, dialogs, output);
}
BENCHMARK(BM_FS2000Plan)->Unit(benchmark::kMillisecond);

void BM_FSNavigatorPlan(benchmark::State& state) {
    Folder folder;
    ConversionOutput output;
    for (auto _ : state) ConvertToFSNavigator(folder.planner, folder, output);
}
BENCHMARK(BM_FSNavigatorPlan)->Unit(benchmark::kMillisecond);

}  // namespace
