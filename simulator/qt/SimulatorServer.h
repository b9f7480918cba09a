#pragma once

#include <QLocalServer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "fsuipc/core/IpcProtocol.h"
#include "simulator/core/SimulatorState.h"

class QLocalSocket;

namespace simulator {

// Serves a SimulatorState on a local socket. Lives on one thread with an
// event loop; every call must come from that thread. Its parts are its
// children, so moveToThread takes them along.
class SimulatorServer : public QObject {
    Q_OBJECT

  public:
    explicit SimulatorServer(SimulatorState& state, QObject* parent = nullptr);
    ~SimulatorServer() override;

    // Serves under `name` (a socket of that name in the user's own folder, or
    // the path given), which no other live server may hold; only a client of
    // the same user is served. A socket file left behind by a server that
    // died is taken over. False and `error` when it cannot listen.
    bool Listen(const std::string& name, std::string& error);
    // Runs the scenario on the wall clock; without it only RunDueSteps calls
    // on the state move it.
    void StartScenarioClock();

    // Switches for tests.
    void SetStopAnswering(bool on) { stopAnswering_ = on; }    // requests are read, never answered
    void SetRefuseRequests(bool on) { refuseRequests_ = on; }  // every request gets code 13
    void DropConnections();  // closes every client's connection; new ones are accepted
    int ConnectionCount() const { return static_cast<int>(clients_.size()); }

  private:
    void Accept();
    void ReadFrom(QLocalSocket* socket);

    SimulatorState& state_;
    QLocalServer server_;
    QTimer scenarioTimer_;
    std::map<QLocalSocket*, ipc::wire::FrameReader> clients_;
    bool stopAnswering_ = false;
    bool refuseRequests_ = false;
};

}  // namespace simulator
