#pragma once

#include <cstdint>
#include <string>

namespace ipc {

// Result codes of the link operations, 0 to 15; IpcResultText indexes them.
constexpr std::int32_t kOkay = 0;
constexpr std::int32_t kAlreadyOpen = 1;
constexpr std::int32_t kNoServer = 2;
constexpr std::int32_t kRegisterMessageFailed = 3;
constexpr std::int32_t kAtomFailed = 4;
constexpr std::int32_t kMappingFailed = 5;
constexpr std::int32_t kViewFailed = 6;
constexpr std::int32_t kWrongVersion = 7;
constexpr std::int32_t kSimNotRequested = 8;
constexpr std::int32_t kNotOpen = 9;
constexpr std::int32_t kNothingQueued = 10;
constexpr std::int32_t kTimedOut = 11;
constexpr std::int32_t kSendFailed = 12;
constexpr std::int32_t kBadData = 13;
constexpr std::int32_t kWrongVersionOnSecondName = 14;
constexpr std::int32_t kQueueFull = 15;

// The status-bar text of a result code above ("Okay" for kOkay); "" for any
// other number.
std::string IpcResultText(std::int32_t code);

// The simulator link the recorder talks through. Each operation but
// CloseIpcLink stores its result code in `result` and returns true exactly
// when that code is 0.
class IpcLink {
  public:
    virtual ~IpcLink() = default;
    virtual bool OpenIpcLink(std::uint32_t requestedVersion, std::int32_t& result) = 0;
    virtual bool QueueIpcRead(std::uint32_t offset, std::uint32_t size, void* destination,
                              std::int32_t& result) = 0;
    virtual bool QueueIpcWrite(std::uint32_t offset, std::uint32_t size, const void* source,
                               std::int32_t& result) = 0;
    virtual bool ProcessIpcQueue(std::int32_t& result) = 0;
    virtual void CloseIpcLink() = 0;
};

}  // namespace ipc
