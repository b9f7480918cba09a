#include "EditorDocument.h"

#include <filesystem>
#include <system_error>

#include "RuntimeError.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* kFolderSeparators = "\\/:";
#else
constexpr const char* kFolderSeparators = "/";
#endif

std::size_t FileNameStart(const std::string& path) {
    const auto sep = path.find_last_of(kFolderSeparators);
    return sep == std::string::npos ? 0 : sep + 1;
}

// Two names of one file: the same text, or, where the file system ignores
// case, two spellings that lead to the same file.
bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code ec;
    const bool same = fs::equivalent(fs::u8path(a), fs::u8path(b), ec);
    return !ec && same;
}

// A file that exists but may not be written. The rename that replaces a file
// would go through even then, so the check has to come first. The mode bits
// are asked as well as the system because the system lets an administrator
// write anything.
bool IsReadOnlyFile(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(fs::u8path(path), ec);
    if (ec || !fs::is_regular_file(status)) return false;
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & anyWrite) == fs::perms::none) return true;
#ifndef _WIN32
    return ::access(path.c_str(), W_OK) != 0;
#else
    return false;
#endif
}

}  // namespace

std::string FileNamePart(const std::string& path) {
    return path.substr(FileNameStart(path));
}

std::string BackupPath(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < FileNameStart(path)) return path + ".BAK";
    return path.substr(0, dot) + ".BAK";
}

void MakeBackup(const std::string& path) {
    const std::string backup = BackupPath(path);
    if (SameFile(path, backup)) return;
    std::error_code ec;
    fs::remove(fs::u8path(backup), ec);
    if (!FileExists(path)) return;
    fs::copy_file(fs::u8path(path), fs::u8path(backup), fs::copy_options::overwrite_existing, ec);
}

Lines LoadDocument(const std::string& path) {
    // The editor holds a NUL like any character, so the text goes on past it;
    // cut there, a save would write back only the part before it.
    return SplitLinesToEnd(ReadFileBytes(path));
}

void SaveDocument(const std::string& path, const Lines& lines) {
    MakeBackup(path);
    if (IsReadOnlyFile(path)) throw errors::CannotCreateFile(path);
    SaveLines(path, lines);
}

FileDialogOptions OpenDialogOptions(const std::string& initialDir) {
    FileDialogOptions options;
    options.filter =
        "Text Files (*.txt) | *.txt |ACS-GPS|*.prg|Report log|*.log|FS2000 plan|*.pln| All Files "
        "(*.*) |*.*";
    options.filterIndex = 1;
    options.initialDir = initialDir;
    options.fileName = "*.txt";
    options.defaultExt = "txt";
    return options;
}

FileDialogOptions SaveDialogOptions(const std::string& currentFile) {
    FileDialogOptions options;
    options.fileName = currentFile;
    return options;
}
