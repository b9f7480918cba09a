#pragma once

#include <string>

#include "common/core/Dialogs.h"
#include "common/core/LineFile.h"

namespace workbench {

// The report editor's files: how a document is read and written, where its
// one-generation backup goes, and the dialogs that choose it.

// The page's caption before it is bound to a file.
inline constexpr char kEditorInitialCaption[] = "FView";
// The editor's font name when the settings hold none.
inline constexpr char kEditorDefaultFont[] = "Courier";
inline constexpr char kSendMailFailedText[] = "Error sending mail";

// The path without its folder: what follows the last folder separator (on
// Windows also "/" and the drive's ":").
std::string FileNamePart(const std::string& path);

// The path with the extension of its file name (from the name's last ".")
// replaced by ".BAK"; a name without a "." gets ".BAK" appended. A "." in a
// folder name is no extension, and files that differ only in their extension
// share one backup.
std::string BackupPath(const std::string& path);

// The whole file as the editor's lines, every byte up to its end (NUL bytes
// too); "Cannot open file %s" when it cannot be read.
common::Lines LoadDocument(const std::string& path);

// Replaces the file with the lines, the file it held becoming its backup
// (BackupPath) in the same step; where there was no file, that backup goes. A
// file that is its own backup (its extension is ".BAK") keeps nothing. A file
// that cannot be written (read-only, a folder without write access or gone) is
// "Cannot create file %s"; after any failure the file and its backup hold what
// they held.
void SaveDocument(const std::string& path, const common::Lines& lines);

// The open dialog as the page runs it, looking first in `initialDir`.
common::FileDialogOptions OpenDialogOptions(const std::string& initialDir);
// The save dialog, offering the bound file's name.
common::FileDialogOptions SaveDialogOptions(const std::string& currentFile);

}  // namespace workbench
