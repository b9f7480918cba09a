#pragma once

#include <optional>
#include <string>

namespace common {

// A file dialog's settings. The filter is a list of "description|patterns"
// pairs joined by "|" ("Text files (*.txt)|*.txt|All files (*.*)|*.*");
// filterIndex counts its pairs from 1.
struct FileDialogOptions {
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string initialDir;
    std::string fileName;
    std::string defaultExt;  // without the dot
};

// Message boxes and the standard dialogs, so cores can ask and tell the pilot
// without a window and tests can answer without a modal loop.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // An information box with OK.
    virtual void ShowMessage(const std::string& text) = 0;
    // The application's error box.
    virtual void ShowError(const std::string& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // nullopt when the pilot cancels. A save dialog may change filterIndex.
    virtual std::optional<std::string> OpenFileName(FileDialogOptions& options) = 0;
    virtual std::optional<std::string> SaveFileName(FileDialogOptions& options) = 0;
    virtual std::optional<std::string> BrowseFolder(const std::string& title,
                                                    const std::string& selected) = 0;
};

}  // namespace common
