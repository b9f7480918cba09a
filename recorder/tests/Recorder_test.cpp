/*
 * Drives a Recorder through its connect, tick and disconnect handlers against a FakeIpcLink and a
 * FakeConnectionView that share one journal. Settings live in memory and the log lives in a
 * scratch folder. Tests check the order of steps in the journal, the batches the recorder queues,
 * the memory it leaves behind, its counters and state, and the log file on disk. Table-driven
 * tests build a fresh RecorderBench for each row. Ticks call the timer handler directly, so a test
 * decides exactly how many happen.
 */
#include "recorder/core/Recorder.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/core/Paths.h"
#include "common/tests/MemorySettingsStore.h"
#include "recorder/core/WaypointRecord.h"
#include "recorder/tests/FakeConnectionView.h"
#include "recorder/tests/RecorderTestSupport.h"

namespace recorder {

namespace fs = std::filesystem;
using State = Recorder::State;

namespace {

constexpr std::uint32_t kPressed = 0;  // any value but the armed one

// A recorder with its link, window and settings over a flight folder of its
// own; a table row makes its own, so what one row leaves behind cannot reach
// the next.
struct RecorderBench {
    // Points the flight folder at this bench's scratch folder before any step, so the log the
    // recorder writes lands there.
    RecorderBench() { UseFlightDir(scratch.Path()); }

    // Tests that need a missing folder pass a path under the scratch folder that was never
    // created. FormCreate then reads the new value.
    void UseFlightDir(const std::string& folder) {
        store.Write(common::settings::kRoot, common::settings::kFlightDir, folder);
        rec.FormCreate(store);
    }
    // This path is always under the scratch folder, even after UseFlightDir points elsewhere, so
    // tests that move the folder build their own path.
    std::string LogPath() const { return scratch.File("FS98.log"); }
    bool LogExists() const { return fs::exists(LogPath()); }
    common::Lines FileLines() const { return common::LoadLines(LogPath()); }

    // The answer is set before the click because the resume question is asked during
    // LConnettiClick, after the open and before the arming exchange.
    void Connect(bool resume = false) {
        view.answerYes = resume;
        rec.LConnettiClick();
    }
    // Overwriting the armed value is what the next tick's key read sees as a press. After a
    // successful registration exchange the recorder re-arms the waypoint slot.
    void PressWaypointKey() { link.Put(offsets::kWaypointKeySlot, kPressed); }
    void PressEndKey() { link.Put(offsets::kEndKeySlot, kPressed); }
    void Tick() { rec.Timer1Timer(); }
    // One registration by the hot key, at the given minute so lines differ.
    std::string Register(std::uint8_t minute) {
        link.Put(offsets::kClockMinute, minute);
        PressWaypointKey();
        Tick();
        return view.memo.back();
    }
    // Take journal.size() before an action and pass it here to see only the steps that action
    // added.
    std::vector<std::string> JournalFrom(std::size_t start) const {
        return {journal.begin() + static_cast<std::ptrdiff_t>(start), journal.end()};
    }

    // Declaration order matters here. The journal must exist before link and view take its
    // address, and link and view must exist before the recorder that holds them.
    common::ScratchFolder scratch;
    std::vector<std::string> journal;
    FakeIpcLink link{&journal};
    FakeConnectionView view{&journal};
    common::MemorySettingsStore store;
    Recorder rec{link, view, common::Locale{}};
};

class RecorderTest : public ::testing::Test, protected RecorderBench {};

TEST(RecorderStartTest, FlightDirIsReadOnceWithItsDefault) {
    struct Case {
        const char* what;
        std::function<void(common::MemorySettingsStore&)> prepare;
        std::string flightDir;
        std::vector<std::string> errors;
    };
    // A missing value falls back to the default passed to FormCreate, while an empty value stays
    // empty. A name spelled with different case still finds the value. A non-text value shows an
    // error and leaves the folder empty.
    const std::vector<Case> cases = {
        {"missing value", [](auto&) {}, "/home/pilot", {}},
        {"empty value", [](auto& s) { s.Write("", "FlightDir", ""); }, "", {}},
        {"named folder",
         [](auto& s) { s.Write("", "Flightdir", "/data/flights"); },
         "/data/flights",
         {}},
        {"value of another type",
         [](auto& s) { s.PutNonText("", "FlightDir"); },
         "",
         {"Invalid data type for 'FlightDir'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        common::MemorySettingsStore store;
        c.prepare(store);
        FakeIpcLink link;
        FakeConnectionView view;
        Recorder rec(link, view, common::Locale{});
        rec.FormCreate(store, "/home/pilot");
        EXPECT_EQ(rec.FlightDir(), c.flightDir);
        // The log path is the folder, then the separator, then the file name. An empty folder
        // therefore leaves just the separator before the name.
        EXPECT_EQ(rec.LogPath(), c.flightDir + common::kPathSeparator + "FS98.log");
        EXPECT_EQ(view.errors, c.errors);
        EXPECT_EQ(rec.GetState(), State::Idle);
        // Before any connect there is no list at all, which differs from the empty list a connect
        // creates.
        EXPECT_FALSE(rec.LogLines());
    }
}

TEST_F(RecorderTest, FailedOpenShowsItsCodeAndChangesNothing) {
    link.openFailure = ipc::kNoServer;
    Connect();
    EXPECT_EQ(view.status, "Cannot link to FSUIPC or WideClient");
    EXPECT_EQ(rec.IpcResult(), ipc::kNoServer);
    EXPECT_EQ(rec.GetState(), State::Idle);
    EXPECT_FALSE(rec.LogLines());
    EXPECT_TRUE(view.questions.empty());
    EXPECT_FALSE(view.timerActive);
    EXPECT_TRUE(link.exchanges.empty());
}

TEST_F(RecorderTest, ConnectArmsTheKeysGreetsAndStartsTheTick) {
    view.memo = {"shown before"};
    Connect();
    // Arming the keys and sending the greeting travel in one exchange, placed after the question
    // and before the timer starts.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"open", "status Okay", "ask", "exchange", "timer on"}));
    EXPECT_EQ(view.questions, std::vector<std::string>{"Resume Broken Connection?"});
    ASSERT_EQ(link.exchanges.size(), 1u);
    EXPECT_EQ(FakeIpcLink::WriteLayout(link.exchanges[0]),
              (std::vector<std::string>{"3210:4", "3214:4", "3380:128", "32FA:2"}));
    EXPECT_EQ(link.Get<std::uint32_t>(0x3210), 0x103BDu);
    EXPECT_EQ(link.Get<std::uint32_t>(0x3214), 0x103BEu);
    EXPECT_EQ(link.GetText(0x3380, 128), "Welcome on board by Velmara Airlines and Quorvex 2004");
    EXPECT_EQ(link.Get<std::uint16_t>(0x32FA), 5u);
    EXPECT_EQ(rec.GetState(), State::Connected);
    // A connect answered no starts an empty list with the waypoint counter at 0 and the automatic
    // counter at 1. It leaves the memo as it was.
    EXPECT_EQ(rec.LogLines(), common::Lines{});
    EXPECT_EQ(rec.WaypointCounter(), 0);
    EXPECT_EQ(rec.AutoRegCounter(), 1u);
    EXPECT_EQ(view.memo, common::Lines{"shown before"});
}

TEST_F(RecorderTest, ConnectWhileOpenKeepsEverything) {
    Connect();
    const std::string line = Register(1);
    link.Put(offsets::kWaypointKeySlot, std::uint32_t{0x12345});  // armed by the pilot's own tool
    const auto exchanges = link.exchanges.size();
    // The link refuses a second open and the recorder only reports it. There is no new question
    // and no exchange that would re-arm the slot, and the flight's lines and counters stay.
    Connect();
    EXPECT_EQ(view.status, "Attempt to Open when already Open");
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(link.exchanges.size(), exchanges);
    EXPECT_EQ(link.Get<std::uint32_t>(0x3210), 0x12345u);
    EXPECT_EQ(rec.GetState(), State::Connected);
    EXPECT_TRUE(view.timerActive);
    EXPECT_EQ(rec.LogLines(), common::Lines{line});
    EXPECT_EQ(view.memo, common::Lines{line});
    EXPECT_EQ(rec.WaypointCounter(), 1);
    EXPECT_EQ(rec.AutoRegCounter(), 1u);
}

TEST_F(RecorderTest, ResumeTakesTheLogAndItsCount) {
    struct Case {
        std::size_t lines;
        std::int32_t waypoints;
        std::uint16_t autoReg;
    };
    // The waypoint counter takes the line count, and the 16-bit automatic counter takes it modulo
    // 65536: 70000 lines give 70000 - 65536 = 4464. Zero lines give 0, not the 1 a fresh connect
    // starts with.
    for (const Case& c : {Case{0, 0, 0}, Case{7, 7, 7}, Case{70000, 70000, 4464}}) {
        SCOPED_TRACE(c.lines);
        RecorderBench t;
        common::Lines log(c.lines);
        for (std::size_t i = 0; i < log.size(); ++i) log[i] = "line " + std::to_string(i + 1);
        common::SaveLines(t.LogPath(), log);
        t.view.memo = {"earlier flight"};
        t.Connect(true);
        EXPECT_EQ(t.rec.GetState(), State::Connected);
        EXPECT_EQ(t.view.memo, log);
        EXPECT_EQ(t.rec.LogLines(), log);
        EXPECT_EQ(t.rec.WaypointCounter(), c.waypoints);
        EXPECT_EQ(t.rec.AutoRegCounter(), c.autoReg);
    }
}

TEST_F(RecorderTest, FirstWaypointAfterResumeNumbersOn) {
    const common::Lines log = {"a", "b", "c", "d", "e", "f", "g"};
    common::SaveLines(LogPath(), log);
    Connect(true);
    // With seven lines resumed, the next registration is #8, and the save appends it after those
    // seven.
    const std::string line = Register(8);
    EXPECT_EQ(link.GetText(0x3380, 128), "REGISTERED WAYPOINT #8");
    common::Lines expected = log;
    expected.push_back(line);
    EXPECT_EQ(FileLines(), expected);
}

TEST_F(RecorderTest, FailedResumeStallsAndDisconnectLeavesTheLogAlone) {
    struct Case {
        const char* what;
        bool logIsFolder;  // exists but cannot be read
    };
    for (const Case& c : {Case{"missing log", false}, Case{"unreadable log", true}}) {
        SCOPED_TRACE(c.what);
        RecorderBench t;
        if (c.logIsFolder) fs::create_directory(t.LogPath());
        t.view.memo = {"kept"};
        // A failed resume leaves the link open but arms nothing and starts no timer. The list is
        // empty rather than absent, and the counters are those of a fresh connect.
        t.Connect(true);
        EXPECT_EQ(t.view.errors, std::vector<std::string>{"Cannot open file " + t.LogPath()});
        EXPECT_EQ(t.rec.GetState(), State::Stalled);
        EXPECT_TRUE(t.link.open);
        EXPECT_FALSE(t.view.timerActive);
        EXPECT_TRUE(t.link.exchanges.empty());  // keys not armed, no greeting
        EXPECT_EQ(t.view.status, "Okay");
        EXPECT_EQ(t.rec.LogLines(), common::Lines{});
        EXPECT_EQ(t.rec.WaypointCounter(), 0);
        EXPECT_EQ(t.rec.AutoRegCounter(), 1u);
        EXPECT_EQ(t.view.memo, common::Lines{"kept"});

        t.Tick();  // the timer is off: no tick reaches the link
        EXPECT_TRUE(t.link.exchanges.empty());

        // Disconnecting from Stalled closes the link and goes Idle without saving. A missing log
        // stays missing, a folder stays a folder, and no second error appears.
        t.rec.LChiudiClick();
        EXPECT_EQ(t.rec.GetState(), State::Idle);
        EXPECT_FALSE(t.link.open);
        EXPECT_EQ(t.view.status, "Closed");
        EXPECT_FALSE(t.rec.LogLines());
        EXPECT_EQ(fs::is_directory(t.LogPath()), c.logIsFolder);
        EXPECT_EQ(fs::exists(t.LogPath()), c.logIsFolder);
        EXPECT_EQ(t.view.errors.size(), 1u);
    }
}

TEST_F(RecorderTest, RegistrationSendsTheMessageThenSoundsShowsAndSaves) {
    // Only these fields are set. After the tick the recorder's snapshot must equal the whole
    // struct, so every other field must read back at its default.
    SimSnapshot s;
    s.ClockHour = 14;
    s.ClockMinute = 5;
    s.QnhRaw = 16208;
    s.GpsValue616C = 2;
    s.GpsIdent6081 = {'A', 'B', 'C', 'D', 'E', 'F'};
    PutSnapshot(link, s);
    Connect();
    PressWaypointKey();
    const auto start = journal.size();
    const auto firstExchange = link.exchanges.size();
    // One tick with the key pressed makes three exchanges. The first reads the two key slots, the
    // second reads every sample field, and the third writes the message, the value at 0x32FA and
    // the re-armed waypoint slot. The sound comes before the memo line.
    Tick();
    EXPECT_EQ(JournalFrom(start),
              (std::vector<std::string>{"exchange", "exchange", "exchange", "sound", "memo line"}));
    ASSERT_EQ(link.exchanges.size(), firstExchange + 3);
    const auto& keys = link.exchanges[firstExchange];
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].offset, 0x3210u);
    EXPECT_EQ(keys[1].offset, 0x3214u);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;
    for (const auto& r : link.exchanges[firstExchange + 1]) reads.emplace_back(r.offset, r.size);
    EXPECT_EQ(reads,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                  {0x023B, 2}, {0x023C, 2}, {0x0580, 4}, {0x0F8C, 2}, {0x0EC6, 2},  {0x0F74, 2},
                  {0x0F72, 2}, {0x02A0, 2}, {0x0F42, 2}, {0x0EA6, 2}, {0x0B74, 60}, {0x0570, 4},
                  {0x0574, 4}, {0x6048, 8}, {0x6081, 6}, {0x60A4, 6}, {0x60E4, 4},  {0x60E8, 4},
                  {0x6120, 4}, {0x616C, 4}, {0x6198, 4}, {0x619C, 4}}));
    EXPECT_EQ(FakeIpcLink::WriteLayout(link.exchanges[firstExchange + 2]),
              (std::vector<std::string>{"3380:128", "32FA:2", "3210:4"}));
    EXPECT_EQ(link.GetText(0x3380, 128), "REGISTERED WAYPOINT #1");
    EXPECT_EQ(link.Get<std::uint32_t>(0x3210), 0x103BDu);
    EXPECT_EQ(rec.Snapshot(), s);

    const std::string line = "14:5,0,0,0,1013,0,0,0,0,Haze,000.0mi,0,2,ABCDEF---->,0,0,0,0";
    EXPECT_EQ(view.memo, common::Lines{line});
    EXPECT_EQ(rec.LogLines(), common::Lines{line});
    EXPECT_EQ(common::ReadFileBytes(LogPath()), line + "\r\n");
    EXPECT_EQ(view.sounds, 1);
    EXPECT_EQ(rec.WaypointCounter(), 1);
}

TEST_F(RecorderTest, FailedKeyExchangeDecidesNothing) {
    Connect();
    PressWaypointKey();
    PressEndKey();
    link.Put(offsets::kQnh, std::uint16_t{16208});
    // Only the first exchange, the key read, fails. The recorder cannot tell whether a key was
    // pressed, so it neither registers nor ends, even with both keys set.
    link.exchangeResults = {ipc::kTimedOut};
    Tick();
    EXPECT_EQ(link.exchanges.size(), 2u);  // the failed one, and no sample
    EXPECT_EQ(rec.IpcResult(), ipc::kTimedOut);
    EXPECT_EQ(rec.Snapshot(), SimSnapshot{});
    EXPECT_EQ(rec.LogLines(), common::Lines{});
    EXPECT_EQ(rec.GetState(), State::Connected);
    EXPECT_EQ(view.status, "Okay");
}

TEST_F(RecorderTest, FailedSampleKeepsTheLastValuesForTheLine) {
    Connect();
    link.Put(offsets::kQnh, std::uint16_t{16208});
    // This tick has no key pressed but still reads a sample, so the snapshot holds 16208 before
    // the value changes.
    Tick();
    link.Put(offsets::kQnh, std::uint16_t{16000});
    PressWaypointKey();
    // The key read succeeds and the sample read fails. The line is therefore built from the kept
    // sample: its fifth field is 1013, from 16208, not a value from the new 16000.
    link.exchangeResults = {ipc::kOkay, ipc::kBadData};
    Tick();
    EXPECT_EQ(rec.Snapshot().QnhRaw, 16208u);
    ASSERT_EQ(rec.LogLines()->size(), 1u);
    EXPECT_EQ(rec.LogLines()->front().substr(0, 14), "0:0,0,0,0,1013");
}

TEST_F(RecorderTest, FailedRegistrationExchangeRegistersAgainNextTick) {
    Connect();
    PressWaypointKey();
    // The third exchange carries the re-arm, so failing it leaves the slot at kPressed. The next
    // tick registers again as #2 and saves both lines.
    link.exchangeResults = {ipc::kOkay, ipc::kOkay, ipc::kSendFailed};
    Tick();
    EXPECT_EQ(link.Get<std::uint32_t>(0x3210), kPressed);  // not re-armed
    Tick();
    EXPECT_EQ(rec.LogLines()->size(), 2u);
    EXPECT_EQ(link.GetText(0x3380, 128), "REGISTERED WAYPOINT #2");
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(RecorderTest, TickPrecedence) {
    struct Case {
        const char* what;
        bool waypointKey;
        bool endKey;
        bool autoReg;
        std::uint32_t gps616C;
        std::size_t lines;
        std::uint16_t autoRegCounter;
        State state;
    };
    // Automatic registration runs when automatic is on and the counter differs from the GPS value,
    // and each run adds one to the counter. A hot-key registration takes its place and leaves the
    // counter alone. The end key is handled after any registration in the same tick. For example,
    // counter 1 against 65536 differs, so it registers and becomes 2.
    const std::vector<Case> cases = {
        {"nothing to do", false, false, true, 1, 0, 1, State::Connected},
        {"automatic off", false, false, false, 5, 0, 1, State::Connected},
        {"hot key", true, false, false, 1, 1, 1, State::Connected},
        {"hot key wins over automatic", true, false, true, 5, 1, 1, State::Connected},
        {"automatic", false, false, true, 5, 1, 2, State::Connected},
        {"value no 16-bit counter equals", false, false, true, 65536, 1, 2, State::Connected},
        {"end only", false, true, true, 1, 0, 1, State::Ended},
        {"both keys: register, then end", true, true, false, 1, 1, 1, State::Ended},
        {"automatic, then end", false, true, true, 5, 1, 2, State::Ended},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecorderBench t;
        t.Connect();
        t.view.autoReg = c.autoReg;
        t.link.Put(offsets::kGps616C, c.gps616C);
        if (c.waypointKey) t.PressWaypointKey();
        if (c.endKey) t.PressEndKey();
        const auto start = t.journal.size();
        t.Tick();
        EXPECT_EQ(t.rec.LogLines()->size(), c.lines);
        EXPECT_EQ(t.rec.AutoRegCounter(), c.autoRegCounter);
        EXPECT_EQ(t.rec.GetState(), c.state);
        // When one tick both registers and ends, the line is shown before the link closes, and the
        // closed status is the last step.
        if (c.lines == 1 && c.state == State::Ended) {
            const auto steps = t.JournalFrom(start);
            EXPECT_EQ(steps.back(), "status Closed");
            EXPECT_LT(std::find(steps.begin(), steps.end(), "memo line"),
                      std::find(steps.begin(), steps.end(), "close"));
        }
    }
}

TEST_F(RecorderTest, AutomaticRegistrationClimbsToTheGpsValue) {
    struct Case {
        std::uint32_t gps616C;
        int ticks;
        std::size_t lines;
        std::uint16_t autoRegCounter;
        bool folderMissing = false;
    };
    // A folder that cannot be saved into still moves the counter on: each
    // step is registered once, with its error, not again on every tick.
    for (const Case& c :
         {Case{1, 3, 0, 1}, Case{3, 4, 2, 3}, Case{65536, 3, 3, 4}, Case{3, 4, 2, 3, true}}) {
        // With 3, the counter goes from 1 to 2 to 3 over two ticks and then matches, giving two
        // lines. With 65536 every tick differs, so three ticks give three lines and counter 4.
        SCOPED_TRACE(testing::Message() << c.gps616C << (c.folderMissing ? " missing" : ""));
        RecorderBench t;
        if (c.folderMissing) t.UseFlightDir(t.scratch.File("flights"));
        t.Connect();
        t.view.autoReg = true;
        t.link.Put(offsets::kGps616C, c.gps616C);
        for (int i = 0; i < c.ticks; ++i) t.Tick();
        EXPECT_EQ(t.rec.LogLines()->size(), c.lines);
        EXPECT_EQ(t.rec.AutoRegCounter(), c.autoRegCounter);
        EXPECT_EQ(t.view.sounds, static_cast<int>(c.lines));
        EXPECT_EQ(t.view.errors.size(), c.folderMissing ? c.lines : 0u);
    }
}

TEST_F(RecorderTest, AutomaticCounterWrapsThrough65535ToZero) {
    // Resuming 65535 lines sets both counters to 65535. The first tick differs from 0, registers
    // #65536 and wraps the counter to 0, so the second tick matches and does nothing.
    common::SaveLines(LogPath(), common::Lines(65535, "x"));
    Connect(true);
    ASSERT_EQ(rec.AutoRegCounter(), 65535u);
    view.autoReg = true;
    link.Put(offsets::kGps616C, std::uint32_t{0});
    Tick();
    Tick();
    EXPECT_EQ(rec.AutoRegCounter(), 0u);
    EXPECT_EQ(rec.WaypointCounter(), 65536);
    EXPECT_EQ(link.GetText(0x3380, 128), "REGISTERED WAYPOINT #65536");
    EXPECT_EQ(FileLines().size(), 65536u);
}

TEST_F(RecorderTest, EndKeySaysGoodbyeAndClosesWithoutWriting) {
    Connect();
    const std::string line = Register(1);
    // The file is removed first so the test can show that ending does not save it again.
    fs::remove(LogPath());
    PressEndKey();
    const auto start = journal.size();
    Tick();
    // The third exchange zeroes the end slot and sends the goodbye. The waypoint slot keeps the
    // armed value from the earlier registration.
    EXPECT_EQ(JournalFrom(start),
              (std::vector<std::string>{"exchange", "exchange", "exchange", "close", "timer off",
                                        "status Closed"}));
    EXPECT_EQ(FakeIpcLink::WriteLayout(link.exchanges.back()),
              (std::vector<std::string>{"3214:4", "3380:128", "32FA:2"}));
    EXPECT_EQ(link.Get<std::uint32_t>(0x3214), 0u);
    EXPECT_EQ(link.Get<std::uint32_t>(0x3210), 0x103BDu);
    EXPECT_EQ(link.GetText(0x3380, 128), "END CONNECTION, GOODBYE");
    EXPECT_EQ(rec.GetState(), State::Ended);
    EXPECT_EQ(rec.LogLines(), common::Lines{line});
    EXPECT_EQ(rec.WaypointCounter(), 1);
    EXPECT_FALSE(LogExists());
}

TEST_F(RecorderTest, EndIsTheSameWhenItsExchangeFails) {
    Connect();
    PressEndKey();
    // Ending does not depend on the goodbye exchange. With that exchange failing, the link is
    // still closed, the timer stopped and the status shown.
    link.exchangeResults = {ipc::kOkay, ipc::kOkay, ipc::kTimedOut};
    Tick();
    EXPECT_EQ(rec.GetState(), State::Ended);
    EXPECT_FALSE(link.open);
    EXPECT_FALSE(view.timerActive);
    EXPECT_EQ(view.status, "Closed");
}

TEST_F(RecorderTest, ConnectAndDisconnectSequencesLeaveTheLogAsExpected) {
    struct Case {
        const char* what;
        // Runs the steps; returns the lines the log must hold, or nullopt for no file.
        std::function<std::optional<common::Lines>(RecorderBench&)> run;
    };
    // Every row ends Idle with no list, the link closed and the status Closed. A disconnect writes
    // only when a list exists, so a second disconnect, or one before any connect, leaves no file.
    // An Ended flight keeps its list, even across a failed connect, until a disconnect writes it.
    const std::vector<Case> cases = {
        {"disconnect before any connect",
         [](RecorderBench& t) -> std::optional<common::Lines> {
             t.rec.LChiudiClick();
             return std::nullopt;
         }},
        {"connect, no, disconnect",
         [](RecorderBench& t) -> std::optional<common::Lines> {
             t.Connect();
             t.rec.LChiudiClick();
             return common::Lines{};
         }},
        {"second disconnect writes nothing",
         [](RecorderBench& t) -> std::optional<common::Lines> {
             t.Connect();
             t.Register(1);
             t.rec.LChiudiClick();
             fs::remove(t.LogPath());
             t.rec.LChiudiClick();
             return std::nullopt;
         }},
        {"disconnect, failed connect, disconnect",
         [](RecorderBench& t) -> std::optional<common::Lines> {
             t.Connect();
             const std::string a = t.Register(1);
             t.rec.LChiudiClick();
             t.link.openFailure = ipc::kNoServer;
             t.Connect();
             t.rec.LChiudiClick();
             return common::Lines{a};
         }},
        {"end key, failed connect, disconnect",
         [](RecorderBench& t) -> std::optional<common::Lines> {
             t.Connect();
             const std::string a = t.Register(1);
             const std::string b = t.Register(2);
             t.PressEndKey();
             t.Tick();
             fs::remove(t.LogPath());
             t.link.openFailure = ipc::kNoServer;
             t.Connect();
             EXPECT_EQ(t.rec.GetState(), State::Ended);
             t.rec.LChiudiClick();
             return common::Lines{a, b};
         }},
        {"end key, disconnect saves once more",
         [](RecorderBench& t) -> std::optional<common::Lines> {
             t.Connect();
             const std::string a = t.Register(1);
             t.PressEndKey();
             t.Tick();
             fs::remove(t.LogPath());
             t.rec.LChiudiClick();
             return common::Lines{a};
         }},
        {"a new flight in the same run",
         [](RecorderBench& t) -> std::optional<common::Lines> {
             // A connect answered no starts a new list, so the file holds only the second flight
             // while the memo still shows both.
             t.Connect();
             const std::string a = t.Register(1);
             t.rec.LChiudiClick();
             t.Connect();
             const std::string b = t.Register(2);
             t.rec.LChiudiClick();
             EXPECT_EQ(t.view.memo, (common::Lines{a, b}));
             return common::Lines{b};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecorderBench t;
        const auto expected = c.run(t);
        EXPECT_EQ(t.LogExists(), expected.has_value());
        if (expected && t.LogExists()) {
            EXPECT_EQ(t.FileLines(), *expected);
        }
        EXPECT_EQ(t.rec.GetState(), State::Idle);
        EXPECT_FALSE(t.rec.LogLines());
        EXPECT_FALSE(t.link.open);
        EXPECT_FALSE(t.view.timerActive);
        EXPECT_EQ(t.view.status, "Closed");
        EXPECT_TRUE(t.view.errors.empty());
    }
}

TEST_F(RecorderTest, FailedSaveKeepsTheLineAndTheNextSaveWritesAll) {
    const fs::path folder = scratch.File("flights");
    UseFlightDir(folder.string());
    const std::string path = (folder / "FS98.log").string();
    Connect();
    // Pressing end before the registration puts both in one tick. The failed save shows an error
    // but keeps the line in the list and the memo.
    PressEndKey();
    const std::string first = Register(1);
    EXPECT_EQ(view.errors, std::vector<std::string>{"Cannot create file " + path});
    EXPECT_EQ(rec.LogLines(), common::Lines{first});
    EXPECT_EQ(view.memo, common::Lines{first});
    EXPECT_EQ(rec.GetState(), State::Connected);  // the end waits for the next tick

    fs::create_directory(folder);
    // Once the folder exists, the next tick registers again, saves both lines and then ends, with
    // no further error.
    const std::string second = Register(2);
    EXPECT_EQ(common::LoadLines(path), (common::Lines{first, second}));
    EXPECT_EQ(rec.GetState(), State::Ended);
    EXPECT_EQ(view.errors.size(), 1u);
}

TEST_F(RecorderTest, FailedDisconnectSaveKeepsTheListForTheNextTry) {
    const fs::path folder = scratch.File("flights");
    UseFlightDir(folder.string());
    Connect();
    // A failed disconnect save still closes the link, stops the timer and shows Closed. It keeps
    // the list, so a second disconnect writes the file and only then goes Idle.
    rec.LChiudiClick();
    EXPECT_EQ(view.errors,
              std::vector<std::string>{"Cannot create file " + (folder / "FS98.log").string()});
    EXPECT_FALSE(link.open);
    EXPECT_FALSE(view.timerActive);
    EXPECT_EQ(view.status, "Closed");
    EXPECT_EQ(rec.LogLines(), common::Lines{});

    fs::create_directory(folder);
    rec.LChiudiClick();
    EXPECT_TRUE(fs::exists(folder / "FS98.log"));
    EXPECT_EQ(rec.GetState(), State::Idle);
    EXPECT_FALSE(rec.LogLines());
}

}  // namespace

}  // namespace recorder
