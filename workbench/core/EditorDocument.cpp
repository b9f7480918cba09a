/*
 * Splits paths into folder and file name, derives the backup path, loads and saves the editor's
 * lines through the common line-file helpers, and fills the open and save dialog options.
 * BackupPath and FileNamePart share FileNameStart, so a dot in a folder name is never taken for an
 * extension.
 */
#include "workbench/core/EditorDocument.h"

namespace workbench {

namespace {

#ifdef _WIN32
// A drive colon also ends the folder part, so "C:x.txt" has the file name "x.txt".
constexpr const char* kFolderSeparators = "\\/:";
#else
constexpr const char* kFolderSeparators = "/";
#endif

std::size_t FileNameStart(const std::string& path) {
    const auto sep = path.find_last_of(kFolderSeparators);
    // With no separator, the whole path is the file name.
    return sep == std::string::npos ? 0 : sep + 1;
}

}  // namespace

std::string FileNamePart(const std::string& path) {
    return path.substr(FileNameStart(path));
}

std::string BackupPath(const std::string& path) {
    const auto dot = path.rfind('.');
    // A dot before the file name belongs to a folder: "/a.b/c" gives "/a.b/c.BAK".
    if (dot == std::string::npos || dot < FileNameStart(path)) return path + ".BAK";
    return path.substr(0, dot) + ".BAK";
}

common::Lines LoadDocument(const std::string& path) {
    // The editor holds a NUL like any character, so the text goes on past it;
    // cut there, a save would write back only the part before it.
    return common::SplitLinesToEnd(common::ReadFileBytes(path));
}

void SaveDocument(const std::string& path, const common::Lines& lines) {
    common::ReplaceFileWhole(path, common::JoinLines(lines), BackupPath(path));
}

common::FileDialogOptions OpenDialogOptions(const std::string& initialDir) {
    common::FileDialogOptions options;
    options.filter =
        "Text Files (*.txt) | *.txt |ACS-GPS|*.prg|Report log|*.log|FS2000 plan|*.pln| All Files "
        "(*.*) |*.*";
    // Index 1 selects the first pair, Text Files, which matches the "*.txt" name and default
    // extension.
    options.filterIndex = 1;
    options.initialDir = initialDir;
    options.fileName = "*.txt";
    options.defaultExt = "txt";
    return options;
}

common::FileDialogOptions SaveDialogOptions(const std::string& currentFile) {
    common::FileDialogOptions options;
    options.fileName = currentFile;
    return options;
}

}  // namespace workbench
