/*
 * Exchanges requests with a server window through shared memory: the request stream goes into a
 * page-file mapping whose name a global atom carries, and a registered window message tells the
 * window to process it. Attach finds the window, registers the message and makes a new mapping and
 * atom, keeping them until Detach, which the destructor and each Attach call first. Try writes the
 * stream and an end word into the view, sends the message with a time-out, and on an answer of 1
 * copies back only the rooms the caller named. MakeWindowsIpcLink wraps this exchange in an
 * IpcClient.
 */
#include "fsuipc/win/WindowsIpcLink.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <cstring>

#include "fsuipc/core/IpcLink.h"
#include "fsuipc/core/IpcProtocol.h"

namespace ipc {

namespace {
// Every open gets an area of its own name, so a late answer to a link that
// was closed can never land in the next one's area.
std::string NextAreaName() {
    // Atomic, so links opened on different threads never share a name; pre-increment makes the
    // first number 1.
    static std::atomic<std::uint32_t> counter{0};
    return wire::AreaName(GetCurrentProcessId(), ++counter);
}
}  // namespace

WindowsIpcExchange::~WindowsIpcExchange() {
    Detach();
}

std::int32_t WindowsIpcExchange::Attach(const std::string& serverName) {
    // Releases any earlier attachment before a new one is made.
    Detach();
    HWND window = FindWindowExA(nullptr, nullptr, serverName.c_str(), nullptr);
    if (window == nullptr) return ipc::kNoServer;
    const UINT message = RegisterWindowMessageA(wire::kMessageName);
    if (message == 0) return ipc::kRegisterMessageFailed;

    const std::string name = NextAreaName();
    const ATOM atom = GlobalAddAtomA(name.c_str());
    if (atom == 0) return ipc::kAtomFailed;
    // Cleared so ERROR_ALREADY_EXISTS can only come from this CreateFileMappingA call.
    SetLastError(0);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        static_cast<DWORD>(wire::kExchangeAreaSize), name.c_str());
    // An area of that name that someone else made is not ours to write in.
    if (mapping == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mapping != nullptr) CloseHandle(mapping);
        GlobalDeleteAtom(atom);
        return ipc::kMappingFailed;
    }
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (view == nullptr) {
        CloseHandle(mapping);
        GlobalDeleteAtom(atom);
        return ipc::kViewFailed;
    }
    // Fields are set only after every step succeeded, so a failure leaves the exchange detached.
    window_ = window;
    message_ = message;
    atom_ = atom;
    mapping_ = mapping;
    view_ = static_cast<std::uint8_t*>(view);
    areaName_ = name;
    return ipc::kOkay;
}

void WindowsIpcExchange::Detach() {
    // Each release is guarded, so Detach on an exchange that is not attached does nothing.
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
    if (atom_ != 0) GlobalDeleteAtom(atom_);
    window_ = nullptr;
    message_ = 0;
    atom_ = 0;
    mapping_ = nullptr;
    view_ = nullptr;
    areaName_.clear();
}

IpcExchange::TryOutcome WindowsIpcExchange::Try(std::vector<std::uint8_t>& stream,
                                                const std::vector<Room>& rooms,
                                                std::chrono::milliseconds timeout) {
    // The client's limit keeps the stream and its end word inside the area.
    if (view_ == nullptr || stream.size() + 4 > wire::kExchangeAreaSize) {
        return TryOutcome::NotDelivered;
    }
    std::memcpy(view_, stream.data(), stream.size());
    wire::PutU32(view_ + stream.size(), wire::kEndOfStream);

    DWORD_PTR answer = 0;
    // Cleared so that a failed send leaving no error reads as a time-out below.
    SetLastError(0);
    const LRESULT sent =
        SendMessageTimeoutA(static_cast<HWND>(window_), message_, static_cast<WPARAM>(atom_), 0,
                            SMTO_BLOCK, static_cast<UINT>(timeout.count()), &answer);
    if (sent == 0) {
        // The oldest systems leave 0 behind a time-out.
        const DWORD error = GetLastError();
        return error == ERROR_TIMEOUT || error == 0 ? TryOutcome::TimedOut
                                                    : TryOutcome::NotDelivered;
    }
    // Any answer but 1 copies nothing back.
    if (answer != 1) return TryOutcome::BadData;
    for (const auto& room : rooms) {
        // A room names the same offset in view and stream, so it must lie inside the stream; rooms
        // of size 0 are skipped.
        if (room.size > 0) std::memcpy(stream.data() + room.at, view_ + room.at, room.size);
    }
    return TryOutcome::Answered;
}

std::unique_ptr<IpcClient> MakeWindowsIpcLink(IpcClientOptions options) {
    return std::make_unique<IpcClient>(std::make_unique<WindowsIpcExchange>(), std::move(options));
}

}  // namespace ipc
