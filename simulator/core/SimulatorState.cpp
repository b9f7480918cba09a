/*
 * Plays the simulator's side of the link on one OffsetSpace. Serve answers a whole request body
 * with a frame, and ServeArea works in place on an exchange area. Both check every record before
 * CarryOut does the reads and writes. CarryOut watches client writes for hot-key arming and
 * messages. The first read of the interface version starts the scenario clock, after which
 * RunDueSteps applies the steps that are due at each request.
 */
#include "simulator/core/SimulatorState.h"

#include <chrono>
#include <cmath>

namespace simulator {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Overlaps(std::uint32_t offset, std::uint32_t size, std::uint32_t first, std::uint32_t count) {
    // Half-open ranges; a zero size never overlaps. A 1-byte write at 0x3213 touches the slot at
    // 0x3210, and one at 0x3214 does not.
    return size > 0 && offset < first + count && first < offset + size;
}

std::uint32_t SlotOf(HotKey key) {
    return key == HotKey::Waypoint ? SimulatorState::kWaypointSlot : SimulatorState::kEndSlot;
}

const char* KeyName(HotKey key) {
    return key == HotKey::Waypoint ? "waypoint" : "end";
}

}  // namespace

SimulatorState::SimulatorState(SimulatorVersions versions, std::vector<ScenarioStep> scenario,
                               std::function<double()> now)
    : scenario_(std::move(scenario)), now_(now ? std::move(now) : SteadySeconds) {
    space_.WriteUnsigned(ipc::wire::kInterfaceVersionOffset, 4, versions.interfaceVersion);
    space_.WriteUnsigned(ipc::wire::kSimulatorVersionOffset, 2, versions.simulatorVersion);
    space_.WriteUnsigned(ipc::wire::kSimulatorVersionOffset + 2, 2, versions.marker);
}

std::vector<std::uint8_t> SimulatorState::Refusal(const std::vector<std::uint8_t>& body) {
    const auto request = ipc::wire::ParseRequestBody(body.data(), body.size());
    return ipc::wire::MakeAnswerFrame(request.sequence, ipc::wire::kRefused, {});
}

std::vector<std::uint8_t> SimulatorState::Serve(const std::vector<std::uint8_t>& body) {
    // Steps already due are applied first, so this request sees them.
    RunDueSteps();
    const auto request = ipc::wire::ParseRequestBody(body.data(), body.size());
    bool valid = request.wellFormed;
    for (const auto& r : request.records) valid = valid && OffsetSpace::Contains(r.offset, r.size);
    // Checked before CarryOut, so a refused request changes nothing at all.
    if (!valid) return ipc::wire::MakeAnswerFrame(request.sequence, ipc::wire::kRefused, {});

    // Reads fill their rooms at r.at in a copy of the body. The answer gathers those rooms in
    // record order, and writes add nothing to it.
    std::vector<std::uint8_t> stream = body;
    CarryOut(request.records, stream.data());
    std::vector<std::uint8_t> data;
    for (const auto& r : request.records) {
        if (r.kind != ipc::wire::kReadRecord) continue;
        const auto room = stream.begin() + static_cast<std::ptrdiff_t>(r.at);
        data.insert(data.end(), room, room + r.size);
    }
    return ipc::wire::MakeAnswerFrame(request.sequence, 0, data);
}

bool SimulatorState::ServeArea(std::uint8_t* area, std::size_t size) {
    RunDueSteps();
    std::vector<ipc::wire::RequestRecord> records;
    if (!ipc::wire::WalkStream(area, size, ipc::wire::StreamEnd::EndOfStream, records))
        return false;
    for (const auto& r : records) {
        if (!OffsetSpace::Contains(r.offset, r.size)) return false;
    }
    CarryOut(records, area);
    return true;
}

void SimulatorState::CarryOut(const std::vector<ipc::wire::RequestRecord>& records,
                              std::uint8_t* stream) {
    bool opening = false;
    for (const auto& r : records) {
        if (r.kind == ipc::wire::kReadRecord) {
            space_.Read(r.offset, r.size, stream + r.at);
            opening = opening || Overlaps(r.offset, r.size, ipc::wire::kInterfaceVersionOffset, 4);
        } else {
            space_.Write(r.offset, r.size, stream + r.at);
            ClientWrote(r.offset, r.size);
        }
    }
    // Only the first opening read starts the clock. The steps due at second 0 then run at once,
    // after this request's reads and writes.
    if (opening && !started_) {
        started_ = true;
        start_ = now_();
        RunDueSteps();
    }
}

void SimulatorState::ClientWrote(std::uint32_t offset, std::uint32_t size) {
    for (HotKey key : {HotKey::Waypoint, HotKey::End}) {
        const std::uint32_t slot = SlotOf(key);
        if (Overlaps(offset, size, slot, 4)) {
            // A write of even one byte re-reads all 4 slot bytes; a zero stored disarms the key.
            armed_[static_cast<int>(key)] =
                static_cast<std::uint32_t>(space_.ReadUnsigned(slot, 4));
        }
    }
    if (Overlaps(offset, size, kDisplayControl, 2) && messageSink_) {
        std::string text;
        for (std::uint32_t i = 0; i < kMessageSize; ++i) {
            // Sent on every write that touches the control word, even when the text is unchanged.
            const auto c = static_cast<char>(space_.ReadUnsigned(kMessageText + i, 1));
            if (c == '\0') break;
            text += c;
        }
        messageSink_(text);
    }
}

void SimulatorState::Apply(const Assignment& assignment) {
    space_.Write(assignment.offset, static_cast<std::uint32_t>(assignment.bytes.size()),
                 assignment.bytes.data());
}

bool SimulatorState::Press(HotKey key) {
    const std::uint32_t armed = armed_[static_cast<int>(key)];
    if (armed == 0) {
        Note(std::string(KeyName(key)) + " key pressed, but no client has armed it");
        return false;
    }
    // Press leaves armed_ unchanged and bypasses ClientWrote, so a second press before a new
    // client write stores the same flipped value again.
    space_.WriteUnsigned(SlotOf(key), 4, armed ^ kPressedFlag);
    Note(std::string(KeyName(key)) + " key pressed");
    return true;
}

void SimulatorState::RunDueSteps() {
    if (!started_) return;
    // Floored, so at 2.9 s elapsed a step at second 3 still waits.
    const double elapsed = std::floor(now_() - start_);
    while (nextStep_ < scenario_.size() && scenario_[nextStep_].second <= elapsed) {
        const ScenarioStep& step = scenario_[nextStep_++];
        if (step.press) {
            Press(step.key);
        } else {
            for (const auto& a : step.assignments) Apply(a);
        }
    }
}

void SimulatorState::Note(const std::string& text) {
    if (noteSink_) noteSink_(text);
}

}  // namespace simulator
