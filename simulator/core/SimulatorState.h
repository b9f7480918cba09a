#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fsuipc/core/IpcProtocol.h"
#include "simulator/core/OffsetSpace.h"
#include "simulator/core/Scenario.h"

namespace simulator {

// What the stand-in tells a client that opens the link, on every platform:
// by default a usable module in the simulator's 2004 edition.
struct SimulatorVersions {
    std::uint32_t interfaceVersion = ipc::wire::kMinimumInterfaceVersion;
    std::uint16_t simulatorVersion = 7;
    std::uint16_t marker = ipc::wire::kInterfaceMarker;
};

// The stand-in simulator without its socket or window: the offset space, the
// hot-key slots, the on-screen message and the scenario, driven by request
// streams of the link's protocol.
//
// Hot keys: a client arms a slot by writing a non-zero value to it (a zero
// disarms it). Pressing the key of an armed slot flips the top bit of the
// armed value, so the slot reads back differently until a client writes to
// it again. A key whose slot is not armed does nothing.
//
// Messages: a client write that touches the display control word at 0x32FA
// shows the text then at 0x3380 (up to its first zero byte, at most 128).
class SimulatorState {
  public:
    static constexpr std::uint32_t kWaypointSlot = 0x3210;
    static constexpr std::uint32_t kEndSlot = 0x3214;
    static constexpr std::uint32_t kMessageText = 0x3380;
    static constexpr std::uint32_t kMessageSize = 128;
    static constexpr std::uint32_t kDisplayControl = 0x32FA;
    static constexpr std::uint32_t kPressedFlag = 0x80000000;

    // `now` gives monotonic seconds; by default the steady clock.
    explicit SimulatorState(SimulatorVersions versions = {},
                            std::vector<ScenarioStep> scenario = {},
                            std::function<double()> now = {});

    // One request body in, its whole answer frame out. A malformed request,
    // or one that reaches past the offset space, is refused with nothing done.
    std::vector<std::uint8_t> Serve(const std::vector<std::uint8_t>& body);
    // The exchange area as the module serves it: walks the stream up to its
    // end word and puts each read's bytes in its room. False, with nothing
    // done, for a stream it cannot walk or one that reaches past the offset
    // space.
    bool ServeArea(std::uint8_t* area, std::size_t size);
    // The refusal the server sends while told to refuse everything.
    static std::vector<std::uint8_t> Refusal(const std::vector<std::uint8_t>& body);

    // Sets bytes as the simulator itself would: no slot is armed and no
    // message shown by it.
    void Apply(const Assignment& assignment);
    // False when no client has armed the key's slot.
    bool Press(HotKey key);
    // Carries out the scenario steps that have fallen due; the scenario's
    // clock starts when a client first reads the interface version.
    void RunDueSteps();
    bool ScenarioStarted() const { return started_; }
    std::size_t StepsLeft() const { return scenario_.size() - nextStep_; }

    const OffsetSpace& Space() const { return space_; }

    // Each shown message, as sent (bytes as they are).
    void SetMessageSink(std::function<void(const std::string&)> sink) {
        messageSink_ = std::move(sink);
    }
    // What the scenario does, for a person watching.
    void SetNoteSink(std::function<void(const std::string&)> sink) { noteSink_ = std::move(sink); }

  private:
    // Carries out records already checked, reads into their rooms in `stream`.
    void CarryOut(const std::vector<ipc::wire::RequestRecord>& records, std::uint8_t* stream);
    void ClientWrote(std::uint32_t offset, std::uint32_t size);
    void Note(const std::string& text);

    OffsetSpace space_;
    std::uint32_t armed_[2] = {0, 0};
    std::vector<ScenarioStep> scenario_;
    std::size_t nextStep_ = 0;
    std::function<double()> now_;
    bool started_ = false;
    double start_ = 0;
    std::function<void(const std::string&)> messageSink_;
    std::function<void(const std::string&)> noteSink_;
};

}  // namespace simulator
