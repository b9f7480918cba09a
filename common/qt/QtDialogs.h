#pragma once

#include <QString>

#include "common/core/Dialogs.h"

namespace common {

// Message boxes and the standard file and folder dialogs of Qt, owned by the
// active window.
class QtDialogs : public Dialogs {
  public:
    void ShowMessage(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    std::optional<std::string> OpenFileName(FileDialogOptions& options) override;
    std::optional<std::string> SaveFileName(FileDialogOptions& options) override;
    std::optional<std::string> BrowseFolder(const std::string& title,
                                            const std::string& selected) override;

    // "Text (*.txt)|*.txt|All|*.*" as Qt's name filters, one per pair.
    static QStringList NameFilters(const std::string& filter);
};

}  // namespace common
