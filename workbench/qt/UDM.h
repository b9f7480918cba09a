#pragma once

#include "common/core/FileServices.h"

namespace workbench {

// The workbench's shared file services: the temporary folder, fresh "tmp"
// files that stay behind for their user, and the copy and delete-to-trash
// that the conversion page runs on the pilot's files.
class TDM : public common::FileServices {
  public:
    // The workbench's own folder, owner-only and never a link, made at first
    // use and checked again at each (a cleaner may have taken it away):
    // "quorvexdesk" in the user's own folder (common/qt/OwnFolder.h), so
    // that no name taken by another user can stand in the pilot's way, and
    // the same at every start. It outlives the program: the "tmp" working
    // files and a plan the pilot did not save stay for them. "Cannot create
    // file %s" only when no such folder can be had.
    std::string TempFolder() override;
    std::string NewTempFile() override;
    bool CopyFileOver(const std::string& from, const std::string& to) override;
    // Into the user's trash, made where the desktop looks for it when it is
    // missing; where no trash can be had the file is deleted outright.
    bool DeleteToTrash(const std::string& path) override;
};

}  // namespace workbench
