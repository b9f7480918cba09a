/*
 * Runs the recorder's connection with the simulator over an IPC link and reports through a
 * ConnectionView. Connect opens the link, may reload the log, arms the two hot-key slots and
 * starts the tick. Each tick samples the slots and the flight values, registers a waypoint on a
 * press or a lagging AutoReg counter, and ends the connection when the end slot changes. Each
 * handler runs inside Guarded, so a RuntimeError stops it midway and reaches the error box.
 */
#include "recorder/core/Recorder.h"

#include <bit>

#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "recorder/core/WaypointRecord.h"

namespace recorder {

// The simulator's words are little-endian and are read straight into the
// snapshot's fields and written straight from our own.
static_assert(std::endian::native == std::endian::little);

Recorder::Recorder(ipc::IpcLink& link, ConnectionView& view, common::Locale locale)
    : link_(link), view_(view), locale_(std::move(locale)) {}

template <typename Handler>
void Recorder::Guarded(Handler handler) {
    try {
        handler();
    } catch (const common::RuntimeError& e) {
        view_.ShowError(e);
    }
}

std::string Recorder::LogPath() const {
    return common::JoinPath(flightDir_, kLogFileName);
}

// Cleared first so that a read that throws leaves the folder empty rather than an earlier value.
void Recorder::FormCreate(common::SettingsStore& store, const std::string& defaultFolder) {
    flightDir_.clear();
    Guarded([&] { flightDir_ = common::ReadFlightDir(store, defaultFolder); });
}

// timerOn_ lets Timer1Timer ignore a tick that was already queued when the timer stopped.
void Recorder::SetTimer(bool active) {
    timerOn_ = active;
    view_.SetTimerActive(active);
}

void Recorder::QueueSimMessage(const std::string& text) {
    // Zero-filled and copied from at most 128 characters; the control word follows the text in the
    // same queue, and nothing goes out until the caller processes it.
    char area[offsets::kMessageTextSize] = {};
    text.copy(area, sizeof area);
    link_.QueueIpcWrite(offsets::kMessageText, sizeof area, area, ipcResult_);
    link_.QueueIpcWrite(offsets::kMessageControl, sizeof kDisplayControl, &kDisplayControl,
                        ipcResult_);
}

void Recorder::LConnettiClick() {
    Guarded([&] {
        // A failed open returns before anything else changes, leaving the counters and the list as
        // they were.
        const bool opened = link_.OpenIpcLink(0, ipcResult_);
        view_.ShowStatus(ipc::IpcResultText(ipcResult_));
        if (!opened) return;

        logLines_.emplace();
        autoRegCounter_ = 1;
        waypointCounter_ = 0;
        // Until the arming below, a failed resume load leaves it this way.
        state_ = State::Stalled;

        // On Yes the counters go on from the line count; the 16-bit AutoReg counter wraps, so
        // 70000 lines set it to 4464. A LoadLines that throws leaves the state Stalled, with an
        // empty list, the keys unarmed and the tick off.
        if (view_.AskYesNo(kResumeQuestion)) {
            *logLines_ = common::LoadLines(LogPath());
            view_.ShowMemoLines(*logLines_);
            waypointCounter_ = static_cast<std::int32_t>(logLines_->size());
            autoRegCounter_ = static_cast<std::uint16_t>(logLines_->size());
        }

        // Any value other than these that is read back later counts as a press; this exchange's
        // result is not checked.
        link_.QueueIpcWrite(offsets::kWaypointKeySlot, 4, &kWaypointHotKey, ipcResult_);
        link_.QueueIpcWrite(offsets::kEndKeySlot, 4, &kEndHotKey, ipcResult_);
        QueueSimMessage(kGreetingText);
        link_.ProcessIpcQueue(ipcResult_);

        SetTimer(true);
        state_ = State::Connected;
    });
}

void Recorder::LChiudiClick() {
    Guarded([&] {
        link_.CloseIpcLink();
        view_.ShowStatus(kClosedText);
        SetTimer(false);
        // Captured because the save branch sets Ended before saving.
        const bool resumeFailed = state_ == State::Stalled;
        if (!logLines_) {
            state_ = State::Idle;
            return;
        }
        // A log that exists but could not be read must not be replaced by
        // the empty list of the failed resume.
        if (!resumeFailed) {
            // Should the save fail, the list stays for another Disconnect.
            state_ = State::Ended;
            // If the save throws, Guarded catches it, the state stays Ended and the list survives
            // for another try.
            common::SaveLines(LogPath(), *logLines_);
        }
        logLines_.reset();
        state_ = State::Idle;
    });
}

void Recorder::Timer1Timer() {
    if (!timerOn_) return;
    Guarded([&] {
        std::uint32_t waypointKey = 0;
        std::uint32_t endKey = 0;
        // A failed key read skips the whole tick, end check included.
        if (!SampleSimulator(waypointKey, endKey)) return;
        // Failing a press, AutoReg steps its counter once per tick toward GpsValue616C and
        // registers at each step: counter 3 and value 5 give registrations on two ticks, then
        // stop.
        if (waypointKey != kWaypointHotKey) {
            RegisterWaypoint();
        } else if (view_.AutoRegOn() &&
                   static_cast<std::uint32_t>(autoRegCounter_) != snapshot_.GpsValue616C) {
            autoRegCounter_ = static_cast<std::uint16_t>(autoRegCounter_ + 1);
            RegisterWaypoint();
        }
        // Checked after any registration, so a tick that sees both keys records the waypoint
        // before closing.
        if (endKey != kEndHotKey) EndConnection();
    });
}

bool Recorder::SampleSimulator(std::uint32_t& waypointKey, std::uint32_t& endKey) {
    std::uint32_t keys[2] = {};
    link_.QueueIpcRead(offsets::kWaypointKeySlot, 4, &keys[0], ipcResult_);
    link_.QueueIpcRead(offsets::kEndKeySlot, 4, &keys[1], ipcResult_);
    if (!link_.ProcessIpcQueue(ipcResult_)) return false;
    waypointKey = keys[0];
    endKey = keys[1];

    // Read into a copy, so only a whole successful exchange changes the
    // snapshot, whatever a failing link leaves in the destinations.
    SimSnapshot next = snapshot_;
    std::uint8_t hour[2] = {next.ClockHour, 0};
    std::uint8_t minute[2] = {next.ClockMinute, 0};
    struct Read {
        std::uint32_t offset;
        std::uint32_t size;
        void* destination;
    };
    // Each value fills the field it lands in, so the size read is that field's.
    const auto into = [](std::uint32_t offset, auto& field) {
        // Sizes follow the fields: the fuel array is 60 bytes, each ident 6, the distance an
        // 8-byte double.
        return Read{offset, static_cast<std::uint32_t>(sizeof field), &field};
    };
    const Read reads[] = {
        into(offsets::kClockHour, hour),
        into(offsets::kClockMinute, minute),
        into(offsets::kHeading, next.HeadingRaw),
        into(offsets::kVisibility, next.VisibilityRaw),
        into(offsets::kQnh, next.QnhRaw),
        into(offsets::kWindDirection, next.WindDirectionRaw),
        into(offsets::kWindSpeed, next.WindSpeedRaw),
        into(offsets::kVariation, next.VariationRaw),
        into(offsets::kTemperature, next.TemperatureRaw),
        into(offsets::kCloudCover, next.CloudCoverRaw),
        into(offsets::kFuelTanks, next.FuelTanks),
        into(offsets::kAltitudeFraction, next.AltitudeFraction),
        into(offsets::kAltitudeMetres, next.AltitudeMetres),
        into(offsets::kGpsDistance, next.GpsDistance6048),
        into(offsets::kGpsIdent6081, next.GpsIdent6081),
        into(offsets::kGpsIdent60A4, next.GpsIdent60A4),
        into(offsets::kGps60E4, next.GpsValue60E4),
        into(offsets::kGps60E8, next.GpsValue60E8),
        into(offsets::kGps6120, next.GpsValue6120),
        into(offsets::kGps616C, next.GpsValue616C),
        into(offsets::kGps6198, next.GpsValue6198),
        into(offsets::kGps619C, next.GpsValue619C),
    };
    for (const Read& r : reads) link_.QueueIpcRead(r.offset, r.size, r.destination, ipcResult_);
    // A failed second exchange keeps the old snapshot but still returns true, so a press on this
    // tick registers the older values.
    if (link_.ProcessIpcQueue(ipcResult_)) {
        next.ClockHour = hour[0];
        next.ClockMinute = minute[0];
        snapshot_ = next;
    }
    return true;
}

void Recorder::RegisterWaypoint() {
    // The number is a signed 32-bit count; its wrap goes through unsigned
    // arithmetic because signed overflow is undefined.
    waypointCounter_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(waypointCounter_) + 1u);
    const std::string line = WaypointRecord::From(snapshot_, locale_.timeSeparator).Line();
    const std::string message = WaypointMessage(waypointCounter_);

    QueueSimMessage(message);
    // Re-arming lets the next press be seen; this exchange's result is not checked either.
    link_.QueueIpcWrite(offsets::kWaypointKeySlot, 4, &kWaypointHotKey, ipcResult_);
    link_.ProcessIpcQueue(ipcResult_);

    view_.PlayRegistrationSound();
    view_.AppendMemoLine(line);
    // The whole list is rewritten at every registration, so the cost grows with the log; after a
    // failed save the line stays in the list for the next save.
    logLines_->push_back(line);
    common::SaveLines(LogPath(), *logLines_);
}

void Recorder::EndConnection() {
    // Cleared, not re-armed; the list stays for Disconnect to save.
    const std::uint32_t cleared = 0;
    link_.QueueIpcWrite(offsets::kEndKeySlot, 4, &cleared, ipcResult_);
    QueueSimMessage(kGoodbyeText);
    link_.ProcessIpcQueue(ipcResult_);
    link_.CloseIpcLink();
    SetTimer(false);
    view_.ShowStatus(kClosedText);
    state_ = State::Ended;
}

}  // namespace recorder
