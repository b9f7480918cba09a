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

namespace common::platform {

namespace fs = std::filesystem;

// The Windows C runtime ignores fopen's "x" and would empty an existing file,
// so the exclusive create is asked of _wopen itself.
std::FILE* OpenNew(const fs::path& path) {
    const int fd =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
    return f;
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
void SyncFolder(const fs::path& /*folder*/) {}

void TakeOverRights(std::FILE* /*file*/, const fs::path& made, const fs::path& from) {
    std::error_code ec;
    const auto status = fs::status(from, ec);
    if (!ec) fs::permissions(made, status.permissions(), ec);
}

bool SystemRefusesWrite(const fs::path& file) {
    return _waccess(file.c_str(), 2) != 0 && errno == EACCES;
}

// Another program that holds the file open without letting it be deleted (an
// editor, a viewer) keeps a rename from taking its place, and a second name
// made for the file meanwhile could not be removed again while it is held.
bool HeldOpenElsewhere(const fs::path& file) {
    const HANDLE h =
        ::CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(h);
    return false;
}

unsigned long ThisProcess() {
    return ::GetCurrentProcessId();
}

bool ProcessIsAlive(unsigned long pid) {
    const HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // A process this user may not open is alive all the same.
    if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    ::CloseHandle(h);
    return running;
}

}  // namespace common::platform
