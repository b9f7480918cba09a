#pragma once

#include <memory>

#include "fsuipc/core/IpcExchange.h"
#include "fsuipc/core/IpcTransport.h"

namespace ipc {

// The exchange over a byte stream: the socket framing of IpcProtocol.h, with
// a fresh sequence number for every try.
class SocketExchange final : public IpcExchange {
  public:
    explicit SocketExchange(std::unique_ptr<IpcTransport> transport);

    std::int32_t Attach(const std::string& serverName) override;
    void Detach() override;
    TryOutcome Try(std::vector<std::uint8_t>& stream, const std::vector<Room>& rooms,
                   std::chrono::milliseconds timeout) override;

  private:
    TryOutcome AwaitAnswer(std::uint32_t sequence, std::vector<std::uint8_t>& data,
                           IpcTransport::Clock::time_point deadline);

    std::unique_ptr<IpcTransport> transport_;
    std::uint32_t sequence_ = 0;
    std::vector<std::uint8_t> frame_;
    std::vector<std::uint8_t> data_;
};

}  // namespace ipc
