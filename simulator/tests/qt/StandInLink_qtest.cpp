// The link client against the stand-in, over the real local socket: every
// exchange the recorder makes, the stand-in's test switches and its limits.

#include <QLocalSocket>
#include <QtTest>
#include <cstring>

#include "common/core/RuntimeError.h"
#include "common/qt/OwnFolder.h"
#include "fsuipc/core/IpcProtocol.h"
#include "fsuipc/qt/LocalSocketIpcLink.h"
#include "simulator/core/SimValues.h"
#include "simulator/tests/qt/InProcessSimulator.h"

namespace simulator {

namespace {

using Bytes = std::vector<std::uint8_t>;

ipc::IpcClientOptions Quick(std::vector<std::string> names) {
    ipc::IpcClientOptions options;
    options.serverNames = std::move(names);
    options.tries = 2;
    options.tryTimeout = std::chrono::milliseconds(50);
    options.pause = std::chrono::milliseconds(5);
    return options;
}

// A 128-byte message area with the text at its start and zeros after it. The text must fit within
// the 128 bytes.
Bytes Message(const std::string& text) {
    Bytes bytes(128, 0);
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// The recorder's reads of one sample, in its order: (offset, size).
const std::pair<std::uint32_t, std::uint32_t> kSampleReads[] = {
    {0x023B, 2}, {0x023C, 2}, {0x0580, 4}, {0x0F8C, 2}, {0x0EC6, 2},  {0x0F74, 2},
    {0x0F72, 2}, {0x02A0, 2}, {0x0F42, 2}, {0x0EA6, 2}, {0x0B74, 60}, {0x0570, 4},
    {0x0574, 4}, {0x6048, 8}, {0x6081, 6}, {0x60A4, 6}, {0x60E4, 4},  {0x60E8, 4},
    {0x6120, 4}, {0x616C, 4}, {0x6198, 4}, {0x619C, 4},
};

// Reads the first `size` bytes as little-endian, folding from the last byte down: {0x34, 0x12}
// with size 2 gives 0x1234. The vector must hold at least `size` bytes, and sizes over 8 lose the
// high bytes.
std::uint64_t Unsigned(const Bytes& bytes, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

class StandInLinkTest : public QObject {
    Q_OBJECT

  private slots:
    void aWholeFlightOfExchanges();
    void everySampledOffsetTakesAWriteAndGivesItBack();
    void theStandInTakesARequestRightAtTheLimit();
    void openingFailsByWhatAnswers();
    void theSwitchesBreakTheExchangeAsTheyClaim_data();
    void theSwitchesBreakTheExchangeAsTheyClaim();
    void aNameThatIsServedCannotBeTakenAgain();
    void aStreamItCannotFollowIsRefusedAndHungUp();
};

// The steps fall at times 0, 2 and 4, so advancing to 1, 2 and 4 lets each phase be checked
// between exchanges.
void StandInLinkTest::aWholeFlightOfExchanges() {
    const auto scenario = ParseScenario({
        "0 set ClockHour=14 ClockMinute=5 HeadingRaw=0x40000000 VariationRaw=65172",
        "0 set AltitudeMetres=1524 AltitudeFraction=0x80000000 VisibilityRaw=1250",
        "0 set QnhRaw=16208 WindDirectionRaw=49152 WindSpeedRaw=12 TemperatureRaw=3840",
        "0 set FuelTanks[2]=4194304 FuelTanks[3]=100 FuelTanks[8]=4194304 FuelTanks[9]=100",
        "0 set CloudCoverRaw=0x4000 GpsDistance6048=25000.0",
        "0 set GpsIdent6081=ALPHA GpsIdent60A4=BRAVO GpsValue6120=3 GpsValue616C=2",
        "0 set GpsValue60E4=120 GpsValue60E8=510 GpsValue6198=360 GpsValue619C=540",
        "2 press waypoint",
        "4 press end",
    });
    StandInOptions options;
    options.scenario = scenario;
    // With a manual clock, steps run only through AdvanceScenarioTo, never between two exchanges
    // on their own.
    options.manualClock = true;
    InProcessSimulator sim(options);
    auto link = ipc::MakeLocalSocketIpcLink(Quick({sim.Name()}));
    std::int32_t result = -1;

    // Connect: open, arm both keys, greet.
    QVERIFY(link->OpenIpcLink(0, result));
    const std::uint32_t waypointKey = 0x103BD, endKey = 0x103BE;
    const std::uint16_t show = 5;
    const Bytes greeting = Message("Welcome on board by Velmara Airlines and Quorvex 2004");
    QVERIFY(link->QueueIpcWrite(0x3210, 4, &waypointKey, result));
    QVERIFY(link->QueueIpcWrite(0x3214, 4, &endKey, result));
    QVERIFY(link->QueueIpcWrite(0x3380, 128, greeting.data(), result));
    QVERIFY(link->QueueIpcWrite(0x32FA, 2, &show, result));
    QVERIFY(link->ProcessIpcQueue(result));

    std::uint32_t hotKeys[2] = {};
    // A QVERIFY failing inside this lambda returns only from the lambda; the failure is still
    // recorded.
    auto readSlots = [&] {
        QVERIFY(link->QueueIpcRead(0x3210, 4, &hotKeys[0], result));
        QVERIFY(link->QueueIpcRead(0x3214, 4, &hotKeys[1], result));
        QVERIFY(link->ProcessIpcQueue(result));
    };

    // A tick: the hot keys, then the sample.
    QVERIFY(sim.AdvanceScenarioTo(1));
    readSlots();
    QCOMPARE(hotKeys[0], waypointKey);
    QCOMPARE(hotKeys[1], endKey);
    std::vector<Bytes> sample;
    // Every buffer starts as 0xEE, so a byte the exchange never wrote still shows up.
    for (const auto& [offset, size] : kSampleReads) sample.emplace_back(size, 0xEE);
    for (std::size_t i = 0; i < sample.size(); ++i) {
        QVERIFY(link->QueueIpcRead(kSampleReads[i].first, kSampleReads[i].second, sample[i].data(),
                                   result));
    }
    QVERIFY(link->ProcessIpcQueue(result));
    // The values follow kSampleReads for its first 13 entries; e.g. index 11 reads four bytes at
    // 0x0570 and must give 0x80000000. Index 10 is the 60-byte block.
    const std::uint64_t expected[] = {14,    5,    0x40000000, 1250, 16208,      49152, 12,
                                      65172, 3840, 0x4000,     0,    0x80000000, 1524};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        if (i == 10) continue;  // the fuel block, below
        // Only the first byte of each of the two 2-byte reads is compared.
        const std::size_t width = i < 2 ? 1 : kSampleReads[i].second;
        QCOMPARE(Unsigned(sample[i], width), expected[i]);
    }
    // Each tank takes four bytes at its index times 4: tank 2 at byte 8, tank 3 at 12 and tank 8
    // at 32.
    QCOMPARE(Unsigned(Bytes(sample[10].begin() + 8, sample[10].end()), 4), 4194304u);
    QCOMPARE(Unsigned(Bytes(sample[10].begin() + 12, sample[10].end()), 4), 100u);
    QCOMPARE(Unsigned(Bytes(sample[10].begin() + 32, sample[10].end()), 4), 4194304u);
    double distance = 0;
    // The eight bytes are copied raw into a double, so the distance is compared in the machine's
    // own layout.
    std::memcpy(&distance, sample[13].data(), 8);
    QCOMPARE(distance, 25000.0);
    // The 6-byte read holds five letters and a closing zero.
    QCOMPARE(sample[14], (Bytes{'A', 'L', 'P', 'H', 'A', 0}));
    QCOMPARE(sample[15], (Bytes{'B', 'R', 'A', 'V', 'O', 0}));
    const std::uint64_t gps[] = {120, 510, 3, 2, 360, 540};
    // sample[16] to sample[21] are the reads at 0x60E4 to 0x619C, in the same order as the
    // scenario's values.
    for (std::size_t i = 0; i < 6; ++i) QCOMPARE(Unsigned(sample[16 + i], 4), gps[i]);

    // The waypoint key: a registration shows its message and re-arms.
    QVERIFY(sim.AdvanceScenarioTo(2));
    readSlots();
    QVERIFY(hotKeys[0] != waypointKey);
    QCOMPARE(hotKeys[1], endKey);
    const Bytes registered = Message("REGISTERED WAYPOINT #1");
    QVERIFY(link->QueueIpcWrite(0x3380, 128, registered.data(), result));
    QVERIFY(link->QueueIpcWrite(0x32FA, 2, &show, result));
    // Writing the key back re-arms the slot, and the read that follows confirms it.
    QVERIFY(link->QueueIpcWrite(0x3210, 4, &waypointKey, result));
    QVERIFY(link->ProcessIpcQueue(result));
    readSlots();
    QCOMPARE(hotKeys[0], waypointKey);

    // The end key: goodbye, and the link is closed.
    QVERIFY(sim.AdvanceScenarioTo(4));
    // Time 4 runs "press end", after which no step is left.
    QCOMPARE(sim.ScenarioStepsLeft(), std::size_t{0});
    readSlots();
    QCOMPARE(hotKeys[0], waypointKey);
    QVERIFY(hotKeys[1] != endKey);
    const std::uint32_t cleared = 0;
    const Bytes goodbye = Message("END CONNECTION, GOODBYE");
    // Clearing 0x3214 disarms the end key, which is why PressEndKey fails afterwards.
    QVERIFY(link->QueueIpcWrite(0x3214, 4, &cleared, result));
    QVERIFY(link->QueueIpcWrite(0x3380, 128, goodbye.data(), result));
    QVERIFY(link->QueueIpcWrite(0x32FA, 2, &show, result));
    QVERIFY(link->ProcessIpcQueue(result));
    link->CloseIpcLink();
    QCOMPARE(sim.ReadUnsigned(0x3214, 4), std::uint64_t{0});
    QVERIFY(!sim.PressEndKey());  // cleared, so no longer armed

    const std::vector<std::string> shown = {"Welcome on board by Velmara Airlines and Quorvex 2004",
                                            "REGISTERED WAYPOINT #1", "END CONNECTION, GOODBYE"};
    // Every message shown over the session is kept, in the order shown.
    QCOMPARE(sim.Messages(), shown);

    // The stand-in serves on for the next connection.
    QVERIFY(link->OpenIpcLink(0, result));
}

// Proves that SimSnapshotFields matches kSampleReads in count, offset and size, so a change to
// either list fails here. Each field is written with its own bytes and read back through both the
// link and the state.
void StandInLinkTest::everySampledOffsetTakesAWriteAndGivesItBack() {
    InProcessSimulator sim;
    auto link = ipc::MakeLocalSocketIpcLink(Quick({sim.Name()}));
    std::int32_t result = -1;
    QVERIFY(link->OpenIpcLink(0, result));
    // The named values sit where the recorder reads them.
    QCOMPARE(SimSnapshotFields().size(), std::size(kSampleReads));
    for (std::size_t i = 0; i < std::size(kSampleReads); ++i) {
        const auto [offset, size] = kSampleReads[i];
        QCOMPARE(SimSnapshotFields()[i].offset, offset);
        QCOMPARE(SimSnapshotFields()[i].readSize, size);
        Bytes written(size), back(size, 0);
        for (std::uint32_t b = 0; b < size; ++b)
            written[b] = static_cast<std::uint8_t>(i * 31 + b + 1);
        QVERIFY(link->QueueIpcWrite(offset, size, written.data(), result));
        QVERIFY(link->ProcessIpcQueue(result));
        QVERIFY(link->QueueIpcRead(offset, size, back.data(), result));
        QVERIFY(link->ProcessIpcQueue(result));
        QCOMPARE(back, written);
        QCOMPARE(sim.ReadBytes(offset, size), written);
    }
}

void StandInLinkTest::theStandInTakesARequestRightAtTheLimit() {
    InProcessSimulator sim;
    auto link = ipc::MakeLocalSocketIpcLink(Quick({sim.Name()}));
    std::int32_t result = -1;
    QVERIFY(link->OpenIpcLink(0, result));
    // A write's header is 12 bytes, a read's 16.
    Bytes written(32500), back(32496);
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 7);
    QVERIFY(link->QueueIpcWrite(0x8000, 32500, written.data(), result));
    QVERIFY(link->ProcessIpcQueue(result));
    QVERIFY(link->QueueIpcRead(0x8000, 32496, back.data(), result));
    // With the read queued, even a zero-byte read no longer fits. It is refused with result 15,
    // and the queued read still goes through.
    QVERIFY(!link->QueueIpcRead(0, 0, nullptr, result));
    QCOMPARE(result, 15);
    QVERIFY(link->ProcessIpcQueue(result));
    QVERIFY(std::equal(back.begin(), back.end(), written.begin()));
}

void StandInLinkTest::openingFailsByWhatAnswers() {
    SimulatorVersions old;
    old.interfaceVersion = 0x0000FFFF;
    InProcessSimulator good;
    StandInOptions outdatedOptions;
    outdatedOptions.versions = old;
    InProcessSimulator outdated(outdatedOptions);
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::uint32_t requested;
        std::int32_t code;
    };
    // An open must succeed exactly when the code is 0, and must always leave the code in result.
    // The two "old interface" rows expect different codes depending on whether the outdated server
    // is called first or after a name nobody serves.
    const Case cases[] = {
        {"any version", {good.Name()}, 0, 0},
        {"the version asked for", {good.Name()}, 7, 0},
        {"another version asked for", {good.Name()}, 9, 8},
        {"nobody", {"velmara-nobody-1", "velmara-nobody-2"}, 0, 2},
        {"old interface first", {outdated.Name(), good.Name()}, 0, 7},
        {"old interface second", {"velmara-nobody-1", outdated.Name()}, 0, 14},
        {"second name serves", {"velmara-nobody-1", good.Name()}, 0, 0},
    };
    for (const auto& c : cases) {
        auto link = ipc::MakeLocalSocketIpcLink(Quick(c.names));
        std::int32_t result = -1;
        QVERIFY2(link->OpenIpcLink(c.requested, result) == (c.code == 0), c.what);
        QVERIFY2(result == c.code, c.what);
        if (c.code == 0) {
            // A link that is already open refuses a second open with result 1.
            QVERIFY(!link->OpenIpcLink(0, result));
            QCOMPARE(result, 1);
        }
    }
}

void StandInLinkTest::theSwitchesBreakTheExchangeAsTheyClaim_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("code");
    QTest::newRow("stop answering") << 0 << 11;
    QTest::newRow("refuse requests") << 1 << 13;
    QTest::newRow("drop the connection") << 2 << 12;
}

void StandInLinkTest::theSwitchesBreakTheExchangeAsTheyClaim() {
    QFETCH(int, which);
    QFETCH(int, code);
    InProcessSimulator sim;
    auto link = ipc::MakeLocalSocketIpcLink(Quick({sim.Name()}));
    std::int32_t result = -1;
    QVERIFY(link->OpenIpcLink(0, result));
    QCOMPARE(sim.ConnectionCount(), 1);
    if (which == 0) sim.StopAnswering();
    if (which == 1) sim.RefuseRequests();
    if (which == 2) sim.DropConnection();
    // The sentinel shows that a failed exchange never fills the read's buffer.
    std::uint32_t value = 0xDEADBEEF;
    const std::uint32_t armed = 0x103BD;
    QVERIFY(link->QueueIpcWrite(0x3210, 4, &armed, result));
    QVERIFY(link->QueueIpcRead(0x3210, 4, &value, result));
    QVERIFY(!link->ProcessIpcQueue(result));
    QCOMPARE(result, code);
    QCOMPARE(value, 0xDEADBEEFu);
    // Refusing applies nothing: the queued write never reached the slot, which stays 0.
    if (which == 1) QCOMPARE(sim.ReadUnsigned(0x3210, 4), std::uint64_t{0});

    // Opening meets the same fate while the switch is on; a dropped
    // connection leaves the stand-in serving new ones.
    auto second = ipc::MakeLocalSocketIpcLink(Quick({sim.Name()}));
    // A fresh link meets the same code while answering stops or requests are refused. After a
    // drop, it opens with result 0.
    QCOMPARE(second->OpenIpcLink(0, result), which == 2);
    QCOMPARE(result, which == 2 ? 0 : code);
}

void StandInLinkTest::aNameThatIsServedCannotBeTakenAgain() {
    InProcessSimulator first;
    StandInOptions same;
    same.name = first.Name();
    QVERIFY_THROWS_EXCEPTION(common::RuntimeError, InProcessSimulator{same});
    auto link = ipc::MakeLocalSocketIpcLink(Quick({first.Name()}));
    std::int32_t result = -1;
    QVERIFY(link->OpenIpcLink(0, result));
}

void StandInLinkTest::aStreamItCannotFollowIsRefusedAndHungUp() {
    InProcessSimulator sim;
    QLocalSocket raw;
    raw.connectToServer(common::OwnServerName(QString::fromStdString(sim.Name())));
    QVERIFY(raw.waitForConnected(1000));
    // A body of nine bytes: a sequence and a record cut short.
    raw.write(
        QByteArray::fromHex("09000000"
                            "2a000000"
                            "0100000000"));
    QVERIFY(raw.waitForReadyRead(2000));
    // The reply carries the request's second four bytes back unchanged, and the connection stays
    // up after it.
    QCOMPARE(raw.read(12), QByteArray::fromHex("08000000"
                                               "2a000000"
                                               "0d000000"));
    QCOMPARE(raw.state(), QLocalSocket::ConnectedState);
    // A length no frame may have: refused, and the stream is given up.
    raw.write(
        QByteArray::fromHex("ffffffff"
                            "00000000"));
    QVERIFY(raw.waitForReadyRead(2000));
    QCOMPARE(raw.read(12), QByteArray::fromHex("08000000"
                                               "00000000"
                                               "0d000000"));
    // The socket has either already closed or must close within 2 s.
    QVERIFY(raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(2000));

    auto link = ipc::MakeLocalSocketIpcLink(Quick({sim.Name()}));
    std::int32_t result = -1;
    QVERIFY(link->OpenIpcLink(0, result));
}

}  // namespace simulator

QTEST_MAIN(simulator::StandInLinkTest)
#include "StandInLink_qtest.moc"
