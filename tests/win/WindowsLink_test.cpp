// The Windows link against simserver.exe, a process of its own as the
// simulator's module is.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/tests/ScratchFolder.h"
#include "fsuipc/core/IpcLink.h"
#include "fsuipc/core/IpcProtocol.h"
#include "fsuipc/win/WindowsIpcLink.h"
#include "simulator/core/SimValues.h"
#include "simulator/core/SimulatorState.h"
#include "tests/win/StandInProcess.h"

namespace ipc {

namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

// Three tries of 300 ms, each followed by a 10 ms pause, so failing cases end in about a second;
// the lower bound of 930 ms used below is 3 × (300 + 10).
ipc::IpcClientOptions Quick() {
    ipc::IpcClientOptions options;
    options.tries = 3;
    options.tryTimeout = milliseconds(300);
    options.pause = milliseconds(10);
    return options;
}

// The link with a view of its exchange, to see what it holds.
struct Link {
    explicit Link(ipc::IpcClientOptions options = Quick()) {
        // The raw pointer is taken before ownership moves into the client, and stays usable as
        // long as `client` lives.
        auto owned = std::make_unique<ipc::WindowsIpcExchange>();
        exchange = owned.get();
        client = std::make_unique<ipc::IpcClient>(std::move(owned), options);
    }
    ipc::WindowsIpcExchange* exchange;
    std::unique_ptr<ipc::IpcClient> client;
    std::int32_t result = -1;
};

bool AreaExists(const std::string& name) {
    // Opens the mapping by name and closes it again at once; this succeeds only while some process
    // still holds a mapping of that name.
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
    if (mapping != nullptr) CloseHandle(mapping);
    return mapping != nullptr;
}

TEST(WindowsLinkTest, OpeningFindsTheModuleAndChecksItsVersion) {
    struct Case {
        const char* what;
        std::vector<std::string> standIn;  // switches; empty: no stand-in at all
        std::uint32_t requested;
        std::int32_t code;
    };
    const Case cases[] = {
        {"the module's window", {"--class", ipc::wire::kModuleName}, 0, ipc::kOkay},
        {"the network client's window", {"--class", ipc::wire::kNetworkClientName}, 0, ipc::kOkay},
        {"the simulator version asked for", {"--class", ipc::wire::kModuleName}, 7, ipc::kOkay},
        {"another simulator version",
         {"--class", ipc::wire::kModuleName},
         9,
         ipc::kSimNotRequested},
        {"too old behind UIPCMAIN",
         {"--class", ipc::wire::kModuleName, "--interface-version", "19980004"},
         0,
         ipc::kWrongVersion},
        {"too old behind FS98MAIN",
         {"--class", ipc::wire::kNetworkClientName, "--interface-version", "19980004"},
         0,
         ipc::kWrongVersionOnSecondName},
        {"the oldest usable", {"--interface-version", "19980005"}, 0, ipc::kOkay},
        {"no window", {}, 0, ipc::kNoServer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<StandInProcess> standIn;
        if (!c.standIn.empty()) standIn = std::make_unique<StandInProcess>(c.standIn);
        Link link;
        // OpenIpcLink returns true exactly when the expected code is 0, the okay code.
        EXPECT_EQ(link.client->OpenIpcLink(c.requested, link.result), c.code == 0);
        EXPECT_EQ(link.result, c.code);
        // The 2004 edition.
        EXPECT_EQ(link.client->SimulatorVersion(), c.code == 0 ? 7 : 0);
        // A failed open keeps no area; an open one has one of its own.
        EXPECT_EQ(link.exchange->AreaName().empty(), c.code != 0);
        // After a successful open, a second open is refused with kAlreadyOpen. Closing removes
        // both the mapping and the global atom of the same name. A second close on the already
        // closed link is exercised as well.
        if (c.code == 0) {
            const std::string area = link.exchange->AreaName();
            EXPECT_TRUE(AreaExists(area));
            EXPECT_NE(GlobalFindAtomA(area.c_str()), 0);
            EXPECT_FALSE(link.client->OpenIpcLink(0, link.result));
            EXPECT_EQ(link.result, ipc::kAlreadyOpen);
            link.client->CloseIpcLink();
            EXPECT_FALSE(AreaExists(area));
            EXPECT_EQ(GlobalFindAtomA(area.c_str()), 0);
            link.client->CloseIpcLink();
        }
    }
}

// All 22 snapshot fields and a message are written in one exchange, then read back in a second
// exchange.
TEST(WindowsLinkTest, WritesAndTheRecordersSampleTravelInOneExchangeEach) {
    StandInProcess standIn;
    Link link;
    ASSERT_TRUE(link.client->OpenIpcLink(0, link.result)) << link.result;
    const auto& fields = simulator::SimSnapshotFields();
    ASSERT_EQ(fields.size(), 22u);
    std::vector<Bytes> written, read;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        Bytes bytes(fields[i].readSize);
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            // Each field gets its own byte pattern, for example field 1 byte 0 is 1 × 31 + 0 + 1 =
            // 32, wrapping modulo 256.
            bytes[b] = static_cast<std::uint8_t>(i * 31 + b + 1);
        }
        written.push_back(bytes);
        // Read buffers start filled with 0xAA, so a buffer the exchange never touched can be
        // recognised.
        read.emplace_back(bytes.size(), 0xAA);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        ASSERT_TRUE(link.client->QueueIpcWrite(fields[i].offset, fields[i].readSize,
                                               written[i].data(), link.result));
    }
    // A message, as the recorder shows one: the text, then the control word.
    char text[128] = "Welcome on board";
    // The text goes out as a full 128-byte field padded with zeros, followed by the 2-byte control
    // word.
    const std::uint16_t show = 5;
    ASSERT_TRUE(link.client->QueueIpcWrite(simulator::SimulatorState::kMessageText, 128, text,
                                           link.result));
    ASSERT_TRUE(link.client->QueueIpcWrite(simulator::SimulatorState::kDisplayControl, 2, &show,
                                           link.result));
    ASSERT_TRUE(link.client->ProcessIpcQueue(link.result)) << link.result;

    for (std::size_t i = 0; i < fields.size(); ++i) {
        ASSERT_TRUE(link.client->QueueIpcRead(fields[i].offset, fields[i].readSize, read[i].data(),
                                              link.result));
    }
    // Nothing is written before the exchange.
    EXPECT_EQ(read[0], Bytes(read[0].size(), 0xAA));
    ASSERT_TRUE(link.client->ProcessIpcQueue(link.result)) << link.result;
    // Some fields share bytes (the clock's hour and minute), so each read
    // shows what the writes, carried out in order, left there.
    Bytes space(65536, 0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::copy(written[i].begin(), written[i].end(), space.begin() + fields[i].offset);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto at = space.begin() + fields[i].offset;
        EXPECT_EQ(read[i], Bytes(at, at + fields[i].readSize)) << fields[i].name;
    }
    // Waits up to the default 10 seconds for one MSG line.
    EXPECT_EQ(standIn.Messages(1), std::vector<std::string>{"Welcome on board"});
}

TEST(WindowsLinkTest, APressedHotKeyReadsBackDifferently) {
    StandInProcess standIn;
    Link link;
    ASSERT_TRUE(link.client->OpenIpcLink(0, link.result));
    // Both slots are armed with these words; typing "w" flips kPressedFlag in the first word, and
    // typing "e" flips it in the second.
    const std::uint32_t armed[2] = {0x103BD, 0x103BE};
    ASSERT_TRUE(link.client->QueueIpcWrite(simulator::SimulatorState::kWaypointSlot, 8, armed,
                                           link.result));
    ASSERT_TRUE(link.client->ProcessIpcQueue(link.result));
    const auto slotsAfter = [&](const char* keys) {
        standIn.Type(keys);
        std::uint32_t slots[2] = {armed[0], armed[1]};
        // The key reaches the stand-in's window on its own time.
        for (int i = 0; i < 200 && std::memcmp(slots, armed, sizeof slots) == 0; ++i) {
            EXPECT_TRUE(link.client->QueueIpcRead(simulator::SimulatorState::kWaypointSlot, 8,
                                                  slots, link.result));
            EXPECT_TRUE(link.client->ProcessIpcQueue(link.result));
            Sleep(20);
        }
        return std::vector<std::uint32_t>{slots[0], slots[1]};
    };
    const std::uint32_t pressed = simulator::SimulatorState::kPressedFlag;
    EXPECT_EQ(slotsAfter("w\n"), (std::vector<std::uint32_t>{armed[0] ^ pressed, armed[1]}));
    // Rewrites only the first word (4 bytes) to re-arm it; the second word is still armed, so the
    // next check sees only the "e" key.
    ASSERT_TRUE(link.client->QueueIpcWrite(simulator::SimulatorState::kWaypointSlot, 4, armed,
                                           link.result));
    ASSERT_TRUE(link.client->ProcessIpcQueue(link.result));
    EXPECT_EQ(slotsAfter("e\n"), (std::vector<std::uint32_t>{armed[0], armed[1] ^ pressed}));
}

TEST(WindowsLinkTest, AFailedExchangeSaysHowAndWritesNoDestination) {
    struct Case {
        const char* what;
        std::vector<std::string> standIn;
        bool killAfterOpen;
        std::int32_t code;
        // A lower bound on elapsed time, which shows the retries and pauses really happened.
        milliseconds least;  // the tries and pauses it must have taken
    };
    // Three tries of 300 ms, each followed by 10 ms.
    const Case cases[] = {
        {"never answered", {"--no-answer"}, false, ipc::kTimedOut, milliseconds(930)},
        {"answered 0", {"--answer-zero"}, false, ipc::kBadData, milliseconds(0)},
        {"the window is gone", {}, true, ipc::kSendFailed, milliseconds(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInProcess standIn(c.standIn);
        Link link;
        // A sentinel value: a failed exchange must leave the destination untouched.
        std::uint32_t value = 0xDEADBEEF;
        const auto start = std::chrono::steady_clock::now();
        if (c.killAfterOpen) {
            ASSERT_TRUE(link.client->OpenIpcLink(0, link.result));
            standIn.Kill();
            ASSERT_TRUE(link.client->QueueIpcRead(0x3304, 4, &value, link.result));
            EXPECT_FALSE(link.client->ProcessIpcQueue(link.result));
            // The queue is gone with the exchange, whatever its outcome.
            std::int32_t again = -1;
            // A second processing call finds nothing queued, which shows the failed exchange
            // discarded its queue.
            EXPECT_FALSE(link.client->ProcessIpcQueue(again));
            EXPECT_EQ(again, ipc::kNothingQueued);
        } else {
            // The opening's own exchange meets the switch.
            EXPECT_FALSE(link.client->OpenIpcLink(0, link.result));
            EXPECT_TRUE(link.exchange->AreaName().empty());
        }
        EXPECT_EQ(link.result, c.code);
        EXPECT_GE(std::chrono::steady_clock::now() - start, c.least);
        EXPECT_EQ(value, 0xDEADBEEFu);
    }
}

TEST(WindowsLinkTest, TheStandInPlaysAScenarioFromAFolderNamedOutsideAscii) {
    const common::ScratchFolder scratch;
    const auto folder = std::filesystem::path(scratch.Path()) / u8"Fl\u00FCge \u2708";
    std::filesystem::create_directories(folder);
    const auto file = folder / u8"Linate \u2192 Lugano.txt";
    // A one-step scenario that sets the value at 0x616C at second 0.
    std::ofstream(file) << "0 set GpsValue616C=616\n";
    const std::u8string path = file.u8string();

    StandInProcess standIn({"--scenario", std::string(path.begin(), path.end())});
    Link link;
    ASSERT_TRUE(link.client->OpenIpcLink(0, link.result)) << link.result;
    // The scenario's second 0 comes on the stand-in's next tick.
    std::uint32_t value = 0;
    for (int i = 0; i < 100 && value != 616; ++i) {
        ASSERT_TRUE(link.client->QueueIpcRead(0x616C, 4, &value, link.result));
        ASSERT_TRUE(link.client->ProcessIpcQueue(link.result)) << link.result;
        Sleep(20);
    }
    EXPECT_EQ(value, 616u) << standIn.Output();
}

// A process that never runs and holds what is duplicated into it, as a tool
// that looks into other processes, or a child the stand-in left behind, holds
// the stand-in's pipe ends. It lets go at the latest after `patience`, so that
// a test that waits for it ends all the same, only late.
class PipeHolder {
  public:
    // A second simserver started suspended, with no inherited handles, so it never runs and only
    // serves as a place to put duplicated handles.
    explicit PipeHolder(std::chrono::seconds patience) {
        std::string command = "\"" SIMSERVER_PATH "\" --name velmara-pipe-holder";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                            nullptr, nullptr, &startup, &process_))
            throw std::runtime_error("no holder process");
        // The future is taken before the thread starts; the thread terminates the holder either
        // after `patience` or as soon as the destructor sets the promise.
        watch_ = std::thread([this, patience, released = released_.get_future()] {
            released.wait_for(patience);
            TerminateProcess(process_.hProcess, 1);
        });
    }
    // Releasing the watcher, joining it and waiting for the holder to exit happen before the
    // handles are closed; the duplicated pipe handles go away with the holder process.
    ~PipeHolder() {
        released_.set_value();
        watch_.join();
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    PipeHolder(const PipeHolder&) = delete;
    PipeHolder& operator=(const PipeHolder&) = delete;

    // Takes a second handle of each of the stand-in's pipe ends.
    bool Hold(const StandInProcess& standIn) {
        HANDLE from = OpenProcess(PROCESS_DUP_HANDLE, FALSE, standIn.ProcessId());
        if (from == nullptr) return false;
        bool held = true;
        for (HANDLE end : standIn.PipeEndsInStandIn()) {
            HANDLE copy = nullptr;
            // `held &&` skips the remaining duplications once one has failed.
            held = held && DuplicateHandle(from, end, process_.hProcess, &copy, 0, FALSE,
                                           DUPLICATE_SAME_ACCESS);
        }
        CloseHandle(from);
        return held;
    }

  private:
    PROCESS_INFORMATION process_{};
    std::promise<void> released_;
    std::thread watch_;
};

// A stand-in that dies under a test, killed by someone else, makes that test
// fail; it must not keep the suite waiting for the stand-in's output, even
// while another process still holds the stand-in's end of the pipe.
TEST(WindowsLinkTest, AStandInKilledFromOutsideEndsTheTest) {
    const auto start = std::chrono::steady_clock::now();
    PipeHolder holder(std::chrono::seconds(30));
    {
        StandInProcess standIn;
        ASSERT_TRUE(holder.Hold(standIn));
        Link link;
        ASSERT_TRUE(link.client->OpenIpcLink(0, link.result)) << link.result;
        // Killed through a handle of its own rather than through Kill, so StandInProcess learns of
        // the death only from the ended process.
        HANDLE outside = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, standIn.ProcessId());
        ASSERT_NE(outside, nullptr);
        TerminateProcess(outside, 1);
        WaitForSingleObject(outside, INFINITE);
        CloseHandle(outside);

        std::uint32_t value = 0;
        ASSERT_TRUE(link.client->QueueIpcRead(0x3304, 4, &value, link.result));
        EXPECT_FALSE(link.client->ProcessIpcQueue(link.result));
        EXPECT_EQ(link.result, ipc::kSendFailed);
        // The short wait shows that no message was printed, and that Messages returns even though
        // the pipe is still held.
        EXPECT_TRUE(standIn.Messages(1, milliseconds(200)).empty());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
        << "the stand-in's end waited for the holder of its pipe";
}

TEST(WindowsLinkTest, TheAreaTakesTheQueueUpToTheLimitAndNoFurther) {
    StandInProcess standIn;
    Link link;
    std::uint8_t byte = 0;
    // Before the link is opened, both queueing and processing report kNotOpen.
    EXPECT_FALSE(link.client->QueueIpcRead(0, 1, &byte, link.result));
    EXPECT_EQ(link.result, ipc::kNotOpen);
    EXPECT_FALSE(link.client->ProcessIpcQueue(link.result));
    EXPECT_EQ(link.result, ipc::kNotOpen);
    ASSERT_TRUE(link.client->OpenIpcLink(0, link.result));
    // On an open link, processing an empty queue reports kNothingQueued.
    EXPECT_FALSE(link.client->ProcessIpcQueue(link.result));
    EXPECT_EQ(link.result, ipc::kNothingQueued);

    // A write's header is 12 bytes, a read's 16: 32512 bytes in all.
    Bytes written(32500), back(32496);
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 7);
    // Starting at 0x8000 (32768), the 32500 bytes end at 65268, inside the 64 KiB space.
    ASSERT_TRUE(link.client->QueueIpcWrite(0x8000, 32500, written.data(), link.result));
    EXPECT_FALSE(link.client->QueueIpcWrite(0, 0, nullptr, link.result));
    EXPECT_EQ(link.result, ipc::kQueueFull);
    ASSERT_TRUE(link.client->ProcessIpcQueue(link.result)) << link.result;
    EXPECT_FALSE(link.client->QueueIpcRead(0x8000, 32497, back.data(), link.result));
    EXPECT_EQ(link.result, ipc::kQueueFull);
    ASSERT_TRUE(link.client->QueueIpcRead(0x8000, 32496, back.data(), link.result));
    ASSERT_TRUE(link.client->ProcessIpcQueue(link.result)) << link.result;
    // The read returns the first 32496 bytes of what was written.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), written.begin()));

    link.client->CloseIpcLink();
    // After closing, queueing is refused with kNotOpen again.
    EXPECT_FALSE(link.client->QueueIpcWrite(0, 1, &byte, link.result));
    EXPECT_EQ(link.result, ipc::kNotOpen);
}

}  // namespace

}  // namespace ipc
