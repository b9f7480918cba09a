#pragma once

#include <QLocalSocket>
#include <chrono>
#include <memory>

#include "fsuipc/core/IpcClient.h"
#include "fsuipc/core/IpcTransport.h"

namespace ipc {

// The link's transport on this platform: a QLocalSocket (a Unix socket, a
// named pipe on Windows). It blocks in waitFor* calls, so it needs no event
// loop and serves a GUI thread or a test thread alike; it belongs to the
// thread that made it. A server name is a socket in the user's own folder
// (or the path given), and a server of another user is not talked to.
class LocalSocketTransport final : public IpcTransport {
  public:
    explicit LocalSocketTransport(std::chrono::milliseconds connectTimeout);

    bool Connect(const std::string& serverName) override;
    void Disconnect() override;
    bool Send(const std::uint8_t* bytes, std::size_t size) override;
    ReceiveStatus Receive(std::uint8_t* bytes, std::size_t size,
                          Clock::time_point deadline) override;
    std::size_t Pending() override;
    void DiscardPending() override;

  private:
    bool Connected() const { return socket_.state() == QLocalSocket::ConnectedState; }

    QLocalSocket socket_;
    std::chrono::milliseconds connectTimeout_;
};

// The recorder's link: IpcClient over a local socket.
std::unique_ptr<IpcClient> MakeLocalSocketIpcLink(IpcClientOptions options = {});

}  // namespace ipc
