#pragma once

#include <QString>

#include "common/core/FileServices.h"

namespace workbench {

// The workbench's shared file services: the temporary folder, fresh "tmp"
// files that stay behind for their user, and the copy and delete-to-trash
// that the conversion page runs on the pilot's files.
class TDM : public common::FileServices {
  public:
    // `systemTemp` is the shared temporary folder of the system unless a test
    // names another; the workbench keeps its files in a folder of the user's
    // own inside it.
    explicit TDM(QString systemTemp = {});

    // The user's own folder, made owner-only at first use. One that is a link
    // or belongs to someone else is refused with "Cannot create file %s"
    // naming the folder: the fixed names written there could otherwise be
    // read or redirected by that user.
    std::string TempFolder() override;
    std::string NewTempFile() override;
    bool CopyFileOver(const std::string& from, const std::string& to) override;
    // Into the user's trash, made where the desktop looks for it when it is
    // missing; where no trash can be had the file is deleted outright.
    bool DeleteToTrash(const std::string& path) override;

    // The name of the user's own folder inside the system's temporary folder.
    static QString OwnFolderName();

  private:
    QString systemTemp_;
};

}  // namespace workbench
