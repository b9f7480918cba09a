/*
 * Drives the Convert Flight page through its widgets and public handlers, with one fresh Desk per
 * test, against fake dialogs and file services. Each Desk builds a scratch tree of temp, flight,
 * simulator and saved folders, pilot settings that point at them, and the page wired to the fakes.
 * Tests queue answers on the fake open and save dialogs before clicking, and a dialog with no
 * queued answer acts as cancelled. They then check what the page showed, which dialogs it opened
 * and with which options, what landed on disk, and what the fakes recorded as copied, trashed or
 * reported. The page's temporary plans, FS98.pln for FS2000 and Velma.fsn for FSNavigator, are
 * looked for in the temp folder.
 */
#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>
#include <random>

#include "common/core/PilotSettings.h"
#include "common/core/RuntimeError.h"
#include "common/qt/Latin1.h"
#include "common/tests/qt/EnteredText.h"
#include "common/tests/qt/FindChild.h"
#include "conversion/qt/FConversion.h"
#include "conversion/tests/ConversionTestKit.h"

namespace conversion {

namespace {

// Reads the first four bytes of b as an unsigned number with byte 0 least significant: the loop
// starts at byte 3 and shifts each earlier byte in below it, so bytes D6 01 00 00 give 0x1D6,
// which is 470. at() throws if b is shorter than four bytes.
std::uint32_t SizeField(const std::string& b) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b.at(k));
    return v;
}

}  // namespace

// Qt's test runner calls each private slot as one test; a failing QCOMPARE or QVERIFY returns from
// that slot only, and the Desk the slot made is destroyed with it.
class FConversionTest : public QObject {
    Q_OBJECT

    // One pilot's folders and the page, made afresh for every test.
    struct Desk {
        // Members are built in declaration order, so root must come first: every folder below
        // calls Folder, which uses root, and settings, files and page take members declared above
        // them.
        common::ScratchFolder root;
        // The separator at the end lets tests form the temporary plan paths as temp plus a bare
        // file name.
        std::string temp = Folder("temp") + common::kPathSeparator;
        std::string flight = Folder("flight");
        std::string simulator = Folder("fs2004");
        std::string saved = Folder("saved");
        common::PilotSettings settings{"Ann", "VLM1", "7", flight, simulator};
        FakeDialogs dialogs;
        FakeFileServices files{temp};
        TFConvert page{{settings, dialogs, files}};

        std::string Folder(const std::string& name) {
            std::filesystem::create_directories(root.File(name));
            return root.File(name);
        }
        QLineEdit* Fedit() { return common::FindChild<QLineEdit>(&page, "Fedit"); }
        QLineEdit* Altitude() { return common::FindChild<QLineEdit>(&page, "vrAlt"); }
        QPlainTextEdit* Memo() { return common::FindChild<QPlainTextEdit>(&page, "LMDMemo1"); }
        // Finds the target radio by its caption; qFatal ends the run when none matches, so a
        // caller always gets a button.
        QRadioButton* Target(const char* text) {
            for (auto* b :
                 common::FindChild<QGroupBox>(&page, "ToRadio")->findChildren<QRadioButton*>())
                if (b->text() == text) return b;
            qFatal("no target %s", text);
        }
        void Click(const char* name) {
            QTest::mouseClick(common::FindChild<QAbstractButton>(&page, name), Qt::LeftButton);
        }
        // The pilot picks a planner file with Fedit's browse button.
        void Choose(const std::string& path) {
            // The answer is queued first, because the click opens the fake dialog at once and an
            // empty queue would act as a cancel.
            dialogs.openAnswers.push_back(path);
            Click("FeditButton");
        }
        std::string Saved(const std::string& name) const {
            return saved + common::kPathSeparator + name;
        }
        std::string MemoText() { return common::ToLatin1(Memo()->toPlainText()); }
    };

  private slots:
    // Checks the page as built: FS-GPS is the default target, FlightPlanner is the only source,
    // 10000 is the starting altitude, and View File is a tool button known only by its tooltip.
    void showsItsControlsAtStart() {
        Desk d;
        QCOMPARE(d.page.windowTitle(), QString("Conversion Block"));
        bool labelled = false;
        for (auto* l : d.page.findChildren<QLabel*>())
            labelled |= l->text() == "Load Plan to convert" && l->buddy() == d.Fedit();
        QVERIFY(labelled);
        auto* from = common::FindChild<QGroupBox>(&d.page, "FromRadio");
        QCOMPARE(from->title(), QString("From"));
        const auto sources = from->findChildren<QRadioButton*>();
        QCOMPARE(sources.size(), 1);
        QCOMPARE(sources[0]->text(), QString("FlightPlanner"));
        QVERIFY(sources[0]->isChecked());
        QCOMPARE(common::FindChild<QGroupBox>(&d.page, "ToRadio")->title(), QString("To"));
        QVERIFY(!d.Target("FSNAVIGATOR")->isChecked());
        QVERIFY(d.Target("FS-GPS")->isChecked());
        QCOMPARE(d.Altitude()->text(), QString("10000"));
        QCOMPARE(common::FindChild<QAbstractButton>(&d.page, "LMDSpeedButton1")->text(),
                 QString("Convert"));
        auto* view = common::FindChild<QAbstractButton>(&d.page, "LMDSpeedButton2");
        QCOMPARE(view->toolTip(), QString("View File"));
        QVERIFY(view->text().isEmpty());
        QVERIFY(d.Memo()->font().italic());
    }

    // Typing 35a.,0 0x0 keeps only the digits 3, 5, 0, 0, 0, giving 35000. Minus then flips the
    // sign on each press instead of typing a character, and Backspace still deletes the last digit
    // of a negative value.
    void altitudeTakesDigitsBackspaceAndTheMinusKey() {
        Desk d;
        QLineEdit* alt = d.Altitude();
        alt->clear();
        QTest::keyClicks(alt, "35a.,0 0x0");
        QCOMPARE(alt->text(), QString("35000"));
        QTest::keyClick(alt, Qt::Key_Minus);
        QCOMPARE(alt->text(), QString("-35000"));
        QTest::keyClick(alt, Qt::Key_Backspace);
        QCOMPARE(alt->text(), QString("-3500"));
        QTest::keyClick(alt, Qt::Key_Minus);
        QCOMPARE(alt->text(), QString("3500"));
    }

    // Default target, first run: the save dialog's filter index counts the name-and-pattern pairs
    // from 1, so 4 is FS2000|*.pln, and the dialog opens in the simulator folder. The memo first
    // shows the planner file with CR LF turned into LF, then the converted plan.
    void firstConversionIsAnFs2000PlanSavedInTheSimulatorFolder() {
        Desk d;
        d.page.show();
        const std::string planner = FixturePath("rome_naples.wpt");
        d.Choose(planner);
        QCOMPARE(d.Fedit()->text(), common::PathFromCore(planner));
        QCOMPARE(d.dialogs.openDialogs.back().initialDir, d.flight);
        QCOMPARE(d.MemoText(),
                 common::ToLatin1(
                     QString::fromLatin1(common::ReadFileBytes(planner)).replace("\r\n", "\n")));

        d.dialogs.saveAnswers.push_back(d.Saved("rome.pln"));
        d.Click("LMDSpeedButton1");

        QCOMPARE(d.dialogs.saveDialogs.size(), std::size_t(1));
        const common::FileDialogOptions& asked = d.dialogs.saveDialogs[0];
        QCOMPARE(asked.filter,
                 std::string("ACS-GPS|*.prg|GPS|*.txt|FSNavigator|*.fsn|FS2000|*.pln"));
        QCOMPARE(asked.filterIndex, 4);
        QCOMPARE(asked.defaultExt, std::string("pln"));
        QCOMPARE(asked.initialDir, d.simulator);
        const common::Lines plan = common::LoadLines(d.Saved("rome.pln"));
        // Written as 13 plus 5: plan[15] being waypoint.2 fits five waypoint lines starting at
        // index 13, and the short file below gives 13 plus 3.
        QCOMPARE(plan.size(), std::size_t(13 + 5));
        QCOMPARE(plan[5], std::string("cruising_altitude=10000"));
        QCOMPARE(plan[6].substr(0, 19), std::string("departure_id=LIRF ,"));
        QCOMPARE(plan[15].substr(0, 19), std::string("waypoint.2=TIBER ,I"));
        QVERIFY(d.MemoText().starts_with("[FlightPlan]\n"));
        // The copy is the pilot's now; the converted file went to the trash.
        QCOMPARE(d.files.trashed, std::vector<std::string>{d.temp + "FS98.pln"});
        QVERIFY(!common::FileExists(d.temp + "FS98.pln"));
        QVERIFY(d.dialogs.errors.empty());
    }

    // The number box gives 0 for an empty edit, its minimum: an emptied box is
    // an altitude like any other, not text that fails to read.
    void anEmptiedAltitudeBoxIsZero() {
        Desk d;
        d.page.show();
        d.Choose(FixturePath("rome_naples.wpt"));
        QTest::keyClick(d.Altitude(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.Altitude(), Qt::Key_Backspace);
        QCOMPARE(d.Altitude()->text(), QString());
        d.dialogs.saveAnswers.push_back(d.Saved("rome.pln"));
        // An empty result from ErrorOf means the handler threw nothing.
        QCOMPARE(ErrorOf([&] { d.page.LMDSpeedButton1Click(); }), std::string());
        QCOMPARE(common::LoadLines(d.Saved("rome.pln")).at(5),
                 std::string("cruising_altitude=00000"));
    }

    // For FSNavigator the filter index is 3, the third pair, and the dialog opens in the flight
    // folder. The binary plan's first four bytes hold its own length: 400 + 14 * 5 = 470, the
    // number SizeField reads back.
    void fsNavigatorPlanIsSavedInTheFlightFolder() {
        Desk d;
        d.page.show();
        d.Choose(FixturePath("rome_naples.wpt"));
        d.Target("FSNAVIGATOR")->click();
        d.Altitude()->setText("-");  // not read for this target
        d.dialogs.saveAnswers.push_back(d.Saved("rome.fsn"));
        d.Click("LMDSpeedButton1");

        const common::FileDialogOptions& asked = d.dialogs.saveDialogs.at(0);
        QCOMPARE(asked.filterIndex, 3);
        QCOMPARE(asked.defaultExt, std::string("fsn"));
        QCOMPARE(asked.initialDir, d.flight);
        const std::string plan = common::ReadFileBytes(d.Saved("rome.fsn"));
        QCOMPARE(plan.size(), std::size_t(400 + 14 * 5));
        QCOMPARE(SizeField(plan), std::uint32_t(plan.size()));
        QVERIFY(!common::FileExists(d.temp + "Velma.fsn"));
    }

    // The save dialog's folder is settled when the page shows, from the target checked at that
    // moment. Picking FSNavigator alone leaves the folder at the simulator folder; only hiding and
    // showing the page again moves it to the flight folder.
    void saveDialogFoldersFollowTheTargetAndThePageShowing() {
        Desk d;
        d.page.show();
        d.Click("LMDSpeedButton2");
        QCOMPARE(d.dialogs.saveDialogs.back().initialDir, d.simulator);
        // Before any conversion: the filter index and extension of the page's creation.
        QCOMPARE(d.dialogs.saveDialogs.back().filterIndex, 0);
        QCOMPARE(d.dialogs.saveDialogs.back().defaultExt, std::string("pln"));
        d.Target("FSNAVIGATOR")->click();
        d.Click("LMDSpeedButton2");
        QCOMPARE(d.dialogs.saveDialogs.back().initialDir, d.simulator);
        d.page.hide();
        d.page.show();
        d.Click("LMDSpeedButton2");
        QCOMPARE(d.dialogs.saveDialogs.back().initialDir, d.flight);
    }

    // The page is never shown and no save answer is queued, so the save is cancelled: nothing is
    // copied or trashed, and FS98.pln stays in temp.
    void cancelledSaveKeepsTheConvertedFile() {
        Desk d;
        d.Fedit()->setText(common::PathFromCore(FixturePath("rome_naples.wpt")));
        d.Click("LMDSpeedButton1");
        QCOMPARE(d.dialogs.saveDialogs.size(), std::size_t(1));
        QVERIFY(d.files.copies.empty());
        QVERIFY(d.files.trashed.empty());
        QVERIFY(common::FileExists(d.temp + "FS98.pln"));
    }

    // With the fake refusing copies, the error names the chosen destination, and the temporary
    // plan is neither trashed nor removed.
    void failedCopyIsShownAndKeepsTheConvertedFile() {
        Desk d;
        d.files.refuseCopies = true;
        d.Fedit()->setText(common::PathFromCore(FixturePath("rome_naples.wpt")));
        d.dialogs.saveAnswers.push_back(d.Saved("rome.pln"));
        d.Click("LMDSpeedButton1");
        QCOMPARE(d.dialogs.errors,
                 std::vector<std::string>{"Cannot create file " + d.Saved("rome.pln")});
        QVERIFY(d.files.trashed.empty());
        QVERIFY(common::FileExists(d.temp + "FS98.pln"));
    }

    // 18 lines is the length of a fresh conversion of this fixture, so no part of the one-line
    // older file survives.
    void savingOverAnExistingFileReplacesIt() {
        Desk d;
        common::SaveLines(d.Saved("rome.pln"), {"an older plan"});
        d.Fedit()->setText(common::PathFromCore(FixturePath("rome_naples.wpt")));
        d.dialogs.saveAnswers.push_back(d.Saved("rome.pln"));
        d.Click("LMDSpeedButton1");
        QCOMPARE(common::LoadLines(d.Saved("rome.pln")).size(), std::size_t(18));
    }

    void converterErrorStopsBeforeTheMemoAndTheDialog() {
        Desk d;
        d.Memo()->setPlainText("kept");
        const std::string missing = d.root.File("none.wpt");
        d.Fedit()->setText(common::PathFromCore(missing));
        QCOMPARE(ErrorOf([&] { d.page.LMDSpeedButton1Click(); }), "Cannot open file " + missing);
        QCOMPARE(d.MemoText(), std::string("kept"));
        QVERIFY(d.dialogs.saveDialogs.empty());
        std::filesystem::remove(d.temp + "FS98.pln");  // its head, written before the reading

        // An altitude that is not a number stops the FS2000 target before it converts.
        d.Fedit()->setText(common::PathFromCore(FixturePath("rome_naples.wpt")));
        d.Altitude()->setText("-");
        QCOMPARE(ErrorOf([&] { d.page.LMDSpeedButton1Click(); }),
                 std::string("'-' is not a valid integer value"));
        // Without the removal above, the head left by the failed read would make this check fail
        // even though the FS2000 conversion never started.
        QVERIFY(!common::FileExists(d.temp + "FS98.pln"));
        QCOMPARE(d.MemoText(), std::string("kept"));
    }

    // A file too short for the format is still converted: the error is shown, the memo holds a
    // plan with an empty departure line, and the queued save still writes 13 plus 3 lines.
    void badFormatIsShownAndItsPlanOffered() {
        Desk d;
        d.Fedit()->setText(common::PathFromCore(FixturePath("short_file.wpt")));
        d.dialogs.saveAnswers.push_back(d.Saved("short.pln"));
        d.Click("LMDSpeedButton1");
        QCOMPARE(d.dialogs.errors, std::vector<std::string>{"Bad File Format. Check It!"});
        QVERIFY(d.MemoText().find("\ndeparture_id=,,,0,\n") != std::string::npos);
        QCOMPARE(common::LoadLines(d.Saved("short.pln")).size(), std::size_t(13 + 3));
    }

    // With Fedit empty, Convert neither converts nor asks where to save.
    void convertWithoutAFileDoesNothing() {
        Desk d;
        d.Click("LMDSpeedButton1");
        QVERIFY(d.dialogs.saveDialogs.empty());
        QVERIFY(!common::FileExists(d.temp + "FS98.pln"));
    }

    // View File writes exactly the memo's bytes: an empty memo gives an empty file, and a planner
    // file with CR LF line ends comes back byte for byte, although the memo shows it with LF.
    void viewFileSavesTheMemoAsItStands() {
        Desk d;
        d.Click("LMDSpeedButton2");  // cancelled: nothing written
        d.dialogs.saveAnswers.push_back(d.Saved("empty.txt"));
        d.Click("LMDSpeedButton2");
        QCOMPARE(common::ReadFileBytes(d.Saved("empty.txt")), std::string());

        const std::string planner = FixturePath("rome_naples.wpt");
        d.Choose(planner);
        d.dialogs.saveAnswers.push_back(d.Saved("copy.wpt"));
        d.Click("LMDSpeedButton2");
        QCOMPARE(common::ReadFileBytes(d.Saved("copy.wpt")), common::ReadFileBytes(planner));

        // A no-break space (0xA0) in a name is a byte like any other.
        common::SaveLines(d.Saved("names.wpt"), {"FP", std::string("ROMA\xA0") + "FIUMICINO"});
        d.Choose(d.Saved("names.wpt"));
        d.dialogs.saveAnswers.push_back(d.Saved("names copy.wpt"));
        d.Click("LMDSpeedButton2");
        QCOMPARE(common::ReadFileBytes(d.Saved("names copy.wpt")),
                 common::ReadFileBytes(d.Saved("names.wpt")));
    }

    // What the pilot sees in the memo is what View File saves: a character
    // the plan cannot hold is the "?" it is saved as from the moment it comes in.
    void charactersOutsideLatin1TurnIntoWhatIsSaved() {
        // Each entry way gets a fresh Desk, so one way's text and saved file never carry into the
        // next; way.name labels any failure.
        for (const common::EntryWay& way : common::kEntryWays) {
            Desk d;
            d.page.show();
            way.enter(d.Memo(), common::BeyondLatin1());
            QVERIFY2(d.Memo()->toPlainText() == common::KeptOfBeyondLatin1(), way.name);
            d.dialogs.saveAnswers.push_back(d.Saved("typed.wpt"));
            d.Click("LMDSpeedButton2");
            QVERIFY2(common::ReadFileBytes(d.Saved("typed.wpt")) ==
                         common::ToLatin1(common::KeptOfBeyondLatin1()),
                     way.name);
        }
    }

    // Each case is loaded with Browse and saved back with View File, and the copy must equal the
    // source byte for byte, line ends included.
    void viewFileKeepsEveryByteOfAnyFile() {
        std::string ascending, afterCr, afterLf;
        for (int c = 0; c < 256; ++c) {
            ascending += static_cast<char>(c);
            // Putting a CR or an LF before each byte covers every CR-then-byte and LF-then-byte
            // pair, including CR LF, CR CR and LF CR.
            afterCr += "\r" + std::string(1, static_cast<char>(c));
            afterLf += "\n" + std::string(1, static_cast<char>(c));
        }
        std::string shuffled = ascending;
        // The fixed seed gives the same order on every run, so a failure can be repeated.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(2004));
        std::string crOnlyPlanner = common::ReadFileBytes(FixturePath("rome_naples.wpt"));
        // Turns each CR LF of the fixture into a lone CR, giving a real planner file whose rows
        // end in CR alone.
        crOnlyPlanner = common::ToLatin1(common::FromLatin1(crOnlyPlanner).replace("\r\n", "\r"));
        struct Case {
            const char* what;
            std::string bytes;
        };
        const Case cases[] = {
            {"every byte in order", ascending},
            {"every byte backwards", std::string(ascending.rbegin(), ascending.rend())},
            {"every byte shuffled", shuffled},
            {"every byte after a CR", afterCr},
            {"every byte after an LF", afterLf},
            {"a planner file with CR line ends", crOnlyPlanner},
        };
        // One Desk serves every case; each case rewrites file and saves over copy, so each check
        // sees only the current case.
        Desk d;
        for (const auto& c : cases) {
            common::ReplaceFileWhole(d.Saved("file"), c.bytes);
            d.Choose(d.Saved("file"));
            d.dialogs.saveAnswers.push_back(d.Saved("copy"));
            d.Click("LMDSpeedButton2");
            QVERIFY2(common::ReadFileBytes(d.Saved("copy")) == c.bytes, c.what);
        }

        // A converted plan, binary fields and all.
        d.Fedit()->setText(common::PathFromCore(FixturePath("rome_naples.wpt")));
        d.Target("FSNAVIGATOR")->click();
        // With the save cancelled, Velma.fsn stays in temp and the memo holds the converted binary
        // plan, which View File must write back unchanged.
        d.Click("LMDSpeedButton1");  // its save cancelled
        d.dialogs.saveAnswers.push_back(d.Saved("plan copy.fsn"));
        d.Click("LMDSpeedButton2");
        QCOMPARE(common::ReadFileBytes(d.Saved("plan copy.fsn")),
                 common::ReadFileBytes(d.temp + "Velma.fsn"));
    }

    // The memo shows each line end as one character, so positions count CR, LF and CR LF alike.
    // Position 4 is just after A, and once X is in, position 7 is just after B.
    void viewFileKeepsTheLineEndsAroundTheEdits() {
        const std::string mixed = "FP\rA\nB\r\nC";
        Desk d;
        d.page.show();
        common::ReplaceFileWhole(d.Saved("mixed.txt"), mixed);
        d.Choose(d.Saved("mixed.txt"));
        QPlainTextEdit* memo = d.Memo();
        const auto caretTo = [memo](int position) {
            QTextCursor caret = memo->textCursor();
            caret.setPosition(position);
            memo->setTextCursor(caret);
        };
        const auto viewFile = [&d] {
            d.dialogs.saveAnswers.push_back(d.Saved("copy.txt"));
            d.Click("LMDSpeedButton2");
            return common::ReadFileBytes(d.Saved("copy.txt"));
        };
        caretTo(4);
        QTest::keyClicks(memo, "X");
        QCOMPARE(viewFile(), std::string("FP\rAX\nB\r\nC"));
        // Enter at the end of a row that ends in CR LF; then the CR goes.
        caretTo(7);
        // In the saved bytes, the new empty row also ends in CR LF.
        QTest::keyClick(memo, Qt::Key_Return);
        caretTo(3);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(viewFile(), std::string("FPAX\nB\r\n\r\nC"));

        while (memo->document()->isUndoAvailable()) memo->undo();
        QCOMPARE(viewFile(), mixed);
        memo->selectAll();
        QTest::keyClicks(memo, "new");
        QCOMPARE(viewFile(), std::string("new"));
    }

    // A browse with nothing queued is cancelled. With no name in Fedit nothing loads; once a file
    // is named, a cancel reloads it over any edits in the memo.
    void cancelledBrowseReloadsTheNamedFile() {
        Desk d;
        d.Click("FeditButton");  // nothing named: nothing loaded
        QVERIFY(d.Memo()->toPlainText().isEmpty());
        const std::string planner = FixturePath("rome_naples.wpt");
        d.Choose(planner);
        d.Memo()->setPlainText("edited");
        d.Click("FeditButton");
        QVERIFY(d.MemoText().starts_with("FP\n"));
        // The next browse starts in the chosen file's folder.
        QCOMPARE(d.dialogs.openDialogs.back().initialDir,
                 common::PathToCore(QFileInfo(common::PathFromCore(planner)).absolutePath()));
    }
};

}  // namespace conversion

QTEST_MAIN(conversion::FConversionTest)
#include "FConversion_qtest.moc"
