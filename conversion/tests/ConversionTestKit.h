#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/core/Dialogs.h"
#include "common/core/FileServices.h"
#include "common/core/LineFile.h"
#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "common/core/TextHelpers.h"
#include "common/tests/Fixtures.h"
#include "common/tests/ScratchFolder.h"

namespace conversion {

// Planner waypoint files built line by line, and the services the converters
// and the page reach the outside through, answered from the test.

struct PointLines {
    std::string kind = "6";
    std::string ident;
    std::string name;
    std::string frequency;
    std::string latitude = "0";
    std::string longitude = "0";
};

// The block's second line: ident in columns 1-5, name in 6-39, frequency from 40.
inline std::string NamesLine(const PointLines& p) {
    return common::PadRight(' ', p.ident, 5) + common::PadRight(' ', p.name, 34) + p.frequency;
}

// The 14 lines of one point; the lines the converters skip hold what the
// planner puts there, which nothing reads.
inline common::Lines PointBlock(const PointLines& p) {
    common::Lines block{p.kind, NamesLine(p), "     1", p.latitude, p.longitude};
    for (int i = 5; i < 14; ++i) block.push_back("     0");
    return block;
}

inline common::Lines PlannerLines(const std::string& count, const std::vector<PointLines>& points) {
    common::Lines lines{"FP", "ROME TO NAPLES                    VELMARA", count};
    for (const auto& p : points) {
        common::Lines block = PointBlock(p);
        lines.insert(lines.end(), block.begin(), block.end());
    }
    return lines;
}

inline common::Lines Resized(common::Lines lines, std::size_t size) {
    lines.resize(size, "     0");
    return lines;
}

// The text of the run-time error that `run` ends with; "" when it ends well.
inline std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const common::RuntimeError& e) {
        return e.what();
    }
    return {};
}

using common::FixturePath;

class FakeFileServices : public common::FileServices {
  public:
    explicit FakeFileServices(std::string tempFolder) : temp_(std::move(tempFolder)) {}

    std::string TempFolder() override { return temp_; }
    std::string NewTempFile() override { return {}; }
    bool CopyFileOver(const std::string& from, const std::string& to) override {
        copies.push_back({from, to});
        if (refuseCopies) return false;
        std::error_code ec;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
    }
    bool DeleteToTrash(const std::string& path) override {
        trashed.push_back(path);
        std::error_code ec;
        return std::filesystem::remove(path, ec);
    }

    struct Copy {
        std::string from;
        std::string to;
    };
    std::vector<Copy> copies;
    std::vector<std::string> trashed;
    bool refuseCopies = false;

  private:
    std::string temp_;
};

class FakeDialogs : public common::Dialogs {
  public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::optional<std::string> OpenFileName(common::FileDialogOptions& options) override {
        openDialogs.push_back(options);
        return Next(openAnswers);
    }
    std::optional<std::string> SaveFileName(common::FileDialogOptions& options) override {
        saveDialogs.push_back(options);
        return Next(saveAnswers);
    }
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }

    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<common::FileDialogOptions> openDialogs;
    std::vector<common::FileDialogOptions> saveDialogs;
    // Answers in order; an empty queue or nullopt is Cancel.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;

  private:
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A scratch folder serving as the temporary folder, with the fakes around it.
struct Workspace {
    common::ScratchFolder scratch;
    std::string temp = scratch.Path() + common::kPathSeparator;
    FakeFileServices files{temp};
    FakeDialogs dialogs;

    std::string Planner(const common::Lines& lines, const std::string& name = "plan.wpt") const {
        const std::string path = scratch.File(name);
        common::SaveLines(path, lines);
        return path;
    }
};

}  // namespace conversion
