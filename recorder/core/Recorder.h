#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/core/LineFile.h"
#include "common/core/Locale.h"
#include "common/core/PilotSettings.h"
#include "common/core/SettingsStore.h"
#include "fsuipc/core/IpcLink.h"
#include "recorder/core/ConnectionView.h"
#include "recorder/core/SimSnapshot.h"

namespace recorder {

// The values the hot-key slots are armed with; a slot whose read-back value
// differs in any way counts as pressed.
inline constexpr std::uint32_t kWaypointHotKey = 0x103BD;
inline constexpr std::uint32_t kEndHotKey = 0x103BE;
// Tells the simulator to show the message text just written.
inline constexpr std::uint16_t kDisplayControl = 5;
inline constexpr const char* kGreetingText =
    "Welcome on board by Velmara Airlines and Quorvex 2004";
inline constexpr const char* kGoodbyeText = "END CONNECTION, GOODBYE";
inline constexpr const char* kResumeQuestion = "Resume Broken Connection?";
inline constexpr const char* kClosedText = "Closed";
inline constexpr const char* kLogFileName = "FS98.log";

// The recorder's connection with the simulator: the handlers of its window
// and the state that lives from one click to the next. A run-time error that
// escapes a handler ends that handler and goes to the view's error box; what
// the handler changed before it stays changed.
class Recorder {
  public:
    enum class State {
        Idle,       // link closed, tick off, no line list
        Connected,  // link open, tick on, line list
        Ended,      // the end key closed the link; the list waits for Disconnect
        Stalled,    // link open but the resume load failed: tick off, list empty
    };

    Recorder(ipc::IpcLink& link, ConnectionView& view, common::Locale locale);

    // Reads the flight folder once; a value of the wrong type leaves it empty.
    void FormCreate(common::SettingsStore& store,
                    const std::string& defaultFolder = common::DefaultFolder());
    void LConnettiClick();  // Connect
    void LChiudiClick();    // Disconnect
    void Timer1Timer();     // the tick

    State GetState() const { return state_; }
    const std::string& FlightDir() const { return flightDir_; }
    std::string LogPath() const;
    const std::optional<common::Lines>& LogLines() const { return logLines_; }
    std::int32_t WaypointCounter() const { return waypointCounter_; }
    std::uint16_t AutoRegCounter() const { return autoRegCounter_; }
    std::int32_t IpcResult() const { return ipcResult_; }
    const SimSnapshot& Snapshot() const { return snapshot_; }

  private:
    template <typename Handler>
    void Guarded(Handler handler);

    bool SampleSimulator(std::uint32_t& waypointKey, std::uint32_t& endKey);
    void RegisterWaypoint();
    void EndConnection();
    void QueueSimMessage(const std::string& text);
    void SetTimer(bool active);

    ipc::IpcLink& link_;
    ConnectionView& view_;
    common::Locale locale_;

    State state_ = State::Idle;
    bool timerOn_ = false;
    std::string flightDir_;
    std::optional<common::Lines> logLines_;
    std::int32_t waypointCounter_ = 0;
    std::uint16_t autoRegCounter_ = 0;
    std::int32_t ipcResult_ = 0;
    SimSnapshot snapshot_;
};

}  // namespace recorder
