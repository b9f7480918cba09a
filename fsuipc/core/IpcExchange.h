#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ipc {

// The platform's half of the link: finding the module and handing it one
// request stream (IpcProtocol.h). Everything the two platforms share, the
// queue, the limit, the tries, the version check and the result codes, is
// IpcClient's.
class IpcExchange {
  public:
    enum class TryOutcome {
        Answered,
        TimedOut,      // delivered, no answer within the try's time
        NotDelivered,  // the module could not be reached at all
        BadData,       // the module refused the stream, or answered nonsense
    };
    // Where a read's room lies in the stream.
    struct Room {
        std::size_t at;
        std::uint32_t size;
    };

    virtual ~IpcExchange() = default;

    // ipc::kOkay once the module answers under `serverName` and everything an
    // exchange needs is set up; ipc::kNoServer when nothing answers under that
    // name; another code of the opening when a step of the set-up failed.
    // Whatever fails leaves nothing set up.
    virtual std::int32_t Attach(const std::string& serverName) = 0;
    // Harmless when not attached.
    virtual void Detach() = 0;
    // One try. When it returns Answered, every room holds what the module
    // read there; otherwise the stream's rooms may hold anything.
    virtual TryOutcome Try(std::vector<std::uint8_t>& stream, const std::vector<Room>& rooms,
                           std::chrono::milliseconds timeout) = 0;
};

}  // namespace ipc
