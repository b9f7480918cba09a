#include "common/core/FileReading.h"

#include <windows.h>

namespace common::platform {

namespace {

class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return handle_; }

  private:
    HANDLE handle_;
};

}  // namespace

// Opening a named pipe or a device does not wait, but reading one may never
// end: only a file on a disk is read. A folder cannot be opened this way at all.
// The sharing is the C runtime's, as the files were read before.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file) {
    const Handle h(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.Get() == INVALID_HANDLE_VALUE || ::GetFileType(h.Get()) != FILE_TYPE_DISK)
        return std::nullopt;
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h.Get(), chunk, sizeof chunk, &got, nullptr)) return std::nullopt;
        if (got == 0) return bytes;
        bytes.append(chunk, got);
    }
}

}  // namespace common::platform
