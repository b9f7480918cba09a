/*
 * Tests the Update Log button of TFView against a scratch flight folder. init builds a fresh
 * workbench for each test, wires in PointerWatchingDialogs in place of the workbench's own
 * dialogs, shows the page and loads the fixture report. A click is expected to merge the log file
 * into the editor text. The tests cover a second click, empty lines typed at the end, a log of a
 * different length, the fuel warning and thrown failures. cleanup destroys the page first, then
 * requires the busy cursor to be gone.
 */
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "common/core/LineFile.h"
#include "common/core/RuntimeError.h"
#include "workbench/qt/UFview.h"
#include "workbench/tests/UpdateLogFixture.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

namespace {

// Notes whether the hourglass was still up when a box was shown.
class PointerWatchingDialogs : public FakeDialogs {
  public:
    std::vector<bool> busyAtBox;
    void ShowError(const std::string& text) override {
        FakeDialogs::ShowError(text);
        // Recorded at the moment the box is shown; the tests expect false, so the cursor must be
        // restored before any error box.
        busyAtBox.push_back(QGuiApplication::overrideCursor() != nullptr);
    }
};

}  // namespace

class UpdateLogButtonTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorkbench> wb;
    // The page holds references to the context, which holds references to the dialogs and the
    // workbench; members are destroyed in reverse order, so the page goes first.
    std::unique_ptr<PointerWatchingDialogs> dialogs;
    std::unique_ptr<WorkbenchContext> context;
    std::unique_ptr<TFView> page;

    QToolButton* Button() const { return page->findChild<QToolButton*>("LMDSpeedButton1"); }
    void WriteLog(const common::Lines& log) {
        common::SaveLines(wb->scratch.File(kFlightLogName), log);
    }

  private slots:
    void init() {
        wb = std::make_unique<TestWorkbench>();
        // The log that WriteLog saves into the scratch folder is the one the page reads.
        wb->settings.FlightDir = wb->scratch.Path();
        dialogs = std::make_unique<PointerWatchingDialogs>();
        // The context is built here rather than taken from the workbench, so the page reports
        // through PointerWatchingDialogs.
        context = std::make_unique<WorkbenchContext>(WorkbenchContext{
            wb->settings, wb->store, *dialogs, wb->files, wb->mail, common::Locale{}});
        page = std::make_unique<TFView>(*context);
        page->show();
        page->SetEditorLines(flight::Report());
    }

    void cleanup() {
        page.reset();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void buttonEndsTheToolStripWithItsHintAsTip() {
        QToolButton* button = Button();
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Update Log"));
        QCOMPARE(button->toolTip(), QStringLiteral("Update Log"));
        auto* strip = page->findChild<QToolBar*>("toolStrip");
        // The button must sit on the toolbar's last action.
        QCOMPARE(strip->widgetForAction(strip->actions().last()), button);
    }

    void clickMergesTheFlightIntoTheText() {
        WriteLog(flight::Log());
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(page->EditorLines(), flight::MergedReport());
        QCOMPARE(page->windowTitle(), QStringLiteral("Leggo i dati..."));
        QVERIFY(dialogs->errors.empty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // A second click must leave the merged text unchanged.
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(page->EditorLines(), flight::MergedReport());
    }

    void emptyLinesTypedAtTheEndStay() {
        WriteLog(flight::Log());
        auto* memo = page->findChild<QPlainTextEdit*>("LMDMemo1");
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Return);
        common::Lines merged = flight::MergedReport();
        merged.push_back("");
        QTest::mouseClick(Button(), Qt::LeftButton);
        // The two Returns at the end must come back as exactly one extra empty line after the
        // merge.
        QCOMPARE(page->EditorLines(), merged);
    }

    void aLogOfAnotherFlightShowsTheBoxAndKeepsTheText() {
        common::Lines log = flight::Log();
        // One log row fewer than the plan's points gives the mismatch box and leaves the text as
        // loaded.
        log.pop_back();
        WriteLog(log);
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(dialogs->errors,
                 std::vector<std::string>{
                     "Points recorded with FSimulator\r\nnot equals FlightPlan points"});
        QCOMPARE(dialogs->busyAtBox, std::vector<bool>{false});
        QCOMPARE(page->EditorLines(), flight::Report());
        QCOMPARE(page->windowTitle(), QStringLiteral("Leggo i dati..."));
    }

    void noFuelBurntShowsTheBoxOverTheMergedText() {
        common::Lines log = flight::Log();
        // This changed fourth row must raise the fuel box. The totals line is still merged, while
        // the fuel-rate line keeps the report's value.
        log[3] = "11:15,201,1200,8.25,1010,300,10,14,480,Brk 5/8";
        WriteLog(log);
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(dialogs->errors, std::vector<std::string>{"Attention with Fuel"});
        QCOMPARE(dialogs->busyAtBox, std::vector<bool>{false});
        QCOMPARE(page->EditorLines()[flight::kTotals],
                 std::string("TOTALS: DISTANCE =135 Miles   Time=1:15"));
        QCOMPARE(page->EditorLines()[flight::kFuelRate], flight::Report()[flight::kFuelRate]);
    }

    void failuresLeaveTheTextWithThePointerRestored() {
        // Without a log file the click throws before the title changes. A log with an empty second
        // row throws after it does, with the cursor restored and the text untouched.
        QVERIFY_THROWS_EXCEPTION(common::RuntimeError, page->LMDSpeedButton1Click());
        QCOMPARE(page->windowTitle(), QStringLiteral("FView"));

        common::Lines log = flight::Log();
        log[1] = "";
        WriteLog(log);
        QVERIFY_THROWS_EXCEPTION(common::RuntimeError, page->LMDSpeedButton1Click());
        QCOMPARE(page->windowTitle(), QStringLiteral("Leggo i dati..."));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(page->EditorLines(), flight::Report());
    }

    void aFailureInTheFuelStepKeepsTheRowsAlreadyMerged() {
        // The two-row log fails in the fuel step; the third plan row must already hold its merged
        // times.
        WriteLog({"10:00,1,1,9,1,1,1,1,480,x", "10:00,1,1,9,1,1,1,1,470,x"});
        page->SetEditorLines(flight::Report({
            "LIRF    |      |      | 310|      |      |  -/0060|-    |10:00|",
            "LIRN    |      |      | 200|      |      |060/0000|40   |10:40|",
            flight::ActualRow(),
        }));
        QVERIFY_THROWS_EXCEPTION(common::RuntimeError, page->LMDSpeedButton1Click());
        QCOMPARE(page->EditorLines()[flight::kFirstRow + 2],
                 std::string("        |      |      |    |      |      |        |00:00|10:00|"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::UpdateLogButtonTest)
#include "UpdateLogButton_qtest.moc"
