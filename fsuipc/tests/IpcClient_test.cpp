/*
 * Tests IpcClient over the socket exchange by giving it an in-memory FakeTransport whose FakeWire
 * runs a SimulatorState and answers each request within Send. Each test drives OpenIpcLink, the
 * queue calls and ProcessIpcQueue, then checks result codes, the wire's state, the destination
 * buffers and the simulator's space. Table-driven tests build a fresh LinkBench per row, and set
 * the wire's respond hook, lost flag and server set to model silent, vanished and refusing
 * servers. A separate FakeExchange checks openings that fail while the exchange sets up.
 */
#include "fsuipc/core/IpcClient.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "fsuipc/core/IpcProtocol.h"
#include "simulator/core/SimulatorState.h"

namespace simulator {

namespace {

using Bytes = std::vector<std::uint8_t>;
using ipc::wire::kModuleName;
using ipc::wire::kNetworkClientName;

// The client's far side in memory: the simulator stand-in's state answers
// every request at once, unless a test takes over with `respond`. Nothing
// here waits, so a silent server costs no time.
struct FakeWire {
    // By default only the first server name answers Connect.
    std::set<std::string> servers{kModuleName};
    SimulatorState simulator;
    // Bytes sent back for a request body; by default the simulator's answer.
    std::function<Bytes(const Bytes& body)> respond;
    // When set, Send fails, and a Receive that lacks bytes reports Lost instead of TimedOut.
    bool lost = false;  // the connection is gone
    // Counts every Send, so a test can check how many tries an exchange made.
    int attempts = 0;   // sends tried, delivered or not
    std::string connectedTo;
    bool connected = false;
    // Answer bytes waiting to be received, appended by Send in one piece.
    std::deque<std::uint8_t> inbound;
};

class FakeTransport : public ipc::IpcTransport {
  public:
    explicit FakeTransport(std::shared_ptr<FakeWire> wire) : wire_(std::move(wire)) {}

    bool Connect(const std::string& name) override {
        wire_->connected = wire_->servers.count(name) > 0;
        wire_->connectedTo = wire_->connected ? name : "";
        return wire_->connected;
    }
    void Disconnect() override {
        wire_->connected = false;
        wire_->inbound.clear();
    }
    bool Send(const std::uint8_t* bytes, std::size_t size) override {
        ++wire_->attempts;
        if (!wire_->connected || wire_->lost) return false;
        // Strips the 4-byte length word; what remains is the request body (sequence plus stream)
        // that the simulator serves.
        const Bytes body(bytes + 4, bytes + size);
        EXPECT_EQ(ipc::wire::GetU32(bytes), size - 4);
        // The answer is queued inside Send, so it lands after Try's DiscardPending and before
        // AwaitAnswer reads.
        const Bytes answer = wire_->respond ? wire_->respond(body) : wire_->simulator.Serve(body);
        wire_->inbound.insert(wire_->inbound.end(), answer.begin(), answer.end());
        return true;
    }
    ReceiveStatus Receive(std::uint8_t* bytes, std::size_t size, Clock::time_point) override {
        // A receive that cannot be filled whole takes nothing from inbound and reports at once,
        // whatever the deadline.
        if (wire_->inbound.size() < size) {
            return wire_->lost ? ReceiveStatus::Lost : ReceiveStatus::TimedOut;
        }
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = wire_->inbound.front();
            wire_->inbound.pop_front();
        }
        return ReceiveStatus::Done;
    }
    std::size_t Pending() override { return wire_->inbound.size(); }
    void DiscardPending() override { wire_->inbound.clear(); }

  private:
    std::shared_ptr<FakeWire> wire_;
};

// Four tries and no pause keep the failing cases quick; the default try timeout never runs out
// because the fake never waits.
ipc::IpcClientOptions FastOptions() {
    ipc::IpcClientOptions options;
    options.tries = 4;
    options.pause = std::chrono::milliseconds(0);
    return options;
}

// A client over its own wire, with the result code it last gave; a table row
// makes its own, so what one row leaves behind cannot reach the next.
struct LinkBench {
    // Every client of a bench shares its wire, so a test can change the wire after the client is
    // made.
    void MakeClient(ipc::IpcClientOptions options = FastOptions()) {
        client = std::make_unique<ipc::IpcClient>(std::make_unique<FakeTransport>(wire), options);
    }
    void Open() {
        MakeClient();
        ASSERT_TRUE(client->OpenIpcLink(0, result)) << result;
    }

    std::shared_ptr<FakeWire> wire = std::make_shared<FakeWire>();
    std::unique_ptr<ipc::IpcClient> client;
    // -1 is no result code, so a call that left the result unset would show up.
    std::int32_t result = -1;
};

class IpcClientTest : public ::testing::Test, protected LinkBench {};

TEST(IpcResultTextTest, GivesTheStatusTextOfEveryCodeAndNothingOutside) {
    // Every text in full: the pilot reads them in the status bar, and two of
    // them swapped would still be sixteen texts.
    const std::array<const char*, 16> texts = {
        "Okay",
        "Attempt to Open when already Open",
        "Cannot link to FSUIPC or WideClient",
        "Failed to Register common message with Windows",
        "Failed to create Atom for mapping filename",
        "Failed to create a file mapping object",
        "Failed to open a view to the file map",
        "Incorrect version of FSUIPC, or not FSUIPC",
        "Sim is not version requested",
        "Call cannot execute, link not Open",
        "Call cannot execute: no requests accumulated",
        "IPC timed out all retries",
        "IPC sendmessage failed all retries",
        "IPC request contains bad data",
        "Maybe running on WideClient, but FS not running on Server, or wrong FSUIPC",
        "Read or Write request cannot be added, memory for Process is full",
    };
    for (std::int32_t code = 0; code <= 15; ++code)
        EXPECT_EQ(ipc::IpcResultText(code), texts[static_cast<std::size_t>(code)]) << code;
    // -1 and 16 are the first numbers just outside the table on either side.
    EXPECT_EQ(ipc::IpcResultText(-1), "");
    EXPECT_EQ(ipc::IpcResultText(16), "");
}

// The names are the module's own, whatever the rest of the tests call them.
TEST(IpcNamesTest, AreTheModulesWindowClassesMessageAndAreaNames) {
    EXPECT_EQ(ipc::IpcClientOptions{}.serverNames,
              (std::vector<std::string>{"UIPCMAIN", "FS98MAIN"}));
    EXPECT_STREQ(ipc::wire::kMessageName, "FsasmLib:IPC");
    EXPECT_EQ(ipc::wire::AreaName(0x1A2C, 1), "FsasmLib:IPC:1A2C:1");
    // Upper-case hexadecimal without leading zeros; the largest process id fills all eight digits.
    EXPECT_EQ(ipc::wire::AreaName(0xFFFFFFFF, 0xAB0), "FsasmLib:IPC:FFFFFFFF:AB0");
}

TEST_F(IpcClientTest, OpenReportsHowTheLinkCouldNotBeMade) {
    struct Case {
        const char* what;
        std::set<std::string> servers;
        SimulatorVersions versions;
        std::uint32_t requested;
        std::function<Bytes(const Bytes&)> respond;
        bool lost;
        std::int32_t code;
        const char* connectedTo;
    };
    SimulatorVersions old;
    old.interfaceVersion = ipc::wire::kMinimumInterfaceVersion - 1;
    SimulatorVersions foreign;
    // old is one below the minimum interface version; foreign changes only the marker, away from
    // kInterfaceMarker.
    foreign.marker = 0x1234;
    const auto silent = [](const Bytes&) { return Bytes{}; };
    const auto refusing = [](const Bytes& body) { return SimulatorState::Refusal(body); };
    // Rows asking for version 0 or 7 open and the row asking for 8 fails, so the default versions
    // accept 0 and report simulator version 7, as the check below expects.
    const Case cases[] = {
        {"first name answers", {kModuleName, kNetworkClientName}, {}, 0, {}, false, 0, kModuleName},
        {"second name answers", {kNetworkClientName}, {}, 0, {}, false, 0, kNetworkClientName},
        {"requested version present", {kModuleName}, {}, 7, {}, false, 0, kModuleName},
        {"no server", {}, {}, 0, {}, false, ipc::kNoServer, ""},
        {"old interface, first name", {kModuleName}, old, 0, {}, false, ipc::kWrongVersion, ""},
        {"foreign server, first name",
         {kModuleName},
         foreign,
         0,
         {},
         false,
         ipc::kWrongVersion,
         ""},
        {"old interface, second name",
         {kNetworkClientName},
         old,
         0,
         {},
         false,
         ipc::kWrongVersionOnSecondName,
         ""},
        {"other simulator version", {kModuleName}, {}, 8, {}, false, ipc::kSimNotRequested, ""},
        {"handshake unanswered", {kModuleName}, {}, 0, silent, false, ipc::kTimedOut, ""},
        {"handshake undeliverable", {kModuleName}, {}, 0, {}, true, ipc::kSendFailed, ""},
        {"handshake refused", {kModuleName}, {}, 0, refusing, false, ipc::kBadData, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkBench b;
        b.wire->servers = c.servers;
        b.wire->simulator = SimulatorState(c.versions);
        b.wire->respond = c.respond;
        b.wire->lost = c.lost;
        b.MakeClient();
        EXPECT_EQ(b.client->OpenIpcLink(c.requested, b.result), c.code == 0);
        EXPECT_EQ(b.result, c.code);
        EXPECT_EQ(b.client->IsOpen(), c.code == 0);
        // A failed open leaves no connection behind.
        EXPECT_EQ(b.wire->connected ? b.wire->connectedTo : "", c.connectedTo);
        // SimulatorVersion stays 0 after any failed open, even one that got as far as the version
        // check.
        EXPECT_EQ(b.client->SimulatorVersion(), c.code == 0 ? 7 : 0);
    }
}

// The Windows exchange can fail while it sets up what comes after the
// window (message, atom, area, view); the client takes that code as it is,
// tries no further name and makes no exchange.
TEST(IpcClientSetUpTest, AFailedSetUpEndsTheOpeningWithItsCode) {
    struct FakeExchange : ipc::IpcExchange {
        std::int32_t code = 0;
        std::vector<std::string>* attached;
        int* tries;
        std::int32_t Attach(const std::string& name) override {
            attached->push_back(name);
            // The first name finds no server, so the client goes on to the second, where the given
            // set-up code ends the opening before THIRD is tried.
            return name == kModuleName ? ipc::kNoServer : code;
        }
        void Detach() override {}
        TryOutcome Try(std::vector<std::uint8_t>&, const std::vector<Room>&,
                       std::chrono::milliseconds) override {
            ++*tries;
            return TryOutcome::BadData;
        }
    };
    for (std::int32_t code :
         {ipc::kRegisterMessageFailed, ipc::kAtomFailed, ipc::kMappingFailed, ipc::kViewFailed}) {
        SCOPED_TRACE(code);
        std::vector<std::string> attached;
        int tries = 0;
        auto exchange = std::make_unique<FakeExchange>();
        exchange->code = code;
        exchange->attached = &attached;
        exchange->tries = &tries;
        ipc::IpcClientOptions options = FastOptions();
        options.serverNames = {kModuleName, kNetworkClientName, "THIRD"};
        ipc::IpcClient client(std::move(exchange), options);
        std::int32_t result = -1;
        EXPECT_FALSE(client.OpenIpcLink(0, result));
        EXPECT_EQ(result, code);
        EXPECT_EQ(attached, (std::vector<std::string>{kModuleName, kNetworkClientName}));
        // No try means the version exchange of the opening never started.
        EXPECT_EQ(tries, 0);
        EXPECT_FALSE(client.IsOpen());
    }
}

TEST_F(IpcClientTest, OpeningAnOpenLinkFailsAndLeavesItWorking) {
    Open();
    std::uint32_t value = 0x103BD;
    ASSERT_TRUE(client->QueueIpcWrite(0x3210, 4, &value, result));
    wire->servers.clear();  // a second open may not reconnect anywhere
    EXPECT_FALSE(client->OpenIpcLink(0, result));
    EXPECT_EQ(result, ipc::kAlreadyOpen);
    EXPECT_TRUE(client->ProcessIpcQueue(result));  // the queued write survived
    EXPECT_EQ(wire->simulator.Space().ReadUnsigned(0x3210, 4), 0x103BDu);
}

TEST_F(IpcClientTest, EveryOperationOfAClosedLinkFailsWithNotOpen) {
    MakeClient();
    std::uint8_t buffer[4] = {};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "never opened" : "closed");
        EXPECT_FALSE(client->QueueIpcRead(0x3210, 4, buffer, result));
        EXPECT_EQ(result, ipc::kNotOpen);
        EXPECT_FALSE(client->QueueIpcWrite(0x3210, 4, buffer, result));
        EXPECT_EQ(result, ipc::kNotOpen);
        EXPECT_FALSE(client->ProcessIpcQueue(result));
        EXPECT_EQ(result, ipc::kNotOpen);
        // Two closes in a row must be harmless, whether or not a link was ever open.
        client->CloseIpcLink();
        client->CloseIpcLink();
        ASSERT_TRUE(client->OpenIpcLink(0, result));
        // This queued read is dropped by the close, as the check after the loop shows.
        ASSERT_TRUE(client->QueueIpcRead(0x3210, 4, buffer, result));
        client->CloseIpcLink();
        EXPECT_FALSE(wire->connected);
    }
    // The queue did not outlive the close: a fresh link starts empty.
    ASSERT_TRUE(client->OpenIpcLink(0, result));
    EXPECT_FALSE(client->ProcessIpcQueue(result));
    EXPECT_EQ(result, ipc::kNothingQueued);
}

TEST_F(IpcClientTest, DestroyingTheClientReleasesTheLink) {
    Open();
    // Only the destructor runs here, and it must disconnect the wire.
    client.reset();
    EXPECT_FALSE(wire->connected);
}

TEST_F(IpcClientTest, RequestsCountTheirHeadersAgainstTheLimit) {
    // 16 bytes of header per read, 12 per write: one read of 32496 bytes or
    // one write of 32500 is the most.
    struct Case {
        const char* what;
        std::vector<std::pair<bool, std::uint32_t>> accepted;  // (write?, size)
        std::pair<bool, std::uint32_t> last;
        bool lastFits;
    };
    // Several: a read of 100 costs 116 and a write of 200 costs 212, so a last read of 32168
    // brings the count to exactly 32512, while a last write of 32173 costs 32185 and reaches
    // 32513. The wrapping size costs 0xFFFFFFFF plus 16 in 64 bits. Empty: 32480 + 16 + 16 = 32512
    // fits, but 32481 reaches 32513.
    const Case cases[] = {
        {"one read at the limit", {}, {false, 32496}, true},
        {"one read a byte past", {}, {false, 32497}, false},
        {"one write at the limit", {}, {true, 32500}, true},
        {"one write a byte past", {}, {true, 32501}, false},
        {"several at the limit",
         {{false, 100}, {true, 200}},
         {false, 32512 - 116 - 212 - 16},
         true},
        {"several a byte past", {{false, 100}, {true, 200}}, {true, 32512 - 116 - 212 - 11}, false},
        {"a size that wraps", {{false, 4}}, {false, 0xFFFFFFFFu}, false},
        {"an empty request still costs its header", {{false, 32480}}, {false, 0}, true},
        {"one header too many", {{false, 32481}}, {false, 0}, false},
    };
    // Buffers as long as the limit hold any accepted size; the reads of a row before the last all
    // share first.
    std::vector<std::uint8_t> source(32512, 0x5A), first(32512), last(32512);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkBench b;
        b.Open();
        // Each request starts where the previous one ended, so no two cover the same bytes.
        std::uint32_t offset = 0;
        for (auto [write, size] : c.accepted) {
            ASSERT_TRUE(write ? b.client->QueueIpcWrite(offset, size, source.data(), b.result)
                              : b.client->QueueIpcRead(offset, size, first.data(), b.result));
            offset += size;
        }
        const auto [write, size] = c.last;
        const bool fits = write ? b.client->QueueIpcWrite(offset, size, source.data(), b.result)
                                : b.client->QueueIpcRead(offset, size, last.data(), b.result);
        EXPECT_EQ(fits, c.lastFits);
        EXPECT_EQ(b.result, c.lastFits ? ipc::kOkay : ipc::kQueueFull);
        // The refusal keeps what was queued before, and the stand-in takes a
        // request right at the limit.
        if (!c.accepted.empty() || c.lastFits) {
            EXPECT_TRUE(b.client->ProcessIpcQueue(b.result));
            EXPECT_EQ(b.result, ipc::kOkay);
        }
    }
}

TEST_F(IpcClientTest, AnExchangeCarriesOutTheQueueInOrder) {
    Open();
    std::uint32_t armed = 0x103BD;
    // Both reads start at a value the exchange would overwrite, so an unchanged value shows
    // nothing was copied.
    std::uint32_t before = 0xDEADBEEF, after = 0xDEADBEEF;
    ASSERT_TRUE(client->QueueIpcRead(0x3210, 4, &before, result));
    ASSERT_TRUE(client->QueueIpcWrite(0x3210, 4, &armed, result));
    armed = 0;  // the write took its bytes when queued
    ASSERT_TRUE(client->QueueIpcRead(0x3210, 4, &after, result));
    // Nothing is written until the exchange.
    EXPECT_EQ(before, 0xDEADBEEFu);
    ASSERT_TRUE(client->ProcessIpcQueue(result));
    EXPECT_EQ(result, ipc::kOkay);
    // The first read sees the space before the write (0 here) and the last sees the write, because
    // records run in queue order.
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(after, 0x103BDu);
    // A successful exchange also empties the queue.
    EXPECT_FALSE(client->ProcessIpcQueue(result));
    EXPECT_EQ(result, ipc::kNothingQueued);
}

TEST_F(IpcClientTest, AFailedExchangeWritesNoDestinationAndEmptiesTheQueue) {
    struct Case {
        const char* what;
        std::function<void(FakeWire&)> breakIt;
        std::int32_t code;
        int attempts;
    };
    const Case cases[] = {
        {"silent", [](FakeWire& w) { w.respond = [](const Bytes&) { return Bytes{}; }; },
         ipc::kTimedOut, 4},
        {"gone", [](FakeWire& w) { w.lost = true; }, ipc::kSendFailed, 4},
        // The last try decides: a simulator that stalls and then closes is gone.
        {"silent, then gone",
         [](FakeWire& w) {
             // Try 1: Send counts attempt 1 and delivers, and the empty answer times out. Try 2:
             // Send counts 2 and delivers before lost is set here, then Receive finds nothing and
             // reports Lost. Tries 3 and 4 cannot send, so the last outcome is a send failure.
             w.respond = [&w](const Bytes&) {
                 w.lost = w.attempts >= 2;
                 return Bytes{};
             };
         },
         ipc::kSendFailed, 4},
        {"refusing",
         [](FakeWire& w) { w.respond = [](const Bytes& b) { return SimulatorState::Refusal(b); }; },
         ipc::kBadData, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkBench b;
        b.Open();
        std::uint32_t value = 0xDEADBEEF;
        ASSERT_TRUE(b.client->QueueIpcRead(0x3380, 4, &value, b.result));
        c.breakIt(*b.wire);
        // Sends made while opening are reset, so only this exchange's tries are counted.
        b.wire->attempts = 0;
        EXPECT_FALSE(b.client->ProcessIpcQueue(b.result));
        EXPECT_EQ(b.result, c.code);
        EXPECT_EQ(b.wire->attempts, c.attempts);
        EXPECT_EQ(value, 0xDEADBEEFu);
        EXPECT_FALSE(b.client->ProcessIpcQueue(b.result));
        EXPECT_EQ(b.result, ipc::kNothingQueued);
    }
}

TEST_F(IpcClientTest, ATryThatGetsNoAnswerIsRepeatedAndALateAnswerSkipped) {
    Open();
    // The value the read must return, 7, is set before the exchange.
    wire->simulator.Apply({0x616C, {7, 0, 0, 0}});
    // The first two tries go unanswered; the answer to the first one turns up
    // during the third, ahead of the third's own.
    int tries = 0;
    Bytes firstAnswer;
    wire->respond = [&](const Bytes& body) {
        ++tries;
        // The first try's answer is held back and delivered during the third try with the first
        // try's sequence, which AwaitAnswer treats as earlier and skips.
        if (tries == 1) firstAnswer = wire->simulator.Serve(body);
        if (tries < 3) return Bytes{};
        Bytes both = firstAnswer;
        const Bytes own = wire->simulator.Serve(body);
        both.insert(both.end(), own.begin(), own.end());
        return both;
    };
    std::uint32_t value = 0;
    ASSERT_TRUE(client->QueueIpcRead(0x616C, 4, &value, result));
    EXPECT_TRUE(client->ProcessIpcQueue(result));
    EXPECT_EQ(result, ipc::kOkay);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(value, 7u);
}

TEST_F(IpcClientTest, EveryFailedTryIsFollowedByThePause) {
    ipc::IpcClientOptions options = FastOptions();
    options.tries = 3;
    // Three failed tries with a 20 ms pause each take at least 60 ms only if the last failed try
    // is also followed by a pause; the fake itself never waits.
    options.pause = std::chrono::milliseconds(20);
    MakeClient(options);
    ASSERT_TRUE(client->OpenIpcLink(0, result));
    wire->lost = true;
    std::uint8_t byte = 0;
    ASSERT_TRUE(client->QueueIpcRead(0, 1, &byte, result));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->ProcessIpcQueue(result));
    EXPECT_EQ(result, ipc::kSendFailed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

}  // namespace

}  // namespace simulator
