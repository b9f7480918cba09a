#pragma once

#include <QThread>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulator/core/Scenario.h"
#include "simulator/core/SimulatorState.h"

namespace simulator {

class SimulatorServer;

struct StandInOptions {
    std::string name;  // empty: a fresh name no other server holds
    SimulatorVersions versions;
    std::vector<ScenarioStep> scenario;  // ParseScenario / LoadScenario
    // true: the scenario's time moves only with AdvanceScenarioTo, so a test
    // can play a flight without waiting for it.
    bool manualClock = false;
};

// The simulator stand-in on a thread of its own, for tests: it serves the
// link under Name() from construction to destruction, and every method
// below may be called from any thread (each waits for the stand-in's thread
// to carry it out, so its effect is in place when it returns).
//
//     InProcessSimulator sim;                        // or sim(options)
//     IpcClientOptions o;
//     o.serverNames = {sim.Name()};
//     o.tryTimeout = std::chrono::milliseconds(200);  // short waits in tests
//     auto link = MakeLocalSocketIpcLink(o);          // LocalSocketIpcLink.h
//     link->OpenIpcLink(0, result);
//     sim.Set("GpsValue616C=2");                      // scenario syntax
//     sim.PressWaypointKey();                         // once a client armed 0x3210
//     sim.Messages();                                 // {"Welcome on board ..."}
//
// The client may live on the test's thread. When the process has no
// application object yet, the first stand-in makes a QCoreApplication that
// lasts until the process ends; a test that needs a QApplication of its own
// (QTEST_MAIN) makes it before the first stand-in.
class InProcessSimulator {
  public:
    explicit InProcessSimulator(StandInOptions options = {});  // throws RuntimeError
    ~InProcessSimulator();
    InProcessSimulator(const InProcessSimulator&) = delete;
    InProcessSimulator& operator=(const InProcessSimulator&) = delete;

    const std::string& Name() const { return name_; }

    // "NAME=VALUE" as in a scenario's set step: "ClockHour=14",
    // "FuelTanks[2]=4194304", "GpsIdent6081=LIRF", "0x3210:4=0". Sets the
    // bytes as the simulator would: arms no slot, shows no message. Throws
    // RuntimeError for a bad assignment.
    void Set(const std::string& assignment);
    std::vector<std::uint8_t> ReadBytes(std::uint32_t offset, std::uint32_t size);
    std::uint64_t ReadUnsigned(std::uint32_t offset, std::uint32_t size);  // little-endian

    // False when no client has armed the key's slot (then nothing changes).
    bool PressWaypointKey();
    bool PressEndKey();

    // Every message shown so far, oldest first.
    std::vector<std::string> Messages();

    // Test switches.
    void StopAnswering(bool on = true);   // requests are read and never answered: code 11
    void RefuseRequests(bool on = true);  // every request is refused: code 13
    void DropConnection();                // hangs up on every client: code 12 from then on
    int ConnectionCount();

    // Manual clock only: runs the scenario steps due by `second` after the
    // first opening of a link; false (nothing done) before that opening.
    bool AdvanceScenarioTo(std::uint32_t second);
    std::size_t ScenarioStepsLeft();

  private:
    template <class F>
    void OnServerThread(F&& work);
    void Stop();

    std::string name_;
    QThread thread_;
    std::unique_ptr<SimulatorState> state_;
    SimulatorServer* server_ = nullptr;  // lives and dies on thread_
    std::vector<std::string> messages_;  // touched on thread_ only
    double manualNow_ = 0;               // touched on thread_ only
};

}  // namespace simulator
