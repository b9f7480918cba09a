#include "simulator/qt/SimulatorServer.h"

#include <QLocalSocket>

#include "common/qt/OwnFolder.h"

namespace simulator {

namespace {
constexpr int kScenarioTickMs = 50;
}

SimulatorServer::SimulatorServer(SimulatorState& state, QObject* parent)
    : QObject(parent), state_(state), server_(this), scenarioTimer_(this) {
    connect(&server_, &QLocalServer::newConnection, this, &SimulatorServer::Accept);
    connect(&scenarioTimer_, &QTimer::timeout, this, [this] { state_.RunDueSteps(); });
}

SimulatorServer::~SimulatorServer() {
    DropConnections();
    server_.close();
}

bool SimulatorServer::Listen(const std::string& name, std::string& error) {
    const QString serverName = common::OwnServerName(QString::fromStdString(name));
    if (serverName.isEmpty()) {
        error = "no folder of the user's own to serve in";
        return false;
    }
    // Listening with access options replaces a socket file of the same name
    // without a word, so a live server is looked for first; a file that no
    // server answers on is left from one that died.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.state() == QLocalSocket::ConnectedState || probe.waitForConnected(1000)) {
        error = "another server already answers under \"" + name + "\"";
        return false;
    }
    QLocalServer::removeServer(serverName);
    // Only the user who started the stand-in may talk to it.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(serverName)) return true;
    error = server_.errorString().toStdString();
    return false;
}

void SimulatorServer::StartScenarioClock() {
    scenarioTimer_.start(kScenarioTickMs);
}

void SimulatorServer::DropConnections() {
    auto clients = std::move(clients_);
    clients_.clear();
    for (auto& [socket, reader] : clients) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void SimulatorServer::Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Only the user who started the stand-in is served.
        if (!common::PeerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        clients_[socket];
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            clients_.erase(socket);
            socket->deleteLater();
        });
    }
}

void SimulatorServer::ReadFrom(QLocalSocket* socket) {
    const auto client = clients_.find(socket);
    if (client == clients_.end()) return;
    ipc::wire::FrameReader& reader = client->second;
    const QByteArray bytes = socket->readAll();
    reader.Append(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size()));
    std::vector<std::uint8_t> body;
    for (;;) {
        const auto result = reader.Next(body);
        if (result == ipc::wire::FrameReader::Result::NeedMore) return;
        if (result == ipc::wire::FrameReader::Result::Broken) {
            // The stream cannot be followed past a length like that: refuse
            // and hang up, so the client learns at once.
            const auto refusal = SimulatorState::Refusal({});
            socket->write(reinterpret_cast<const char*>(refusal.data()),
                          static_cast<qint64>(refusal.size()));
            socket->flush();
            clients_.erase(client);
            socket->disconnectFromServer();
            return;
        }
        if (stopAnswering_) continue;
        const auto answer = refuseRequests_ ? SimulatorState::Refusal(body) : state_.Serve(body);
        socket->write(reinterpret_cast<const char*>(answer.data()),
                      static_cast<qint64>(answer.size()));
    }
}

}  // namespace simulator
