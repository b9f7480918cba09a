#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ipc {

// The byte stream under the link. The client does all the protocol work, so
// a transport only connects by name, moves bytes and says why it could not.
class IpcTransport {
  public:
    using Clock = std::chrono::steady_clock;
    enum class ReceiveStatus { Done, TimedOut, Lost };

    virtual ~IpcTransport() = default;

    // True when a server answers under that name; false at once otherwise.
    virtual bool Connect(const std::string& serverName) = 0;
    // Harmless when not connected.
    virtual void Disconnect() = 0;
    // False when the bytes could not be handed to the server (no connection).
    virtual bool Send(const std::uint8_t* bytes, std::size_t size) = 0;
    // Fills exactly `size` bytes, waiting until `deadline` at the latest;
    // Lost when the connection ends first.
    virtual ReceiveStatus Receive(std::uint8_t* bytes, std::size_t size,
                                  Clock::time_point deadline) = 0;
    // Bytes that have arrived and were not asked for yet.
    virtual std::size_t Pending() = 0;
    virtual void DiscardPending() = 0;
};

}  // namespace ipc
