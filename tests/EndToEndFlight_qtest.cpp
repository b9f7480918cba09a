#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/qt/Latin1.h"
#include "common/tests/Fixtures.h"
#include "common/tests/MemorySettingsStore.h"
#include "fsuipc/qt/LocalSocketIpcLink.h"
#include "recorder/core/Recorder.h"
#include "recorder/tests/FakeConnectionView.h"
#include "simulator/tests/qt/InProcessSimulator.h"

namespace recorder {

namespace {

// A short flight: the waypoint key at seconds 1 and 6 (with the end key in
// the same second), and automatic registration switched on at second 3
// while the GPS value stands two ahead of the recorder's counter.
const common::Lines kScenario = {
    "0 set ClockHour=14 ClockMinute=5 HeadingRaw=0x40000000 VariationRaw=65172",
    "0 set AltitudeMetres=1524 AltitudeFraction=0x80000000 VisibilityRaw=1250 QnhRaw=16208",
    "0 set WindDirectionRaw=49152 WindSpeedRaw=12 TemperatureRaw=3840 CloudCoverRaw=0x4000",
    "0 set FuelTanks[2]=4194304 FuelTanks[3]=100 FuelTanks[8]=4194304 FuelTanks[9]=100",
    "0 set GpsDistance6048=25000 GpsIdent6081=ALPHA GpsIdent60A4=BRAVO",
    "0 set GpsValue6120=3 GpsValue616C=1 GpsValue60E4=120 GpsValue60E8=510",
    "0 set GpsValue6198=360 GpsValue619C=540",
    "1 press waypoint",
    "2 set ClockMinute=31 GpsValue616C=3 GpsIdent6081=BRAVO GpsIdent60A4=CHARLI",
    "2 set GpsDistance6048=1852 TemperatureRaw=64256 FuelTanks[2]=2097152",
    "4 set ClockMinute=32 QnhRaw=16216",
    "6 press waypoint",
    "6 press end",
    "6 set ClockHour=15 ClockMinute=2",
};

// The recorder's core over the socket link to a stand-in that plays
// `scenario` on its manual clock, its log going to `folder`.
struct Flight {
    Flight(const QTemporaryDir& folder, std::vector<simulator::ScenarioStep> scenario)
        : sim(Options(std::move(scenario))),
          link(ipc::MakeLocalSocketIpcLink(LinkOptions(sim.Name()))),
          recorder(*link, view, common::Locale{}) {
        // FlightDir must be in the store before FormCreate reads it; the test later reads FS98.log
        // back from `folder`.
        store.Write("", "FlightDir", common::PathToCore(folder.path()));
        recorder.FormCreate(store);
    }
    static simulator::StandInOptions Options(std::vector<simulator::ScenarioStep> scenario) {
        simulator::StandInOptions options;
        options.scenario = std::move(scenario);
        // With a manual clock the scenario moves only through AdvanceScenarioTo, so each second's
        // steps are in place before the tick that follows them.
        options.manualClock = true;
        return options;
    }
    static ipc::IpcClientOptions LinkOptions(const std::string& name) {
        ipc::IpcClientOptions options;
        options.serverNames = {name};
        // Two tries of 500 ms each bound how long a failed connection attempt can hold up the
        // test.
        options.tries = 2;
        options.tryTimeout = std::chrono::milliseconds(500);
        return options;
    }

    simulator::InProcessSimulator sim;
    std::unique_ptr<ipc::IpcClient> link;
    FakeConnectionView view;
    common::MemorySettingsStore store;
    Recorder recorder;
};

}  // namespace

class EndToEndFlightTest : public QObject {
    Q_OBJECT

  private slots:
    void scriptedFlightIsLoggedLineByLine() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Flight flight(folder, simulator::ParseScenario(kScenario));
        // References into `flight`, bound in member order.
        auto& [sim, link, view, store, recorder] = flight;

        // A status of "Okay" and a running timer are what the loop below relies on.
        recorder.LConnettiClick();
        QCOMPARE(view.status, std::string("Okay"));
        QVERIFY(view.timerActive);
        // The tick loop ends once the recorder stops its timer after the end key at second 6, so
        // the limit of 7 leaves one spare tick.
        for (std::uint32_t second = 0; second <= 7 && view.timerActive; ++second) {
            QVERIFY(sim.AdvanceScenarioTo(second));
            // Set after second 3's steps and before that tick, so automatic registration takes
            // effect from that tick on.
            if (second == 3) view.autoReg = true;
            recorder.Timer1Timer();
        }
        // No scenario steps left shows that the recorder ended only after the last step of second
        // 6 was played.
        QCOMPARE(recorder.GetState(), Recorder::State::Ended);
        QCOMPARE(view.status, std::string("Closed"));
        QCOMPARE(sim.ScenarioStepsLeft(), std::size_t{0});
        recorder.LChiudiClick();

        // The clock values place the four registrations: 14:5 from the press at second 1, 14:31
        // and 14:32 from automatic registration, and 15:2 at second 6, with the end key pressed in
        // the same second.
        const common::Lines expected = {
            "14:5,91,5000,12.5,1013,270,12,15,100,Few 2/8,013.5mi,3,1,ALPHA---->BRAVO,120,510,360,"
            "540",
            "14:31,91,5000,12.5,1013,270,12,251,75,Few 2/8,001.0mi,3,3,BRAVO---->CHARLI,120,510,"
            "360,540",
            "14:32,91,5000,12.5,1014,270,12,251,75,Few 2/8,001.0mi,3,3,BRAVO---->CHARLI,120,510,"
            "360,540",
            "15:2,91,5000,12.5,1014,270,12,251,75,Few 2/8,001.0mi,3,3,BRAVO---->CHARLI,120,510,360,"
            "540",
        };
        const common::Lines logged =
            common::LoadLines(common::PathToCore(folder.filePath(QStringLiteral("FS98.log"))));
        QCOMPARE(logged.size(), expected.size());
        // Comparing as QString gives readable text in a failure report.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(common::FromLatin1(logged[i]), common::FromLatin1(expected[i]));
        }
        QCOMPARE(view.memo, expected);

        const std::vector<std::string> messages = {
            "Welcome on board by Velmara Airlines and Quorvex 2004",
            "REGISTERED WAYPOINT #1",
            "REGISTERED WAYPOINT #2",
            "REGISTERED WAYPOINT #3",
            "REGISTERED WAYPOINT #4",
            "END CONNECTION, GOODBYE",
        };
        // One message for each of the four registrations, framed by the greeting and the goodbye.
        QCOMPARE(sim.Messages(), messages);
        QVERIFY(view.errors.empty());
    }

    // The Windows side flies the same scenario to its own stand-in and must
    // write this same file: both are pinned to the fixture.
    void linateLuganoScenarioLogsTheFixture() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Flight flight(folder, simulator::LoadScenario(
                                  common::FixturePath("simulator/scenarios/linate_lugano.txt")));
        auto& [sim, link, view, store, recorder] = flight;

        recorder.LConnettiClick();
        QCOMPARE(view.status, std::string("Okay"));
        // The fixture's scenario must end within 40 seconds, or the Ended check below fails.
        for (std::uint32_t second = 0; second <= 40 && view.timerActive; ++second) {
            QVERIFY(sim.AdvanceScenarioTo(second));
            recorder.Timer1Timer();
        }
        QCOMPARE(recorder.GetState(), Recorder::State::Ended);
        recorder.LChiudiClick();

        // Compares raw bytes, so line endings and character encoding must match exactly.
        const auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        };
        QCOMPARE(bytes(folder.filePath(QStringLiteral("FS98.log"))),
                 bytes(QString::fromStdString(common::FixturePath("tests/fixtures/FS98.log"))));
        QVERIFY(view.errors.empty());
    }
};

}  // namespace recorder

QTEST_MAIN(recorder::EndToEndFlightTest)
#include "EndToEndFlight_qtest.moc"
