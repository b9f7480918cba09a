#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsuipc/core/IpcExchange.h"
#include "fsuipc/core/IpcLink.h"
#include "fsuipc/core/IpcProtocol.h"
#include "fsuipc/core/IpcTransport.h"

namespace ipc {

// Tries, waits and server names of the link. The defaults are the ones the
// recorder runs with; tests pass short ones.
struct IpcClientOptions {
    // The first name that answers is used; kWrongVersion names a bad version
    // behind the first name, kWrongVersionOnSecondName behind any later one.
    std::vector<std::string> serverNames{wire::kModuleName, wire::kNetworkClientName};
    int tries = 10;
    std::chrono::milliseconds tryTimeout{2000};
    // Also after the last failed try, so a dead server holds an exchange for
    // tries * (tryTimeout + pause).
    std::chrono::milliseconds pause{100};
};

// The link to the simulator over the platform's exchange: the queue in the
// request stream of IpcProtocol.h, its limit, the tries, the version check
// and the result codes of IpcLink.h. Not thread-safe: one thread makes all calls.
class IpcClient : public IpcLink {
  public:
    explicit IpcClient(std::unique_ptr<IpcExchange> exchange, IpcClientOptions options = {});
    // Over a byte stream, with the socket framing (SocketExchange).
    explicit IpcClient(std::unique_ptr<IpcTransport> transport, IpcClientOptions options = {});
    ~IpcClient() override;  // releases an open link
    IpcClient(const IpcClient&) = delete;
    IpcClient& operator=(const IpcClient&) = delete;

    bool OpenIpcLink(std::uint32_t requestedVersion, std::int32_t& result) override;
    // A destination must have room for `size` bytes until the next
    // ProcessIpcQueue; a source must hold `size` bytes during the call.
    bool QueueIpcRead(std::uint32_t offset, std::uint32_t size, void* destination,
                      std::int32_t& result) override;
    bool QueueIpcWrite(std::uint32_t offset, std::uint32_t size, const void* source,
                       std::int32_t& result) override;
    bool ProcessIpcQueue(std::int32_t& result) override;
    void CloseIpcLink() override;

    bool IsOpen() const { return open_; }
    // Of the open link; 0 while closed.
    std::uint16_t SimulatorVersion() const { return simulatorVersion_; }

  private:
    struct PendingRead {
        void* destination;
        IpcExchange::Room room;
    };

    bool Admit(std::uint32_t kind, std::uint32_t size, std::int32_t& result);
    void ClearQueue();
    // One exchange of `stream` with its tries; returns the result code and,
    // on success only, copies each read's room to its destination.
    std::int32_t Exchange(std::vector<std::uint8_t>& stream, const std::vector<PendingRead>& reads);

    std::unique_ptr<IpcExchange> exchange_;
    IpcClientOptions options_;
    bool open_ = false;
    std::uint16_t simulatorVersion_ = 0;
    std::vector<std::uint8_t> stream_;  // the queued records
    std::vector<PendingRead> reads_;
    std::vector<IpcExchange::Room> rooms_;
    std::uint64_t counted_ = 0;  // against wire::kRequestLimit
};

}  // namespace ipc
