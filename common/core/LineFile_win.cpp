#include "common/core/LineFilePlatform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cerrno>

#include "common/core/LineFile.h"

namespace common::platform {

namespace fs = std::filesystem;

namespace {

// A save's own handles let others read, write and delete, so that the save can
// still rename the file it holds; what tells a held scratch file is that no
// one can open it for themselves alone while the handle lives.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE AsHandle(Hold hold) {
    return reinterpret_cast<HANDLE>(hold);
}

}  // namespace

// The file's rights come from its folder here; it is made and held in one call,
// so no other save can take it for a dead one's in between.
std::FILE* OpenNew(const fs::path& path, Hold& hold) {
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
        return nullptr;
    }
    HANDLE kept = nullptr;
    const HANDLE self = ::GetCurrentProcess();
    const int fd = ::DuplicateHandle(self, h, self, &kept, 0, FALSE, DUPLICATE_SAME_ACCESS)
                       ? _open_osfhandle(reinterpret_cast<std::intptr_t>(h), _O_WRONLY | _O_BINARY)
                       : -1;
    std::FILE* f = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (!f) {
        if (kept) ::CloseHandle(kept);
        if (fd >= 0)
            _close(fd);
        else
            ::CloseHandle(h);
        ::DeleteFileW(path.c_str());
        errno = EACCES;
        return nullptr;
    }
    hold = reinterpret_cast<Hold>(kept);
    return f;
}

// Every scratch file here is one the save made, so there is none to hold.
HoldResult HoldName(const fs::path& /*path*/, Hold& /*hold*/) {
    return HoldResult::kCannotHold;
}

void Release(Hold hold) {
    if (hold != kNoHold) ::CloseHandle(AsHandle(hold));
}

void RemoveUnlessHeld(const fs::path& path) {
    // Opened for this save alone, a file that a live save or any other
    // program holds is refused; one that opens goes when the handle closes.
    const HANDLE h =
        ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
}

// A second name for a file would be held along with it: a file that another
// save holds open cannot be replaced here, so the backup's old file, held
// under the second name, could no longer be renamed over. The save copies.
std::error_code SystemLink(const fs::path& /*file*/, const fs::path& /*name*/) {
    return std::make_error_code(std::errc::operation_not_supported);
}

bool SyncFile(std::FILE* file, const fs::path& /*name*/) {
    return _commit(_fileno(file)) == 0;
}

std::error_code SystemRename(const fs::path& from, const fs::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

// Written through, a rename has its folder's entry on disk when it returns.
std::error_code SyncFolder(const fs::path& /*folder*/) {
    return {};
}

void TakeOverRights(std::FILE* /*file*/, const fs::path& made, const fs::path* from) {
    if (!from) return;
    std::error_code ec;
    const auto status = fs::status(*from, ec);
    if (!ec) fs::permissions(made, status.permissions(), ec);
}

bool SystemRefusesWrite(const fs::path& file) {
    return _waccess(file.c_str(), 2) != 0 && errno == EACCES;
}

// Another program that holds the file open without letting it be deleted (an
// editor, a viewer) keeps a rename from taking its place, and a second name
// made for the file meanwhile could not be removed again while it is held.
bool HeldOpenElsewhere(const fs::path& file) {
    const HANDLE h = ::CreateFileW(file.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(h);
    return false;
}

// In UTF-16 units, on every file system Windows names files on.
std::size_t LongestName(const fs::path& /*folder*/) {
    return 255;
}

}  // namespace common::platform

namespace common {

// Windows has no limit on file sizes to signal.
void LetWritesPastTheSizeLimitFail() {}

}  // namespace common
