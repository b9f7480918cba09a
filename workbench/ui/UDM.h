#pragma once

#include <QString>

#include "FileServices.h"

// The workbench's shared file services: the temporary folder, fresh "tmp"
// files that stay behind for their user, and the copy and delete-to-trash
// that the conversion page runs on the pilot's files.
class TDM : public FileServices {
  public:
    // The temporary folder of the system unless a test names another.
    explicit TDM(QString tempFolder = {});

    std::string TempFolder() override;
    std::string NewTempFile() override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    bool DeleteToTrash(const std::string& path) override;

  private:
    QString tempFolder_;
};
