/*
 * Implements the transport on a QLocalSocket using only blocking waitFor calls. Connect resolves
 * the name through common::OwnServerName and keeps the connection only when common::PeerIsSameUser
 * accepts the peer. Receive alternates read and waitForReadyRead until the asked-for count has
 * arrived, the deadline has passed or the socket has left the connected state.
 * MakeLocalSocketIpcLink puts one such transport under an IpcClient, reusing the try timeout as
 * the connect timeout.
 */
#include "fsuipc/qt/LocalSocketIpcLink.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "common/qt/OwnFolder.h"

namespace ipc {

namespace {
int MillisecondsUntil(IpcTransport::Clock::time_point deadline) {
    // Rounded up, so a try never gives up before its time is over.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - IpcTransport::Clock::now());
    // For example, 2.3 ms left becomes 3. A passed deadline gives a negative count, clamped to 0,
    // which the callers read as time over.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}
}  // namespace

LocalSocketTransport::LocalSocketTransport(std::chrono::milliseconds connectTimeout)
    : connectTimeout_(connectTimeout) {}

bool LocalSocketTransport::Connect(const std::string& serverName) {
    // Drops any earlier connection first, so every Connect starts from a new one.
    socket_.abort();
    const QString name = common::OwnServerName(QString::fromStdString(serverName));
    if (name.isEmpty()) return false;
    socket_.connectToServer(name);
    // connectToServer may already have connected. Otherwise an unconnected state means it failed
    // outright, and only an attempt still pending is waited for, up to connectTimeout_.
    if (!Connected() && (socket_.state() == QLocalSocket::UnconnectedState ||
                         !socket_.waitForConnected(static_cast<int>(connectTimeout_.count()))))
        return false;
    // What a server of another user answers must never reach the pilot's log.
    if (common::PeerIsSameUser(socket_)) return true;
    socket_.abort();
    return false;
}

void LocalSocketTransport::Disconnect() {
    socket_.abort();
}

bool LocalSocketTransport::Send(const std::uint8_t* bytes, std::size_t size) {
    if (!Connected()) return false;
    const auto written =
        socket_.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(size));
    // A short write is a failure. Flush pushes the bytes without waiting, and a connection that
    // dropped meanwhile still makes the send fail.
    if (written != static_cast<qint64>(size)) return false;
    socket_.flush();
    return Connected();
}

IpcTransport::ReceiveStatus LocalSocketTransport::Receive(std::uint8_t* bytes, std::size_t size,
                                                          Clock::time_point deadline) {
    std::size_t got = 0;
    while (got < size) {
        const qint64 n =
            socket_.read(reinterpret_cast<char*>(bytes + got), static_cast<qint64>(size - got));
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (!Connected()) return ReceiveStatus::Lost;
        const int wait = MillisecondsUntil(deadline);
        if (wait == 0) return ReceiveStatus::TimedOut;
        // Bytes still queued for sending go out while we wait, too.
        if (!socket_.waitForReadyRead(wait) && socket_.bytesAvailable() == 0) {
            if (!Connected()) return ReceiveStatus::Lost;
            if (MillisecondsUntil(deadline) == 0) return ReceiveStatus::TimedOut;
        }
    }
    return ReceiveStatus::Done;
}

std::size_t LocalSocketTransport::Pending() {
    // Picks up what the system holds for the socket without waiting.
    socket_.waitForReadyRead(0);
    return static_cast<std::size_t>(socket_.bytesAvailable());
}

void LocalSocketTransport::DiscardPending() {
    while (Pending() > 0) socket_.readAll();
}

std::unique_ptr<IpcClient> MakeLocalSocketIpcLink(IpcClientOptions options) {
    auto transport = std::make_unique<LocalSocketTransport>(options.tryTimeout);
    return std::make_unique<IpcClient>(std::move(transport), std::move(options));
}

}  // namespace ipc
