#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "common/core/LineFile.h"
#include "common/core/Paths.h"
#include "common/core/TextConvert.h"
#include "common/qt/Latin1.h"
#include "common/qt/QtSettingsStore.h"
#include "common/tests/Fixtures.h"
#include "common/tests/ScratchFolder.h"
#include "common/tests/qt/FindChild.h"
#include "fsuipc/qt/LocalSocketIpcLink.h"
#include "recorder/qt/UConnectMain.h"
#include "simulator/tests/qt/InProcessSimulator.h"
#include "workbench/qt/UFPilot.h"
#include "workbench/qt/UFview.h"
#include "workbench/qt/USelect.h"
#include "workbench/qt/UnitMain.h"
#include "workbench/tests/FakeServices.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace {

// What the simulator shows at each of the six registrations: take-off at
// Linate, the four en-route checkpoints and the landing at Lugano.
struct Checkpoint {
    // Space-separated NAME=VALUE assignments, applied through SetAll.
    const char* values;
};
const Checkpoint kFlight[] = {
    {"ClockHour=10 ClockMinute=35 AltitudeMetres=108 WindDirectionRaw=49152 WindSpeedRaw=8 "
     "FuelTanks[2]=3276800 FuelTanks[8]=3276800"},
    {"ClockHour=10 ClockMinute=54 AltitudeMetres=1676 WindDirectionRaw=45511 WindSpeedRaw=14 "
     "FuelTanks[2]=2949120 FuelTanks[8]=2949120"},
    {"ClockHour=11 ClockMinute=12 AltitudeMetres=1676 WindDirectionRaw=43691 WindSpeedRaw=15 "
     "FuelTanks[2]=2621440 FuelTanks[8]=2621440"},
    {"ClockHour=11 ClockMinute=29 AltitudeMetres=1676 WindDirectionRaw=43691 WindSpeedRaw=15 "
     "FuelTanks[2]=2359296 FuelTanks[8]=2359296"},
    {"ClockHour=11 ClockMinute=40 AltitudeMetres=914 WindDirectionRaw=40050 WindSpeedRaw=10 "
     "FuelTanks[2]=2228224 FuelTanks[8]=2228224"},
    {"ClockHour=11 ClockMinute=43 AltitudeMetres=273 WindDirectionRaw=36409 WindSpeedRaw=6 "
     "FuelTanks[2]=2097152 FuelTanks[8]=2097152"},
};
// Unchanged through the flight: heading 90 true, 2 degrees west of variation,
// visibility 20 miles, QNH 1013, 15 degrees, few clouds; two main tanks of 128 gallons.
const char* const kSteadyValues =
    "HeadingRaw=0x40000000 VariationRaw=65172 VisibilityRaw=2000 QnhRaw=16208 "
    "TemperatureRaw=3840 CloudCoverRaw=0x4000 FuelTanks[3]=128 FuelTanks[9]=128 "
    "GpsDistance6048=0 GpsValue616C=1";

void Click(QObject* parent, const char* name) {
    // Finds the button by object name and clicks it with the left mouse button.
    QTest::mouseClick(common::FindChild<QAbstractButton>(parent, name), Qt::LeftButton);
}

// The pilot empties the edit and types.
void Type(QObject* parent, const char* name, const char* text) {
    auto* edit = common::FindChild<QLineEdit>(parent, name);
    // Clearing first makes the typed text replace whatever the settings had loaded into the edit.
    edit->clear();
    QTest::keyClicks(edit, text);
}

// The stand-in takes one NAME=VALUE at a time.
void SetAll(simulator::InProcessSimulator& sim, const std::string& assignments) {
    // Splits on single spaces: "A=1  B=2" sets "A=1", skips the empty piece between the two spaces
    // (end == start), and then sets "B=2" when the search reaches the end of the string.
    std::size_t start = 0;
    while (start < assignments.size()) {
        std::size_t end = assignments.find(' ', start);
        if (end == std::string::npos) end = assignments.size();
        if (end > start) sim.Set(assignments.substr(start, end - start));
        start = end + 1;
    }
}

// Compares line by line, so a difference names its line.
void CompareLines(const common::Lines& actual, const common::Lines& expected) {
    // Checks only the shared prefix, one line at a time; QVERIFY2 leaves this function at the
    // first differing line and reports it with its 1-based number and both texts.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
        QVERIFY2(
            actual[i] == expected[i],
            qPrintable(QStringLiteral("line %1:\n  got  '%2'\n  want '%3'")
                           .arg(i + 1)
                           .arg(common::FromLatin1(actual[i]), common::FromLatin1(expected[i]))));
    // The size is checked after the lines, so a missing or extra trailing line is still caught.
    QCOMPARE(actual.size(), expected.size());
}

}  // namespace

class RoadOfOneFlight : public QObject {
    Q_OBJECT

  private slots:
    void aPilotFliesAndReportsOneFlight() {
        common::ScratchFolder scratch;
        const std::string flight = scratch.File("Flights");
        // The folder must exist before the fake folder browser hands it back.
        std::filesystem::create_directories(flight);
        const std::string report = common::JoinPath(flight, "Report.log");
        const std::string backup = common::JoinPath(flight, "Report.BAK");
        const std::string log = common::JoinPath(flight, "FS98.log");
        // Both programs meet in one settings file, as they do on a pilot's machine.
        const QString ini = common::PathFromCore(scratch.File("config/Quorvex2004.ini"));

        // (1) The workbench: the pilot's settings, the flight folder from the browser.
        common::QtSettingsStore deskStore(ini);
        common::PilotSettings settings;
        workbench::FakeDialogs dialogs;
        workbench::FakeFiles files(scratch.File("temp"));
        workbench::AcceptingMail mail;
        common::Locale locale;
        workbench::WorkbenchContext context{settings, deskStore, dialogs, files, mail, locale};
        // Settings come from the shared ini file; `context` holds references, so every workbench
        // form sees the same settings and fakes.
        common::LoadPilotSettings(deskStore, settings);
        workbench::TFMain desk(context);
        desk.show();
        workbench::TFPilot pilot(context, &desk);
        pilot.show();
        Type(&pilot, "EPilot", "anna rossi");
        Type(&pilot, "EId", "vlm123");
        Type(&pilot, "EPilotN", "0042");
        // Must be set before BottoneDir is clicked, since that click asks the fake for its folder.
        dialogs.folderAnswer = flight;
        Click(&pilot, "BottoneDir");
        Click(&pilot, "LMDButton1");
        QVERIFY(dialogs.errors.empty());
        // The name was typed in lower case and is stored in upper case, which shows the click
        // before it wrote to `settings`.
        QCOMPARE(QString::fromStdString(settings.PilotName), QStringLiteral("ANNA ROSSI"));

        // (2) Create Flight: the planner's export becomes Report.log.
        desk.Action7Execute();
        auto* create =
            static_cast<workbench::TFSelect*>(desk.PageOf(workbench::TFMain::Page::CreateFlight));
        QVERIFY(create->isVisible());
        // The planner export the fake file dialog returns when FileOpenButton is clicked.
        dialogs.fileAnswer = common::FixturePath("workbench/tests/fixtures/clock-time-plan.txt");
        Click(create, "FileOpenButton");
        Click(create, "LMDSpeedButton1");
        QVERIFY(dialogs.errors.empty());
        common::Lines prepared =
            common::LoadLines(common::FixturePath("tests/fixtures/prepared-report.log"));
        // The fifth line holds the day the report was created, so the fixture leaves it out and
        // today's date is appended in the locale's short form.
        prepared[4] += common::ShortDateText(common::Today(), locale);
        CompareLines(common::LoadLines(report), prepared);

        // (3) The recorder, started afterwards, finds the flight folder in the
        // settings; it flies against the stand-in, one registration per checkpoint.
        {
            simulator::StandInOptions simOptions;
            // No scenario is given; the values are set directly, one checkpoint at a time.
            simulator::InProcessSimulator sim(simOptions);
            SetAll(sim, kSteadyValues);
            ipc::IpcClientOptions linkOptions;
            linkOptions.serverNames = {sim.Name()};
            // Only the timeout is set; the number of tries keeps its default.
            linkOptions.tryTimeout = std::chrono::milliseconds(500);
            const auto link = ipc::MakeLocalSocketIpcLink(linkOptions);
            // A second store on the same ini file, so the recorder reads the flight folder that
            // the workbench saved and writes its log into `flight`.
            common::QtSettingsStore recorderStore(ini);
            workbench::FakeDialogs recorderDialogs;
            // Answers no to the resume question.
            recorderDialogs.yes = false;  // a new flight, nothing to resume
            recorder::TFConnection recorder(*link, recorderStore, recorderDialogs, locale);
            recorder.show();
            Click(&recorder, "LConnetti");
            // Exactly one question is asked on connecting.
            QCOMPARE(recorderDialogs.questions,
                     std::vector<std::string>{"Resume Broken Connection?"});
            // The key is pressed only after a tick has sampled the checkpoint's values, so each
            // registration carries the values of its own checkpoint.
            for (const Checkpoint& c : kFlight) {
                SetAll(sim, c.values);
                recorder.Timer1Timer();  // samples the values
                QVERIFY(sim.PressWaypointKey());
                recorder.Timer1Timer();  // registers the waypoint
            }
            // One tick after the end key lets the recorder close the flight before LChiudi is
            // clicked.
            QVERIFY(sim.PressEndKey());
            recorder.Timer1Timer();
            Click(&recorder, "LChiudi");
            QVERIFY(recorderDialogs.errors.empty());
            QCOMPARE(common::FindChild<QLabel>(&recorder, "StatusPanel0")->text(),
                     QStringLiteral("Closed"));
            // The same messages fixture the Windows flight test expects.
            const common::Lines shown =
                common::LoadLines(common::FixturePath("tests/fixtures/FS98.messages"));
            QCOMPARE(sim.Messages(), shown);
        }
        CompareLines(common::LoadLines(log),
                     common::LoadLines(common::FixturePath("tests/fixtures/FS98.log")));

        // (4) Open and Review: the report, Update Log, Save, Send Log.
        desk.Action4Execute();
        auto* review =
            static_cast<workbench::TFView*>(desk.PageOf(workbench::TFMain::Page::OpenAndReview));
        QVERIFY(review->isVisible());
        // The review opens the report made in stage 2.
        dialogs.fileAnswer = report;
        Click(review, "open");
        Click(review, "LMDSpeedButton1");
        QVERIFY(dialogs.errors.empty());
        // After these clicks the report must equal the merged fixture, and Report.BAK must hold
        // the prepared report.
        Click(review, "LMDSpeedButton6");

        common::Lines merged =
            common::LoadLines(common::FixturePath("tests/fixtures/merged-report.log"));
        // The date is appended as in stage 2.
        merged[4] += common::ShortDateText(common::Today(), locale);
        CompareLines(common::LoadLines(report), merged);
        CompareLines(common::LoadLines(backup), prepared);

        Click(review, "LMDSpeedButton2");
        QCOMPARE(mail.sent.size(), std::size_t{1});
        // Exactly one mail is sent, and its body, split into lines, is the merged report.
        QCOMPARE(common::SplitLines(mail.sent.front()), merged);
        QVERIFY(dialogs.errors.empty());
    }
};

QTEST_MAIN(RoadOfOneFlight)
#include "RoadOfOneFlight_qtest.moc"
