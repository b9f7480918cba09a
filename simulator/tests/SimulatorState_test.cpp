/*
 * Drives SimulatorState through Serve with request bodies as a client builds them, then checks the
 * answer frame and the offset space. Request builds bodies with the wire helpers, and Serve
 * unpacks an answer into its status and data. Each test covers one rule: records run in order, a
 * malformed request changes nothing, a key slot must be armed by a client before a press shows,
 * the display control word shows the queued text, and the scenario clock starts at the first
 * opening.
 */
#include "simulator/core/SimulatorState.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fsuipc/core/IpcProtocol.h"

namespace simulator {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A request body as the client builds it.
struct Request {
    // The body begins with four zero bytes before any record; the refusal cases below reject a
    // body of only those four bytes, and one of three.
    Bytes body = Bytes(4, 0);
    Request& Read(std::uint32_t offset, std::uint32_t size) {
        ipc::wire::AppendReadRecord(body, offset, size);
        return *this;
    }
    Request& Write(std::uint32_t offset, const Bytes& bytes) {
        ipc::wire::AppendWriteRecord(body, offset, static_cast<std::uint32_t>(bytes.size()),
                                     bytes.data());
        return *this;
    }
    Request& WriteU32(std::uint32_t offset, std::uint32_t value) {
        Bytes b(4);
        ipc::wire::PutU32(b.data(), value);
        return Write(offset, b);
    }
};

struct Answer {
    std::uint32_t status = 0;
    Bytes data;
};

// An answer frame starts with its length, which counts the bytes after those first four. The
// status word is at byte 8, and the data read follows from byte 12.
Answer Serve(SimulatorState& state, const Request& request) {
    const Bytes frame = state.Serve(request.body);
    EXPECT_GE(frame.size(), 12u);
    EXPECT_EQ(ipc::wire::GetU32(frame.data()), frame.size() - 4);
    return {ipc::wire::GetU32(frame.data() + 8), Bytes(frame.begin() + 12, frame.end())};
}

// Text cut or zero-padded to exactly `size` bytes, as a fixed-width field holds it.
Bytes Text(const std::string& text, std::size_t size) {
    Bytes bytes(size, 0);
    std::memcpy(bytes.data(), text.data(), std::min(size, text.size()));
    return bytes;
}

TEST(SimulatorStateTest, CarriesOutARequestInOrder) {
    SimulatorState state;
    // The data is every read's bytes joined in record order, 4 + 6 + 8 = 18 bytes in all. The 6
    // bytes read from 0x616B already show the write before them: 0, 1, 2, 3, 4, 0.
    const Answer a = Serve(state, Request()
                                      .Read(0x616C, 4)
                                      .Write(0x616C, {1, 2, 3, 4})
                                      .Read(0x616B, 6)
                                      .Read(ipc::wire::kInterfaceVersionOffset, 8));
    ASSERT_EQ(a.status, 0u);
    // versions: 0x19980005, 7 (the 2004 edition), marker
    const Bytes expected = {0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 5, 0, 0x98, 0x19, 7, 0, 0xDE, 0xFA};
    EXPECT_EQ(a.data, expected);
}

TEST(SimulatorStateTest, RefusesAMalformedRequestWithoutCarryingOutAnyOfIt) {
    struct Case {
        const char* what;
        Bytes body;
    };
    const Bytes prefix = Request().Write(0x616C, {7, 7, 7, 7}).body;  // must not stay
    auto with = [&](const Bytes& tail) {
        Bytes b = prefix;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // Each tail breaks one rule: a read ending past 0xFFFF, a record kind of 3, a read record one
    // byte short, a write that promises 8 bytes and carries 7, and a read one byte larger than
    // allowed.
    Bytes pastEnd, unknownKind, cutHeader, cutWrite, overLimit, zeroSizedTail;
    ipc::wire::AppendReadRecord(pastEnd, 0xFFFE, 4);
    ipc::wire::AppendU32(unknownKind, 3);
    ipc::wire::AppendU32(unknownKind, 0);
    ipc::wire::AppendU32(unknownKind, 0);
    ipc::wire::AppendReadRecord(cutHeader, 0, 4);
    cutHeader.pop_back();
    ipc::wire::AppendU32(cutWrite, ipc::wire::kWriteRecord);
    ipc::wire::AppendU32(cutWrite, 0x100);
    ipc::wire::AppendU32(cutWrite, 8);
    cutWrite.insert(cutWrite.end(), 7, 0);
    ipc::wire::AppendReadRecord(overLimit, 0, 32512 - 16 - 12 + 1);
    const Case cases[] = {
        {"read past the offset space", with(pastEnd)},
        {"write past the offset space", Request().Write(0xFFFF, {1, 2}).body},
        {"offset that wraps", Request().Read(0xFFFFFFFF, 2).body},
        {"unknown kind", with(unknownKind)},
        {"header cut short", with(cutHeader)},
        {"write bytes cut short", with(cutWrite)},
        {"over the limit", with(overLimit)},
        {"no records", Bytes(4, 0)},
        {"no sequence", Bytes(3, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh state per case, so a write left over from one case cannot show in the next.
        SimulatorState state;
        const Answer a = Serve(state, Request{c.body});
        EXPECT_EQ(a.status, ipc::wire::kRefused);
        EXPECT_TRUE(a.data.empty());
        EXPECT_EQ(state.Space().ReadUnsigned(0x616C, 4), 0u);
    }
}

TEST(SimulatorStateTest, APressedKeyReadsDifferentlyUntilItsSlotIsArmedAgain) {
    SimulatorState state;
    const auto slot = [&](std::uint32_t offset) {
        return static_cast<std::uint32_t>(state.Space().ReadUnsigned(offset, 4));
    };
    // Nobody armed the keys yet; a value the simulator itself puts there
    // does not arm them either.
    state.Apply({SimulatorState::kWaypointSlot, {0xBD, 0x03, 0x01, 0}});
    EXPECT_FALSE(state.Press(HotKey::Waypoint));
    EXPECT_EQ(slot(0x3210), 0x103BDu);

    // A client's write arms the slot. The value written is the one a press changes, and a later
    // client write restores it.
    Serve(state, Request().WriteU32(0x3210, 0x103BD).WriteU32(0x3214, 0x103BE));
    EXPECT_TRUE(state.Press(HotKey::Waypoint));
    EXPECT_NE(slot(0x3210), 0x103BDu);
    EXPECT_EQ(slot(0x3214), 0x103BEu);  // the other key is its own
    EXPECT_TRUE(state.Press(HotKey::Waypoint));
    EXPECT_NE(slot(0x3210), 0x103BDu);  // still pressed, not toggled back

    Serve(state, Request().WriteU32(0x3210, 0x103BD));
    EXPECT_EQ(slot(0x3210), 0x103BDu);

    EXPECT_TRUE(state.Press(HotKey::End));
    EXPECT_NE(slot(0x3214), 0x103BEu);
    Serve(state, Request().WriteU32(0x3214, 0));  // the recorder clears the end key
    EXPECT_FALSE(state.Press(HotKey::End));
    // Writing 0 disarms the key: the press is refused and the slot keeps its 0.
    EXPECT_EQ(slot(0x3214), 0u);

    // Arming through a wider write that covers the slot counts too.
    Serve(state, Request().Write(0x320E, {0, 0, 0xBE, 0x03, 0x01, 0}));
    EXPECT_TRUE(state.Press(HotKey::Waypoint));
    EXPECT_NE(slot(0x3210), 0x103BEu);
}

TEST(SimulatorStateTest, TheDisplayControlShowsTheTextThenInTheMessageArea) {
    SimulatorState state;
    std::vector<std::string> shown;
    state.SetMessageSink([&](const std::string& text) { shown.push_back(text); });
    const Bytes control = {5, 0};

    // The text at 0x3380 is shown when the control word at 0x32FA is written, read as it stands at
    // that moment. Zero padding ends the text, and 128 bytes with no zero show whole. Writing the
    // text alone shows nothing.
    Serve(state, Request().Write(0x3380, Text("Welcome on board", 128)).Write(0x32FA, control));
    Serve(state, Request().Write(0x3380, Text("not yet", 128)));
    Serve(state, Request().Write(0x32FA, control));
    // Queued after the control word, the text waits for the next one.
    Serve(state, Request().Write(0x32FA, control).Write(0x3380, Text("late", 128)));
    Serve(state, Request().Write(0x3380, Bytes(128, 'x')).Write(0x32FA, control));
    Serve(state, Request().Read(0x32FA, 2));  // reading shows nothing
    const std::vector<std::string> expected = {"Welcome on board", "not yet", "not yet",
                                               std::string(128, 'x')};
    EXPECT_EQ(shown, expected);
}

TEST(SimulatorStateTest, TheScenarioRunsOnItsClockFromTheFirstOpening) {
    double now = 100;
    const auto steps = ParseScenario({
        "0 set GpsValue616C=1 ClockHour=14",
        "2 set GpsValue616C=2",
        "2 press waypoint",
        "5 set GpsValue616C=3",
        "5 press end",
    });
    // The clock returns the test's `now`, so time moves only where the test sets it.
    SimulatorState state({}, steps, [&] { return now; });
    const auto value = [&] { return state.Space().ReadUnsigned(0x616C, 4); };

    now = 150;
    state.RunDueSteps();
    Serve(state, Request().Read(0x616C, 4));  // not an opening
    EXPECT_FALSE(state.ScenarioStarted());
    EXPECT_EQ(value(), 0u);

    // This opening starts the clock at now = 150, so a step for second N falls due at 150 + N.
    Serve(state, Request().Read(0x3304, 4).Read(0x3308, 4));
    EXPECT_TRUE(state.ScenarioStarted());
    EXPECT_EQ(value(), 1u);  // second 0 is due at once
    EXPECT_EQ(state.Space().ReadUnsigned(0x023B, 1), 14u);
    Serve(state, Request().WriteU32(0x3210, 0x103BD).WriteU32(0x3214, 0x103BE));

    // 151.999 is still short of 152, so only the second-0 step has run, and four of the five
    // remain.
    now = 151.999;
    state.RunDueSteps();
    EXPECT_EQ(value(), 1u);
    EXPECT_EQ(state.StepsLeft(), 4u);
    now = 152;
    // A sample sees the steps due by the time it arrives.
    EXPECT_EQ(Serve(state, Request().Read(0x616C, 4)).data, (Bytes{2, 0, 0, 0}));
    EXPECT_NE(state.Space().ReadUnsigned(0x3210, 4), 0x103BDu);
    EXPECT_EQ(state.Space().ReadUnsigned(0x3214, 4), 0x103BEu);

    // A second opening does not restart the clock.
    Serve(state, Request().Read(0x3304, 4));
    // 160 is 10 seconds after the opening at 150, so both second-5 steps run and none remain.
    now = 160;
    state.RunDueSteps();
    EXPECT_EQ(value(), 3u);
    EXPECT_NE(state.Space().ReadUnsigned(0x3214, 4), 0x103BEu);
    EXPECT_EQ(state.StepsLeft(), 0u);
}

}  // namespace

}  // namespace simulator
