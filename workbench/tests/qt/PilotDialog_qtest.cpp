/*
 * Checks TFPilot, the pilot settings dialog. PilotBench builds it over a context that holds the
 * bench's settings, either the in-memory store or a real ini file store, and a dialogs object that
 * records folder browsing. The tests cover layout and tab order, filling the edits from the
 * settings, byte-exact round trips of the ini file, the Latin-1 limit of the text edits,
 * capitalisation, Save writing each key in order and stopping at the first failure, Exit
 * discarding edits, and the browse buttons.
 */
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "common/qt/QtSettingsStore.h"
#include "workbench/qt/UFPilot.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

namespace {

// Remembers how the folder browser was opened.
class BrowsingDialogs : public FakeDialogs {
  public:
    // One entry per BrowseFolder call, in call order, holding the title and the folder passed as
    // selected.
    std::vector<std::pair<std::string, std::string>> browsed;  // title, selected
    std::optional<std::string> BrowseFolder(const std::string& title,
                                            const std::string& selected) override {
        // Records the call, then leaves the answer to FakeDialogs; the tests choose that answer
        // through folderAnswer.
        browsed.emplace_back(title, selected);
        return FakeDialogs::BrowseFolder(title, selected);
    }
};

// Members are built in declaration order: the TestWorkbench base first, then browsing, then
// context from both, then dialog over context. This context hides the base's own, so the dialog
// reports through browsing.
struct PilotBench : TestWorkbench {
    BrowsingDialogs browsing;
    WorkbenchContext context;
    TFPilot dialog{context};

    // Over the in-memory store with settings of its own, or over another
    // store with the settings loaded from it, as at the program's start.
    explicit PilotBench(common::SettingsStore* from = nullptr)
        : context{settings, from ? *from : store, browsing, files, mail, common::Locale{}} {
        // The context holds settings by reference, so filling the settings after the context is
        // built is still seen by the dialog.
        if (from)
            common::LoadPilotSettings(*from, settings);
        else
            settings = {"Anna Bell", "vlm-7", "No. 7", "/home/Anna/Flights", "/data/Plans"};
    }
    QLineEdit* Edit(const char* name) { return dialog.findChild<QLineEdit*>(name); }
    // A failed check here returns from this helper only; the calling test goes on, already marked
    // failed.
    void Click(const char* name) {
        auto* button = dialog.findChild<QAbstractButton*>(name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Open() {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
};

// Object names of the five edits, in the same order as the settings fields.
const char* const kEdits[] = {"EPilot", "EId", "EPilotN", "FDir", "fs2k4"};

// The settings file as a person typed it, and what it holds afterwards.
bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    // True only if the file opened and every byte was written.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which then fails any comparison with expected
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class PilotDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void looksAsThePilotKnowsIt() {
        PilotBench bench;
        bench.Open();
        QCOMPARE(bench.dialog.windowTitle(), QStringLiteral("Pilot Informations"));
        QCOMPARE(bench.dialog.size(), QSize(450, 285));
        QStringList labels;
        for (auto* label : bench.dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty()) labels << label->text();
        // Labels come in child order, and the trailing space after Pilot Name is part of the
        // expected text.
        QCOMPARE(labels, (QStringList{"Pilot Name ", "Pilot Id", "Pilot #", "MyFlightsDir",
                                      "FS2k4-Files"}));
        QCOMPARE(bench.dialog.findChild<QPushButton*>("LMDButton1")->text(),
                 QStringLiteral("Save"));
        QCOMPARE(bench.dialog.findChild<QPushButton*>("LMDButton2")->text(),
                 QStringLiteral("Exit"));

        // Tab runs through the edits and buttons only, in the dialog's own order.
        QStringList order;
        QWidget* at = bench.Edit("EPilot");
        // Walks the focus chain from EPilot and skips widgets that take no tab focus or are
        // hidden, until it is back at EPilot.
        do {
            order << at->objectName();
            at = at->nextInFocusChain();
            while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible())
                at = at->nextInFocusChain();
        } while (at != bench.Edit("EPilot"));
        // The buttons come before the two folder edits, so the tab order is the dialog's own and
        // not the top-to-bottom layout.
        QCOMPARE(order, (QStringList{"EPilot", "EId", "EPilotN", "LMDButton1", "LMDButton2",
                                     "fs2k4", "FDir"}));
    }

    void showingFillsTheEditsAsTheSettingsStand() {
        PilotBench bench;
        // A byte above 0x7F in the settings is shown as the character with the same code, so names
        // are read as Latin-1.
        bench.settings.PilotName = "J\xF6rg";
        bench.Open();
        const QString expected[] = {QString("J") + QChar(0xF6) + "rg", "vlm-7", "No. 7",
                                    "/home/Anna/Flights", "/data/Plans"};
        for (int i = 0; i < 5; ++i) QCOMPARE(bench.Edit(kEdits[i])->text(), expected[i]);
    }

    // The real settings file, as a person may have typed it: folders with any
    // characters are shown as they stand there, an unedited Save writes every
    // byte back, and no value is cut however long it is.
    void anUneditedSaveOfTheRealFileKeepsEveryByte() {
        QTemporaryDir config;
        const QString ini = config.filePath("Quorvex2004.ini");
        // A 40000-character name checks that no value is cut; the two folders hold characters
        // outside Latin-1.
        const QString shown[] = {QString(40000, QLatin1Char('N')), "VLM7", "7",
                                 QString::fromUtf8("/home/pilot/Полёты"),
                                 QString::fromUtf8("/home/pilot/Flüge")};
        // Laid out as the store writes it: values in name order.
        const QByteArray bytes = QString(
                                     "[General]\nFS2k4dir=%5\nFlightDir=%4\nID=%2\n"
                                     "Number=%3\nPilotName=%1\n")
                                     .arg(shown[0], shown[1], shown[2], shown[3], shown[4])
                                     .toUtf8();
        QVERIFY(WriteFileBytes(ini, bytes));
        common::QtSettingsStore store(ini);
        // Settings are loaded from the file store, as at start-up.
        PilotBench bench(&store);
        bench.Open();
        for (int i = 0; i < 5; ++i) QCOMPARE(bench.Edit(kEdits[i])->text(), shown[i]);
        bench.Click("LMDButton1");
        QVERIFY(bench.browsing.errors.empty());
        // Byte for byte the same, so unedited fields, folders and the long name included, are
        // written back exactly as read.
        QCOMPARE(FileBytes(ini), bytes);
    }

    // A name, identifier and number typed into the settings file in
    // characters the reports cannot hold: the dialog shows them as the
    // reports have them, and a Save stores back as it stood every one the
    // pilot left alone. One the pilot edits is the 8-bit text the edit shows,
    // a character outside Latin-1 being a "?" as soon as it is typed or pasted.
    void textsOutsideLatin1AreKeptUntilThePilotEditsThem() {
        QTemporaryDir config;
        const QString ini = config.filePath("Quorvex2004.ini");
        const QByteArray bytes(
            "[General]\nFS2k4dir=/data/Plans\nFlightDir=/home/pilot/Flights\n"
            "ID=7-\u0412\u041B\u041C\nNumber=\u2116 7\n"
            "PilotName=\u0141ukasz \U0001F6E9 W\u00F3jcik\n");
        QVERIFY(WriteFileBytes(ini, bytes));
        common::QtSettingsStore store(ini);
        PilotBench bench(&store);
        bench.Open();
        // Each character outside Latin-1 shows as one "?", the one beyond the basic plane
        // included, while Latin-1 letters stay as they are.
        QCOMPARE(bench.Edit("EPilot")->text(), QString::fromUtf8("?ukasz ? W\u00F3jcik"));
        QCOMPARE(bench.Edit("EId")->text(), QStringLiteral("7-???"));
        QCOMPARE(bench.Edit("EPilotN")->text(), QStringLiteral("? 7"));
        bench.Click("LMDButton1");
        QVERIFY(bench.browsing.errors.empty());
        // After Save the settings hold the 8-bit text the edit shows, with the Latin-1 letter as
        // its single byte.
        QCOMPARE(bench.settings.PilotName, std::string("?ukasz ? W\xF3jcik"));
        // The file is unchanged, because fields the pilot left alone are stored back as originally
        // read, not as their "?" form.
        QCOMPARE(FileBytes(ini), bytes);

        bench.Open();
        QLineEdit* id = bench.Edit("EId");
        id->end(false);
        // A key event carrying one character outside Latin-1 is appended as a single "?".
        QTest::sendKeyEvent(QTest::Click, id, Qt::Key_unknown, QString(QChar(0x0436)),
                            Qt::NoModifier);
        QCOMPARE(id->text(), QStringLiteral("7-????"));
        QLineEdit* number = bench.Edit("EPilotN");
        number->selectAll();
        // The pasted text replaces the selection, and its character outside Latin-1 also becomes
        // "?".
        QGuiApplication::clipboard()->setText(QString::fromUtf8("\u2116 8"));
        QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(number->text(), QStringLiteral("? 8"));
        bench.Click("LMDButton1");
        QCOMPARE(bench.settings.ID, std::string("7-????"));
        QCOMPARE(bench.settings.Number, std::string("? 8"));
        // Only the edited ID and Number change in the file; PilotName keeps its original bytes.
        QCOMPARE(FileBytes(ini), QByteArray("[General]\nFS2k4dir=/data/Plans\n"
                                            "FlightDir=/home/pilot/Flights\nID=7-????\n"
                                            "Number=? 8\nPilotName=\u0141ukasz \U0001F6E9 "
                                            "W\u00F3jcik\n"));
    }

    // A folder typed in the dialog is stored as typed, once encoded.
    void aTypedFolderIsStoredAsTyped() {
        QTemporaryDir config;
        const QString ini = config.filePath("Quorvex2004.ini");
        // The ini file does not exist yet; the store is created over the empty path.
        common::QtSettingsStore store(ini);
        PilotBench bench(&store);
        bench.Open();
        QLineEdit* edit = bench.Edit("FDir");
        edit->clear();
        QTest::keyClicks(edit, "/srv/Fl");
        // The key event carries its text, so the edit inserts the character just as if it were
        // typed.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Udiaeresis, QString(QChar(0xFC)),
                            Qt::NoModifier);
        QTest::keyClicks(edit, "ge");
        QCOMPARE(edit->text(), QString::fromUtf8("/srv/Flüge"));
        bench.Click("LMDButton1");
        // The folder is stored with the typed character as its two UTF-8 bytes, encoded once and
        // not twice.
        QCOMPARE(bench.settings.FlightDir, std::string("/srv/Fl\xC3\xBCge"));
        // The newlines on both sides make this match one whole line, with the key spelled as Save
        // writes it.
        QVERIFY(FileBytes(ini).contains("\nFlightdir=/srv/Fl\xC3\xBCge\n"));
    }

    void typedLettersBecomeCapitals() {
        PilotBench bench;
        bench.Open();
        for (const char* name : kEdits) {
            QLineEdit* edit = bench.Edit(name);
            edit->clear();
            QTest::keyClicks(edit, "abc xyz-09");
            QTest::keyClick(edit, Qt::Key_A, Qt::ShiftModifier);
            // Folder edits are capitalised only where kFolderNamesIgnoreCase is set; the other
            // three edits always are.
            const bool folder = QByteArray(name) == "FDir" || QByteArray(name) == "fs2k4";
            QCOMPARE(edit->text(), folder && !kFolderNamesIgnoreCase
                                       ? QStringLiteral("abc xyz-09a")
                                       : QStringLiteral("ABC XYZ-09A"));
        }
        QLineEdit* edit = bench.Edit("EPilot");
        edit->clear();
        // Only a to z: an accented letter stays as typed.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Eacute, QString(QChar(0xE9)),
                            Qt::NoModifier);
        // Capitalising covers a to z only, so the accented letter is left as typed.
        QCOMPARE(edit->text(), QString(QChar(0xE9)));
        // Keys that are commands, not text, still work.
        edit->setText("Mixed Case");
        // Ctrl+A still selects all and is not turned into a typed A.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), QStringLiteral("Mixed Case"));
    }

    void saveWritesInOrderTakesTheSettingsAndCloses() {
        PilotBench bench;
        bench.Open();
        bench.Edit("EPilot")->setText("Bob");
        bench.Edit("EId")->clear();
        bench.Edit("FDir")->setText("/srv/Flights");
        bench.Click("LMDButton1");
        // Save writes all five keys in this fixed order, even unchanged ones such as Number, and
        // the emptied ID is written as an empty value.
        const std::vector<std::string> writes = {"/PilotName=Bob", "/ID=", "/Number=No. 7",
                                                 "/Flightdir=/srv/Flights",
                                                 "/FS2k4dir=/data/Plans"};
        QCOMPARE(bench.store.WriteLog(), writes);
        QCOMPARE(bench.settings.PilotName, std::string("Bob"));
        QCOMPARE(bench.settings.ID, std::string());
        QCOMPARE(bench.settings.FlightDir, std::string("/srv/Flights"));
        QVERIFY(!bench.dialog.isVisible());
        // Save hides the dialog with an Accepted result.
        QCOMPARE(bench.dialog.result(), int(QDialog::Accepted));
        QVERIFY(bench.browsing.errors.empty());
    }

    void aFailingWriteShowsItsErrorAndKeepsTheDialogOpen() {
        PilotBench bench;
        // The store refuses the third key of the Save order.
        bench.store.RefuseWritesOf("Number");
        bench.Open();
        bench.Edit("EPilot")->setText("Bob");
        bench.Click("LMDButton1");
        QCOMPARE(bench.browsing.errors,
                 std::vector<std::string>{"Failed to set data for 'Number'"});
        // Writing stops at the refused key: PilotName and ID were written, and the two folder keys
        // are never tried.
        QCOMPARE(bench.store.WriteLog(), (std::vector<std::string>{"/PilotName=Bob", "/ID=vlm-7"}));
        // The settings are not updated when a write fails, even though PilotName already reached
        // the store.
        QCOMPARE(bench.settings.PilotName, std::string("Anna Bell"));
        QVERIFY(bench.dialog.isVisible());
        // The dialog stays open with the typed text, so the pilot can try again.
        QCOMPARE(bench.Edit("EPilot")->text(), QStringLiteral("Bob"));
    }

    void exitAndTheCloseBoxLeaveEverythingAsItWas() {
        for (bool closeBox : {false, true}) {
            PilotBench bench;
            bench.Open();
            bench.Edit("EPilot")->setText("Changed");
            // close() acts like the window's close box, and the other pass uses the Exit button.
            if (closeBox)
                bench.dialog.close();
            else
                bench.Click("LMDButton2");
            QVERIFY(!bench.dialog.isVisible());
            QVERIFY(bench.store.WriteLog().empty());
            QCOMPARE(bench.settings.PilotName, std::string("Anna Bell"));
            bench.Open();
            // Reopening fills the edits from the settings again, so the discarded Changed text is
            // gone.
            QCOMPARE(bench.Edit("EPilot")->text(), QStringLiteral("Anna Bell"));
        }
    }

    void browseButtonsFillTheirEditOnlyWhenConfirmed() {
        struct Case {
            const char* button;
            const char* edit;
            const char* before;
        };
        const Case cases[] = {{"BottoneDir", "FDir", "/home/Anna/Flights"},
                              {"LMDDockSpeedButton1", "fs2k4", "/data/Plans"}};
        for (const Case& c : cases) {
            PilotBench bench;
            bench.Open();
            // Neither browse button takes tab focus, which matches their absence from the tab
            // order checked above.
            QVERIFY(
                !(bench.dialog.findChild<QToolButton*>(c.button)->focusPolicy() & Qt::TabFocus));

            // No answer means the browser was cancelled, and the edit must keep its text.
            bench.browsing.folderAnswer = std::nullopt;
            bench.Click(c.button);
            QCOMPARE(bench.Edit(c.edit)->text(), QString(c.before));

            bench.browsing.folderAnswer = "/mnt/Mixed Case";
            bench.Click(c.button);
            QCOMPARE(bench.Edit(c.edit)->text(), QStringLiteral("/mnt/Mixed Case"));
            // Both calls pass the title FlightSim2k4 and the edit's text before either click,
            // since the cancelled first call changed nothing.
            const std::pair<std::string, std::string> opened{"FlightSim2k4", c.before};
            QCOMPARE(bench.browsing.browsed.size(), std::size_t(2));
            QVERIFY(bench.browsing.browsed[0] == opened && bench.browsing.browsed[1] == opened);
            // Only the edit changes; the settings wait for Save.
            QVERIFY(bench.store.WriteLog().empty());
        }
    }
};

}  // namespace workbench

// QTEST_MAIN runs every private slot as a test; the moc include is needed because the Q_OBJECT
// class is defined here.
QTEST_MAIN(workbench::PilotDialogTest)
#include "PilotDialog_qtest.moc"
