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
    // own, inside the user's runtime folder where the system gives one, else
    // inside this one.
    explicit TDM(QString systemTemp = {});

    // The user's own folder, owner-only and never a link, made at first use:
    // "quorvexdesk" in the runtime folder ($XDG_RUNTIME_DIR) when that is a
    // real folder closed to everyone else, else a folder of an unguessable
    // name made afresh in the shared temporary folder, so that no name taken
    // there by another user can stand in the pilot's way. It outlives the
    // program: the "tmp" working files and a plan the pilot did not save stay
    // for them. "Cannot create file %s" only when no such folder can be made.
    std::string TempFolder() override;
    std::string NewTempFile() override;
    bool CopyFileOver(const std::string& from, const std::string& to) override;
    // Into the user's trash, made where the desktop looks for it when it is
    // missing; where no trash can be had the file is deleted outright.
    bool DeleteToTrash(const std::string& path) override;

  private:
    QString systemTemp_;
    // The folder in use once made; checked again at each use, as a cleaner
    // of the shared folder may have taken it away.
    QString folder_;
};

}  // namespace workbench
