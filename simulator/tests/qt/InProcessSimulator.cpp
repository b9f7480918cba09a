/*
 * Runs a SimulatorState and its SimulatorServer on a private QThread and lets a test drive them
 * from another thread. Every accessor hands a lambda to OnServerThread, which runs it on the
 * server's thread and waits for it to return. Lambdas may therefore capture locals by reference,
 * and their results are in place afterwards. The constructor starts the thread and listens, and
 * Stop ends the thread, which deletes the server there.
 */
#include "simulator/tests/qt/InProcessSimulator.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <atomic>

#include "common/core/RuntimeError.h"
#include "simulator/qt/SimulatorServer.h"

namespace simulator {

namespace {
std::string FreshName() {
    static std::atomic<unsigned> counter{0};
    return "velmara-sim-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(QRandomGenerator::global()->generate());
}
// A thread's event loop runs only under an application object. A test
// program that has none (GoogleTest, Google Benchmark) gets one for the rest
// of the process.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // QCoreApplication keeps argc and argv by reference, so they are static. The application is
    // never deleted and so lasts until the process ends.
    static int argc = 1;
    static char name[] = "velmara-stand-in";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

}  // namespace

template <class F>
void InProcessSimulator::OnServerThread(F&& work) {
    QMetaObject::invokeMethod(server_, std::forward<F>(work), Qt::BlockingQueuedConnection);
}

InProcessSimulator::InProcessSimulator(StandInOptions options)
    : name_(options.name.empty() ? FreshName() : options.name) {
    EnsureApplication();
    // Left empty unless the clock is manual. The manual clock reads manualNow_, which only the
    // server thread touches.
    std::function<double()> clock;
    if (options.manualClock) clock = [this] { return manualNow_; };
    state_ = std::make_unique<SimulatorState>(options.versions, std::move(options.scenario),
                                              std::move(clock));
    state_->SetMessageSink([this](const std::string& text) { messages_.push_back(text); });

    // The server has no parent, so moveToThread may move it. deleteLater on finished deletes it on
    // thread_, before state_, which it refers to, is destroyed.
    server_ = new SimulatorServer(*state_);
    server_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, server_, &QObject::deleteLater);
    // The thread must be running before OnServerThread, or the blocking call would wait on a loop
    // that never runs.
    thread_.start();
    std::string error;
    bool listening = false;
    OnServerThread([&] {
        listening = server_->Listen(name_, error);
        if (listening && !options.manualClock) server_->StartScenarioClock();
    });
    // A throwing constructor runs no destructor, so the thread is stopped here before the QThread
    // member is destroyed.
    if (!listening) {
        Stop();
        throw common::RuntimeError("The simulator stand-in cannot serve \"" + name_ +
                                   "\": " + error);
    }
}

InProcessSimulator::~InProcessSimulator() {
    Stop();
}

void InProcessSimulator::Stop() {
    // The server is deleted on its own thread as that thread finishes.
    thread_.quit();
    thread_.wait();
    server_ = nullptr;
}

void InProcessSimulator::Set(const std::string& assignment) {
    // Parsed on the caller's thread, so a bad assignment throws before the server thread is
    // involved.
    const Assignment parsed = ParseAssignment(assignment);
    OnServerThread([&] { state_->Apply(parsed); });
}

std::vector<std::uint8_t> InProcessSimulator::ReadBytes(std::uint32_t offset, std::uint32_t size) {
    if (!OffsetSpace::Contains(offset, size)) throw common::errors::RangeCheck();
    std::vector<std::uint8_t> bytes(size);
    OnServerThread([&] { state_->Space().Read(offset, size, bytes.data()); });
    return bytes;
}

std::uint64_t InProcessSimulator::ReadUnsigned(std::uint32_t offset, std::uint32_t size) {
    // The range is checked on the caller's thread, and size is capped at 8, the width of the
    // result.
    if (size > 8 || !OffsetSpace::Contains(offset, size)) throw common::errors::RangeCheck();
    std::uint64_t value = 0;
    OnServerThread([&] { value = state_->Space().ReadUnsigned(offset, size); });
    return value;
}

bool InProcessSimulator::PressWaypointKey() {
    bool pressed = false;
    OnServerThread([&] { pressed = state_->Press(HotKey::Waypoint); });
    return pressed;
}

bool InProcessSimulator::PressEndKey() {
    bool pressed = false;
    OnServerThread([&] { pressed = state_->Press(HotKey::End); });
    return pressed;
}

std::vector<std::string> InProcessSimulator::Messages() {
    std::vector<std::string> copy;
    OnServerThread([&] { copy = messages_; });
    return copy;
}

void InProcessSimulator::StopAnswering(bool on) {
    OnServerThread([&] { server_->SetStopAnswering(on); });
}

void InProcessSimulator::RefuseRequests(bool on) {
    OnServerThread([&] { server_->SetRefuseRequests(on); });
}

void InProcessSimulator::DropConnection() {
    OnServerThread([&] { server_->DropConnections(); });
}

int InProcessSimulator::ConnectionCount() {
    int count = 0;
    OnServerThread([&] { count = server_->ConnectionCount(); });
    return count;
}

bool InProcessSimulator::AdvanceScenarioTo(std::uint32_t second) {
    bool started = false;
    // Nothing advances before the first opening, so manualNow_ is still 0 when the scenario
    // starts, and `second` counts from that opening.
    OnServerThread([&] {
        started = state_->ScenarioStarted();
        if (!started) return;
        manualNow_ = second;
        state_->RunDueSteps();
    });
    return started;
}

std::size_t InProcessSimulator::ScenarioStepsLeft() {
    std::size_t left = 0;
    OnServerThread([&] { left = state_->StepsLeft(); });
    return left;
}

}  // namespace simulator
