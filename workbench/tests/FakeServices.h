/*
 * Test doubles for the dialog and file services. The dialogs answer from public fields that the
 * test sets beforehand, and they record messages, errors, questions and file-dialog options in
 * public vectors for the test to read afterwards. The file services work inside one folder on disk
 * that the test owns. They make temporary files there with counted names and copy or remove real
 * files. The two fakes share no state.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/core/Dialogs.h"
#include "common/core/FileServices.h"
#include "common/core/Paths.h"

namespace workbench {

// Dialogs that answer from fields and remember what they were asked.
class FakeDialogs : public common::Dialogs {
  public:
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    // Answer returned by every AskYesNo call; it defaults to yes.
    bool yes = true;
    std::optional<std::string> fileAnswer;  // nullopt: the pilot cancels
    std::vector<common::FileDialogOptions> fileDialogs;
    std::optional<std::string> folderAnswer;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return yes;
    }
    // Open and Save push a copy of the options into the same fileDialogs vector and return the
    // same fileAnswer, so a test sees both kinds in call order but cannot answer them differently.
    std::optional<std::string> OpenFileName(common::FileDialogOptions& options) override {
        fileDialogs.push_back(options);
        return fileAnswer;
    }
    std::optional<std::string> SaveFileName(common::FileDialogOptions& options) override {
        fileDialogs.push_back(options);
        return fileAnswer;
    }
    // Neither argument is recorded; only folderAnswer comes back.
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&) override {
        return folderAnswer;
    }
};

// File services over a folder of the test's own; temporary files are made
// there and counted.
class FakeFiles : public common::FileServices {
  public:
    // Creates the folder, with any missing parents, so temporary files can be written into it at
    // once.
    explicit FakeFiles(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
    }

    bool failTempFiles = false;
    std::vector<std::string> made;

    std::string TempFolder() override { return folder_ + common::kPathSeparator; }
    std::string NewTempFile() override {
        // An empty path is how a failed temporary file shows here.
        if (failTempFiles) return {};
        // Names count up from the files made so far: tmp1.tmp first, then tmp2.tmp.
        const std::string path =
            common::JoinPath(folder_, "tmp" + std::to_string(made.size() + 1) + ".tmp");
        // Creates the file empty, so it exists before the caller opens it.
        std::ofstream(path, std::ios::binary).flush();
        made.push_back(path);
        return path;
    }
    bool CopyFileOver(const std::string& from, const std::string& to) override {
        std::error_code ec;
        // The error_code overload makes a failed copy return false instead of throwing.
        return std::filesystem::copy_file(from, to,
                                          std::filesystem::copy_options::overwrite_existing, ec);
    }
    bool DeleteToTrash(const std::string& path) override {
        std::error_code ec;
        // Removes the file outright; the result is false when nothing was there or removal failed.
        return std::filesystem::remove(path, ec);
    }

  private:
    std::string folder_;
};

}  // namespace workbench
