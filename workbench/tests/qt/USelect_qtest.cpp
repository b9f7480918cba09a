/*
 * Tests the flight-plan selection page (TFSelect) by driving its widgets, found by object name,
 * over an in-memory workbench. Each slot builds its own Desk, so no test sees another's files,
 * settings or dialog log. Choose sets the fake dialog's answer before clicking the browse button,
 * and the page is expected to load the chosen file into both memos. Prepare Log is expected to
 * turn a loaded export into a report file in the flight folder and show it, and every failure path
 * is checked to leave the memos and the disk as they were.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"
#include "common/qt/Latin1.h"
#include "common/tests/Fixtures.h"
#include "common/tests/qt/EnteredText.h"
#include "common/tests/qt/FindChild.h"
#include "common/tests/qt/ThrownMessage.h"
#include "workbench/qt/USelect.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

namespace {

// An empty memo gives an empty list directly instead of going through SplitLines; other text is
// converted to Latin-1 before splitting, so it compares with lines loaded from a file.
common::Lines TextLines(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    return text.isEmpty() ? common::Lines{} : common::SplitLines(common::ToLatin1(text));
}

}  // namespace

class USelectTest : public QObject {
    Q_OBJECT

    // A pilot with a flight folder and the page, made afresh for every test.
    struct Desk {
        // Members are initialized in declaration order, so bench must come first: flight uses
        // bench.scratch and page uses bench.context.
        TestWorkbench bench;
        std::string flight = bench.scratch.File("flight");
        TFSelect page{bench.context};

        Desk() {
            std::filesystem::create_directories(flight);
            // The folder exists before the settings name it; the fourth value is the flight folder
            // the file dialog is expected to start in.
            bench.settings = {"Anna Rossi", "VLM123", "0042", flight, ""};
        }
        // The shown memo; the working memo ("Memo") is expected to stay hidden when the page is
        // shown.
        QPlainTextEdit* Shown() { return common::FindChild<QPlainTextEdit>(&page, "s"); }
        QPlainTextEdit* Working() { return common::FindChild<QPlainTextEdit>(&page, "Memo"); }
        // The pilot picks a file with FileOpen's browse button (or cancels).
        void Choose(std::optional<std::string> path) {
            // std::nullopt stands for a cancelled dialog; the answer must be in place before the
            // click, since the dialog opens during it.
            bench.dialogs.fileAnswer = std::move(path);
            QTest::mouseClick(common::FindChild<QToolButton>(&page, "FileOpenButton"),
                              Qt::LeftButton);
        }
        void PrepareLog() {
            QTest::mouseClick(common::FindChild<QToolButton>(&page, "LMDSpeedButton1"),
                              Qt::LeftButton);
        }
        std::string ReportPath() const { return flight + common::kPathSeparator + "Report.log"; }
    };

  private slots:
    void pageHasItsWidgets() {
        Desk d;
        QCOMPARE(d.page.windowTitle(), QString("Select Plan"));
        QCOMPARE(common::FindChild<QToolButton>(&d.page, "LMDSpeedButton1")->toolTip(),
                 QString("Prepare Log"));
        QVERIFY(common::FindChild<QLineEdit>(&d.page, "FileOpen"));
        QCOMPARE(d.Shown()->font().family(), QString("Courier New"));
        QCOMPARE(d.Shown()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(d.Working()->lineWrapMode(), QPlainTextEdit::NoWrap);
        d.page.show();
        QVERIFY(d.Shown()->isVisible());
        QVERIFY(!d.Working()->isVisible());
    }

    // FlightDir changes between two showings, and the second dialog must start in the new folder.
    // The filter holds two description|pattern pairs, and the page asks for index 2.
    void dialogStartsInTheFlightFolderAtEachShowing() {
        Desk d;
        d.page.show();
        d.Choose(std::nullopt);
        d.bench.settings.FlightDir = d.bench.scratch.File("elsewhere");
        d.page.hide();
        d.page.show();
        d.Choose(std::nullopt);
        const auto& asked = d.bench.dialogs.fileDialogs;
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(asked[0].filter, std::string("All files (*.*)|*.*|Planned|*.txt"));
        QCOMPARE(asked[0].filterIndex, 2);
        QCOMPARE(asked[0].initialDir, d.flight);
        QCOMPARE(asked[1].initialDir, d.bench.scratch.File("elsewhere"));
    }

    void chosenExportFillsBothMemos() {
        Desk d;
        d.page.show();
        const std::string plan = common::FixturePath("clock-time-plan.txt");
        d.Choose(plan);
        QCOMPARE(common::FindChild<QLineEdit>(&d.page, "FileOpen")->text(),
                 common::PathFromCore(plan));
        QCOMPARE(TextLines(d.Shown()), common::LoadLines(plan));
        QCOMPARE(TextLines(d.Working()), common::LoadLines(plan));

        // Cancelling, or typing a name, loads nothing.
        d.Choose(std::nullopt);
        // Typing a path into the field must not load it: the shown memo still holds the first
        // plan.
        common::FindChild<QLineEdit>(&d.page, "FileOpen")
            ->setText(common::PathFromCore(common::FixturePath("elapsed-time-plan.txt")));
        QCOMPARE(TextLines(d.Shown()), common::LoadLines(plan));

        // A file that cannot be read leaves the memos as they were.
        QVERIFY_THROWS_EXCEPTION(common::RuntimeError,
                                 d.page.FileOpenAfterDialog(
                                     common::PathFromCore(d.bench.scratch.File("gone.txt")), true));
        // The call is made directly with a missing file so the exception reaches the test; the
        // memos keep the earlier plan.
        QCOMPARE(TextLines(d.Working()), common::LoadLines(plan));
    }

    // The memo holds 8-bit text, as the report does: a character outside
    // Latin-1 is the "?" it is kept as from the moment it comes in.
    void charactersOutsideLatin1TurnIntoWhatIsKept() {
        for (const common::EntryWay& way : common::kEntryWays) {
            // A fresh Desk for each way, so text entered one way does not carry into the next.
            Desk d;
            d.page.show();
            way.enter(d.Shown(), common::BeyondLatin1());
            QVERIFY2(d.Shown()->toPlainText() == common::KeptOfBeyondLatin1(), way.name);
        }
    }

    void prepareLogWritesTheReportAndShowsIt() {
        Desk d;
        d.page.show();
        d.Choose(common::FixturePath("elapsed-time-plan.txt"));
        d.PrepareLog();

        QVERIFY(d.bench.dialogs.errors.empty());
        common::Lines expected = common::LoadLines(common::FixturePath("elapsed-time-report.log"));
        // The fixture report holds a fixed date; the fifth line is rebuilt from today's date in
        // the context locale.
        expected[4] =
            "Date           :" + common::ShortDateText(common::Today(), d.bench.context.locale);
        QCOMPARE(common::LoadLines(d.ReportPath()), expected);
        QCOMPARE(TextLines(d.Shown()), expected);
        QCOMPARE(TextLines(d.Working()), expected);

        // The page now shows a report, not an export.
        d.PrepareLog();
        // The memo now holds the report, so a second Prepare Log is refused with the same box as
        // an empty page.
        QCOMPARE(d.bench.dialogs.errors, common::Lines{"Oops no file loaded or unknown"});
    }

    void emptyPageSaysSo() {
        Desk d;
        d.PrepareLog();
        QCOMPARE(d.bench.dialogs.errors, common::Lines{"Oops no file loaded or unknown"});
        // No file must be made when nothing was loaded.
        QVERIFY(d.bench.files.made.empty());
    }

    void failedRunShowsWhatItHadDone() {
        Desk d;
        common::Lines plan = common::LoadLines(common::FixturePath("clock-time-plan.txt"));
        // Removing every "Total:" line makes the run fail partway through.
        std::erase_if(plan,
                      [](const std::string& l) { return l.find("Total:") != std::string::npos; });
        const std::string path = d.bench.scratch.File("no-total.txt");
        common::SaveLines(path, plan);
        d.Choose(path);

        // Called directly rather than through a click, so the exception's text can be read.
        QCOMPARE(common::ThrownMessage([&] { d.page.LMDSpeedButton1Click(); }),
                 QString("The flight plan has no \"Total:\" line"));
        const common::Lines shown = TextLines(d.Shown());
        // The shown memo keeps the partial output: the report header's first line, ending in a
        // rule of 67 dashes. The working memo keeps the plan, and no report file is written.
        QCOMPARE(shown.front(), report::Testa().front());
        QCOMPARE(shown.back(), std::string(67, '-'));
        QCOMPARE(TextLines(d.Working()), plan);
        QVERIFY(!common::FileExists(d.ReportPath()));
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::USelectTest)
#include "USelect_qtest.moc"
