/*
 * Tests the TFView page through its widgets, which it finds by object name, against a
 * TestWorkbench fixture that supplies settings, a key store, scripted dialogs, files and mail.
 * Each slot gets a fresh workbench and page from init; cleanup destroys the page before the
 * workbench, because the page is built on the workbench's context. A test sets the answer the
 * scripted file dialog will give, clicks a tool button, and then checks the raw bytes in the
 * scratch folder, the window title, the status panels and the recent-files menu. A page reads
 * recent files and font from the store when it is built or shown, and the "Files" key is written
 * back only by WriteRecentFiles.
 */
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/core/LineFile.h"
#include "common/core/RuntimeError.h"
#include "common/qt/Latin1.h"
#include "common/tests/qt/EnteredText.h"
#include "common/tests/qt/PasteEveryBox.h"
#include "workbench/qt/UFview.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

namespace {

// MailClient that records each body it is handed and returns the preset result, so a test can
// choose success, a plain failure or kBodyTooLarge.
class ScriptedMail : public MailClient {
  public:
    // Returned from every SendMail call; 0 is taken by the page as sent, since no error is
    // reported for it.
    int result = 0;
    std::vector<std::string> bodies;
    int SendMail(const std::string& body) override {
        bodies.push_back(body);
        return result;
    }
};

// Lists the "mru" menu's action texts, with separators as "-", so one QCOMPARE checks the whole
// menu, order and accelerator prefixes included.
QStringList MenuTexts(const TFView& page) {
    QStringList texts;
    for (QAction* a : page.findChild<QMenu*>("mru")->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The byte values from `first` to `last`, counting up or down.
std::string ByteRun(int first, int last) {
    // Both ends are included: ByteRun(2, 0) gives bytes 2, 1, 0, and ByteRun(5, 5) gives the
    // single byte 5.
    std::string run;
    // The step's direction is worked out on every pass from first < last, and the loop only ends
    // once last has been appended.
    for (int c = first;; c += first < last ? 1 : -1) {
        run += static_cast<char>(c);
        if (c == last) return run;
    }
}

// Matches the full text, "&N " prefix included, and returns nullptr when no entry has it.
QAction* MenuAction(const TFView& page, const QString& text) {
    for (QAction* a : page.findChild<QMenu*>("mru")->actions())
        if (a->text() == text) return a;
    return nullptr;
}

}  // namespace

class TFViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorkbench> wb;
    // Declared after wb, so even without cleanup the page is destroyed first and never outlives
    // the context it was built on.
    std::unique_ptr<TFView> page;

    // Maps a bare name to a path in the scratch folder, which is also the FlightDir that init
    // sets.
    std::string File(const std::string& name) const { return wb->scratch.File(name); }
    void Write(const std::string& name, const std::string& bytes) {
        common::ReplaceFileWhole(File(name), bytes);
    }
    // Reads raw bytes, so CR LF pairs and bytes above 0x7F are compared exactly.
    std::string Read(const std::string& name) const { return common::ReadFileBytes(File(name)); }
    QPlainTextEdit* Memo() const { return page->findChild<QPlainTextEdit*>("LMDMemo1"); }
    // Text of label "panel<i>": 0 is char:length, 1 is row:rows, 2 is column and 6 is Ins or Ovr.
    QString Panel(int i) const {
        return page->findChild<QLabel*>(QStringLiteral("panel%1").arg(i))->text();
    }
    void Click(const char* button) {
        QTest::mouseClick(page->findChild<QToolButton*>(button), Qt::LeftButton);
    }
    // A new page rereads the store as it stands, so tests call this after writing values the page
    // picks up when it is built.
    void NewPage() {
        page = std::make_unique<TFView>(wb->context);
        page->resize(609, 552);
    }
    // The scripted dialog hands back this path when open is clicked, so the page opens it without
    // any user interaction.
    void OpenThroughDialog(const std::string& path) {
        wb->dialogs.fileAnswer = path;
        Click("open");
    }

  private slots:
    void init() {
        wb = std::make_unique<TestWorkbench>();
        // The open dialog takes its initial folder from FlightDir, so pointing it at scratch makes
        // that folder checkable.
        wb->settings.FlightDir = wb->scratch.Path();
        NewPage();
    }
    void cleanup() {
        // Page first: it holds the context made from wb.
        page.reset();
        wb.reset();
    }

    void startsEmptyAndUnbound() {
        QCOMPARE(page->windowTitle(), QStringLiteral("FView"));
        QVERIFY(page->CurrentFile().empty());
        QVERIFY(Memo()->toPlainText().isEmpty());
        QCOMPARE(Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(Memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Panel(0), QStringLiteral("Char:Length"));
        QCOMPARE(Panel(1), QStringLiteral("Row:Rows"));
        QCOMPARE(Panel(2), QStringLiteral("Column"));
        QVERIFY(Panel(3).startsWith("Num:"));
        QVERIFY(Panel(4).startsWith("Caps:"));
        QVERIFY(Panel(5).startsWith("Scroll:"));
        QCOMPARE(Panel(6), QStringLiteral("Ins"));
        QCOMPARE(Panel(7), QString());
        QCOMPARE(MenuTexts(*page), QStringList{"(None)"});
        QVERIFY(!MenuAction(*page, "(None)")->isEnabled());
        // Of the buttons only Send Log shows its hint.
        for (const char* name : {"open", "Nuovo", "LMDSpeedButton6", "LMDSpeedButton3"})
            QVERIFY2(page->findChild<QToolButton*>(name)->toolTip().isEmpty(), name);
        QCOMPARE(page->findChild<QToolButton*>("LMDSpeedButton2")->toolTip(),
                 QStringLiteral("Send Log"));
        QVERIFY(page->findChild<QToolBar*>("toolStrip")
                    ->isAncestorOf(page->findChild<QFontComboBox*>("fc")));
        // Just building the page writes nothing to the store.
        QVERIFY(wb->store.WriteLog().empty());
    }

    void openEditSaveKeepsABackup() {
        // Bytes above 0x7F must come back unchanged, so the page reads and writes Latin-1 and not
        // UTF-8.
        const std::string old = "Report \xe9t\xe9\xa0\r\nline 2\r\n";
        Write("Report.log", old);
        page->show();
        OpenThroughDialog(File("Report.log"));

        // The last dialog request shows the defaults: name "*.txt", folder from FlightDir, filter
        // index 1.
        const common::FileDialogOptions& asked = wb->dialogs.fileDialogs.back();
        QCOMPARE(asked.fileName, std::string("*.txt"));
        QCOMPARE(asked.initialDir, wb->scratch.Path());
        QCOMPARE(asked.filterIndex, 1);
        QCOMPARE(page->CurrentFile(), File("Report.log"));
        QCOMPARE(page->windowTitle(), QStringLiteral("Report.log"));
        QCOMPARE(page->EditorText(), old);
        QCOMPARE(Memo()->textCursor().position(), 0);
        QVERIFY(!Memo()->document()->isModified());
        // One file gives a numbered entry, a separator and "Clear List...".
        QCOMPARE(MenuTexts(*page), (QStringList{"&1 " + QString::fromStdString(File("Report.log")),
                                                "-", "Clear List..."}));

        Memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Memo(), "!");
        QVERIFY(Memo()->document()->isModified());
        Click("LMDSpeedButton6");
        QCOMPARE(Read("Report.log"), std::string("Report \xe9t\xe9\xa0\r\nline 2!\r\n"));
        // The previous content is copied to a .BAK with the same stem before the file is
        // overwritten.
        QCOMPARE(Read("Report.BAK"), old);
        QVERIFY(!Memo()->document()->isModified());
        QCOMPARE(page->windowTitle(), QStringLiteral("Report.log"));
        // Saving a bound file opens no dialog: the only request is still the one from open.
        QCOMPARE(wb->dialogs.fileDialogs.size(), std::size_t{1});
    }

    void newThenSaveEmptiesTheBoundFile() {
        Write("Report.log", "planned\r\n");
        OpenThroughDialog(File("Report.log"));
        // New clears the text but keeps the binding, as the unchanged title shows, so the
        // following save empties the file.
        Click("Nuovo");
        QVERIFY(Memo()->toPlainText().isEmpty());
        QCOMPARE(page->windowTitle(), QStringLiteral("Report.log"));
        Click("LMDSpeedButton6");
        QCOMPARE(Read("Report.log"), std::string());
        QCOMPARE(Read("Report.BAK"), std::string("planned\r\n"));
    }

    void saveWhileUnboundAsksForAName() {
        page->SetEditorText("draft\r\n");
        // With no answer set the dialog is cancelled, so the page stays unbound and the menu stays
        // at "(None)".
        wb->dialogs.fileAnswer.reset();
        Click("LMDSpeedButton6");
        QCOMPARE(wb->dialogs.fileDialogs.size(), std::size_t{1});
        QCOMPARE(wb->dialogs.fileDialogs.back().fileName, std::string());
        QVERIFY(page->CurrentFile().empty());
        QCOMPARE(page->windowTitle(), QStringLiteral("FView"));
        QCOMPARE(MenuTexts(*page), QStringList{"(None)"});

        // Save As onto an existing file: no question, the file becomes its
        // backup, and the page is bound to it.
        Write("Plan.txt", "existing\r\n");
        // An existing target is overwritten without a question, and its old bytes go to Plan.BAK.
        wb->dialogs.fileAnswer = File("Plan.txt");
        Click("LMDSpeedButton6");
        QCOMPARE(Read("Plan.txt"), std::string("draft\r\n"));
        QCOMPARE(Read("Plan.BAK"), std::string("existing\r\n"));
        QCOMPARE(page->windowTitle(), QStringLiteral("Plan.txt"));
        QVERIFY(wb->dialogs.questions.empty());
        QCOMPARE(MenuTexts(*page).first(), "&1 " + QString::fromStdString(File("Plan.txt")));

        wb->dialogs.fileAnswer = File("Copy.log");
        // Save As prefills the dialog with the bound path, then binds to Copy.log; two files, a
        // separator and Clear List make four entries.
        Click("LMDSpeedButton3");
        QCOMPARE(wb->dialogs.fileDialogs.back().fileName, File("Plan.txt"));
        QCOMPARE(page->CurrentFile(), File("Copy.log"));
        QCOMPARE(Read("Copy.log"), std::string("draft\r\n"));
        QCOMPARE(MenuTexts(*page).size(), 4);
    }

    void openThenSaveKeepsEveryLine() {
        // Empty lines at the end of a file are lines too.
        for (const char* bytes : {"a\r\n\r\n", "\r\n", "a\r\n\r\n\r\n", "a\r\n", ""}) {
            Write("r.log", bytes);
            OpenThroughDialog(File("r.log"));
            Click("LMDSpeedButton6");
            QCOMPARE(Read("r.log"), std::string(bytes));
        }
    }

    void everyByteSurvivesOpenAndSave() {
        // A NUL is text to the editor, not the end of the file; all a save
        // changes is CR LF after every line. In order, 10 and 13 stand alone.
        const std::string crlf = "\r\n";
        struct Case {
            std::string bytes;
            std::string saved;
        };
        const Case cases[] = {
            {ByteRun(0, 255),
             ByteRun(0, 9) + crlf + ByteRun(11, 12) + crlf + ByteRun(14, 255) + crlf},
            {ByteRun(255, 0),
             ByteRun(255, 14) + crlf + ByteRun(12, 11) + crlf + ByteRun(9, 0) + crlf},
        };
        for (const auto& c : cases) {
            Write("all.log", c.bytes);
            OpenThroughDialog(File("all.log"));
            Click("LMDSpeedButton6");
            QCOMPARE(Read("all.log"), c.saved);
            // The backup keeps the bytes exactly as they were before the save.
            QCOMPARE(Read("all.BAK"), c.bytes);
        }
    }

    void aFileThatCannotBeOpenedStillBindsThePage() {
        Write("Report.log", "kept\r\n");
        OpenThroughDialog(File("Report.log"));
        wb->dialogs.fileAnswer = File("missing.log");
        // The open throws once the editor has been cleared and CurrentFile set to the new path,
        // while title and menu still show the previous file.
        QVERIFY_THROWS_EXCEPTION(common::RuntimeError, page->openClick());
        QVERIFY(Memo()->toPlainText().isEmpty());
        QCOMPARE(page->CurrentFile(), File("missing.log"));
        QCOMPARE(page->windowTitle(), QStringLiteral("Report.log"));
        QCOMPARE(MenuTexts(*page).size(), 3);
    }

    void aSaveThatFailsKeepsTheText() {
        page->SetEditorText("text\r\n");
        wb->dialogs.fileAnswer = File("no folder") + "/r.log";
        // The folder does not exist, so the write throws after the path and title have switched;
        // the text stays modified and the path never reaches the menu.
        QVERIFY_THROWS_EXCEPTION(common::RuntimeError, page->SaveAs1Click());
        QCOMPARE(page->CurrentFile(), File("no folder") + "/r.log");
        QCOMPARE(page->windowTitle(), QStringLiteral("r.log"));
        QVERIFY(Memo()->document()->isModified());
        QCOMPARE(MenuTexts(*page), QStringList{"(None)"});
    }

    void recentFilesSurviveARestart() {
        Write("a.log", "A\r\n");
        Write("b.log", "B\r\n");
        // H4 is absent on purpose: reading stops at the first gap, so H5 never appears.
        wb->store.Write("Files", "H0", File("b.log"));
        wb->store.Write("Files", "H1", File("gone.log"));
        wb->store.Write("Files", "H2", File("a.log"));
        // A folder now stands where the file was: no file, as a missing one.
        wb->store.Write("Files", "H3", File("now a folder.log"));
        std::filesystem::create_directory(File("now a folder.log"));
        wb->store.Write("Files", "H5", File("beyond the gap.log"));
        NewPage();
        const QString a = QString::fromStdString(File("a.log"));
        const QString b = QString::fromStdString(File("b.log"));
        const QString gone = QString::fromStdString(File("gone.log"));
        const QString folder = QString::fromStdString(File("now a folder.log"));
        // Missing files and folders are still listed at load; they are only checked when they are
        // chosen.
        QCOMPARE(MenuTexts(*page), (QStringList{"&1 " + b, "&2 " + gone, "&3 " + a, "&4 " + folder,
                                                "-", "Clear List..."}));

        // Opening a.log moves it to the front, so the list becomes a, b, gone, folder.
        MenuAction(*page, "&3 " + a)->trigger();
        QCOMPARE(page->EditorText(), std::string("A\r\n"));
        QCOMPARE(page->windowTitle(), QStringLiteral("a.log"));
        // Each of these is at &3 when triggered; each fails to open silently and is dropped, which
        // leaves a, b.
        MenuAction(*page, "&3 " + gone)->trigger();
        MenuAction(*page, "&3 " + folder)->trigger();
        QCOMPARE(MenuTexts(*page), (QStringList{"&1 " + a, "&2 " + b, "-", "Clear List..."}));
        QVERIFY(wb->dialogs.errors.empty() && wb->dialogs.messages.empty());
        QCOMPARE(page->windowTitle(), QStringLiteral("a.log"));

        // Nothing reaches the settings before the program ends.
        QCOMPARE(wb->store.Read("Files", "H0", ""), File("b.log"));
        // The second write gives the same names as the first, and the stale H2 and H3 go away.
        page->WriteRecentFiles();
        page->WriteRecentFiles();
        QCOMPARE(wb->store.ValueNames("Files"), (std::vector<std::string>{"H0", "H1"}));
        const QStringList before = MenuTexts(*page);
        // A new page rereads exactly what was written.
        NewPage();
        QCOMPARE(MenuTexts(*page), before);

        // Clear List empties the menu at once, but the store keeps "Files" until the next
        // WriteRecentFiles deletes it.
        MenuAction(*page, "Clear List...")->trigger();
        QCOMPARE(MenuTexts(*page), QStringList{"(None)"});
        QVERIFY(wb->store.HasSubkey("Files"));
        page->WriteRecentFiles();
        QVERIFY(!wb->store.HasSubkey("Files"));
    }

    void aRecentFileOfAnotherTypeIsReportedAndThePageMadeAnyway() {
        wb->store.Write("Files", "H0", File("a.log"));
        // A non-text value reports an error and stops the reading there, so b.log at H2 is never
        // listed, yet the page is still built.
        wb->store.PutNonText("Files", "H1");
        wb->store.Write("Files", "H2", File("b.log"));
        NewPage();
        QCOMPARE(wb->dialogs.errors, std::vector<std::string>{"Invalid data type for 'H1'"});
        QCOMPARE(MenuTexts(*page), (QStringList{"&1 " + QString::fromStdString(File("a.log")), "-",
                                                "Clear List..."}));
    }

    void fontNameComesAndGoesWithThePage() {
        auto* fc = page->findChild<QFontComboBox*>("fc");
        QVERIFY(fc->count() > 0);
        const QString family = fc->itemText(fc->count() - 1);
        // The lower-case name still selects the family on show, and hide writes back the box's own
        // spelling.
        wb->store.Write("", "Font", family.toLower().toStdString());
        page->show();
        QCOMPARE(fc->currentText(), family);
        QCOMPARE(Memo()->font().family(), family);
        page->hide();
        QCOMPARE(wb->store.Read("", "Font", "?"), family.toStdString());
    }

    // A font the box does not list selects nothing and leaves the editor's
    // font as it was; the empty box is what the next hide stores, and an empty
    // value reads as empty, not as the default.
    void aMissingFontLeavesTheEditorsFontAndIsNotStoredBack() {
        // Taken from the page that init made, before the loop replaces it.
        const QString listed = page->findChild<QFontComboBox*>("fc")->itemText(0);
        for (bool afterAListedFont : {false, true}) {
            NewPage();
            auto* fc = page->findChild<QFontComboBox*>("fc");
            // On the second pass a listed font was applied and stored first, so before is that
            // font and not the page's starting one.
            if (afterAListedFont) {
                wb->store.Write("", "Font", listed.toStdString());
                page->show();
                page->hide();
            }
            const QString before = Memo()->font().family();
            wb->store.Write("", "Font", "No Such Font Anywhere");
            page->show();
            QCOMPARE(fc->currentIndex(), -1);
            QCOMPARE(fc->currentText(), QString());
            QCOMPARE(Memo()->font().family(), before);
            page->hide();
            // The empty box is stored as an empty string, which Read returns instead of the "?"
            // default.
            QCOMPARE(wb->store.Read("", "Font", "?"), std::string());
            page->show();
            QCOMPARE(fc->currentText(), QString());
            QCOMPARE(Memo()->font().family(), before);
            page->hide();
        }
    }

    // Where the page's own font is missing, as outside Windows, the report's
    // columns still line up: whatever face stands in has one width for all.
    void theEditorStartsInAFixedPitchFace() {
        // The check only means something where the page's own font has to be replaced.
        if (QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
            QSKIP("the page's own font is installed here");
        // A missing name and an empty stored value must both end in a fixed-pitch face.
        for (const char* stored : {"No Such Font Anywhere", ""}) {
            NewPage();
            wb->store.Write("", "Font", stored);
            page->show();
            const QFontMetrics metrics(Memo()->font());
            // Equal advances for 'i' and 'W' show that every character has one width.
            QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')),
                     metrics.horizontalAdvance(QLatin1Char('W')));
            page->hide();
        }
    }

    void openDialogFolderFollowsTheNextShowing() {
        page->show();
        // FlightDir is read when the page is shown, so this change only takes effect after the
        // hide and show below.
        wb->settings.FlightDir = File("elsewhere");
        wb->dialogs.fileAnswer.reset();
        Click("open");
        QCOMPARE(wb->dialogs.fileDialogs.back().initialDir, wb->scratch.Path());
        page->hide();
        page->show();
        Click("open");
        QCOMPARE(wb->dialogs.fileDialogs.back().initialDir, File("elsewhere"));
    }

    void fontSizeBox() {
        // An editable size box: numeric text applies at once, other text is ignored, and opening a
        // file keeps the size.
        auto* fcs = page->findChild<QComboBox*>("fcs");
        fcs->setEditText("14");
        QCOMPARE(Memo()->font().pointSize(), 14);
        fcs->setEditText("big");
        QCOMPARE(Memo()->font().pointSize(), 14);
        Write("r.log", "x\r\n");
        OpenThroughDialog(File("r.log"));
        QCOMPARE(Memo()->font().pointSize(), 14);
    }

    void caretPanelsAndInsertMode() {
        page->SetEditorText("ab\r\ncde\r\n");
        QTextCursor caret = Memo()->textCursor();
        // The editor text is "ab\ncde" with one character per break; position 5 is before 'e',
        // which gives char 6 of length 6, row 2 of 2 and column 5-3+1 = 3.
        caret.setPosition(5);
        Memo()->setTextCursor(caret);
        QCOMPARE(Panel(0), QStringLiteral("6:6"));
        QCOMPARE(Panel(1), QStringLiteral("2:2"));
        QCOMPARE(Panel(2), QStringLiteral("3"));

        QTest::keyClick(Memo(), Qt::Key_Insert);
        QCOMPARE(Panel(6), QStringLiteral("Ovr"));
        // Overwrite mode replaces the 'e' under the caret, so "cde" becomes "cdX".
        QTest::keyClicks(Memo(), "X");
        QCOMPARE(page->EditorText(), std::string("ab\r\ncdX\r\n"));
        QTest::keyClick(Memo(), Qt::Key_Insert);
        QCOMPARE(Panel(6), QStringLiteral("Ins"));
        QTest::keyClick(Memo(), Qt::Key_Home);
        // Back in insert mode, Home then Y inserts before 'c' and replaces nothing.
        QTest::keyClicks(Memo(), "Y");
        QCOMPARE(page->EditorText(), std::string("ab\r\nYcdX\r\n"));
    }

    void sendLogHandsTheTextToTheMailProgram() {
        ScriptedMail mail;
        // Same fixture parts except mail, so the scripted client's results can be chosen here.
        WorkbenchContext context{wb->settings, wb->store, wb->dialogs,
                                 wb->files,    mail,      common::Locale{}};
        TFView view(context);
        view.SetEditorText("Report\r\n\r\nend\r\n");
        QTest::mouseClick(view.findChild<QToolButton*>("LMDSpeedButton2"), Qt::LeftButton);
        QCOMPARE(mail.bodies.back(), std::string("Report\r\n\r\nend\r\n"));
        QVERIFY(wb->dialogs.errors.empty());

        // Any nonzero result gives the plain error, and the text is left as it was.
        mail.result = 1;  // cancelled, or no mail program at all
        QTest::mouseClick(view.findChild<QToolButton*>("LMDSpeedButton2"), Qt::LeftButton);
        QCOMPARE(wb->dialogs.errors, std::vector<std::string>{"Error sending mail"});
        QCOMPARE(view.EditorText(), std::string("Report\r\n\r\nend\r\n"));

        // A report the mail program cannot be handed says why on a line of its own.
        wb->dialogs.errors.clear();
        // This result adds its reason after a CR LF inside the one error message.
        mail.result = MailClient::kBodyTooLarge;
        QTest::mouseClick(view.findChild<QToolButton*>("LMDSpeedButton2"), Qt::LeftButton);
        QCOMPARE(wb->dialogs.errors,
                 std::vector<std::string>{"Error sending mail\r\nThe report is too large to hand "
                                          "to the mail program on its command line."});

        // An empty report is still handed to the mail program.
        view.SetEditorText("");
        QTest::mouseClick(view.findChild<QToolButton*>("LMDSpeedButton2"), Qt::LeftButton);
        QCOMPARE(mail.bodies.back(), std::string());
    }

    // The editor itself takes no paste without text, wherever it comes
    // from; its selection stays.
    void aPasteWithoutTextLeavesTheEditorAsItWas() {
        page->show();
        page->SetEditorLines({"Report", "line"});
        Memo()->selectAll();
        common::PasteInto({Memo(), true});
        QCOMPARE(Memo()->toPlainText(), QStringLiteral("12"));
    }

    // A character the report cannot hold turns into the "?" it is stored as
    // the moment it comes in, whichever way it comes, so the screen, the file
    // and the mail carry one text; undo does not bring the character back.
    void charactersOutsideLatin1TurnIntoWhatIsKept() {
        // shown is what the editor displays for the input; kept is its Latin-1 bytes plus CR LF,
        // as saved and mailed.
        const QString shown = common::KeptOfBeyondLatin1();
        const std::string kept = common::ToLatin1(shown) + "\r\n";
        // Every entry way gets a fresh, shown page, so no undo history carries over.
        for (const common::EntryWay& way : common::kEntryWays) {
            NewPage();
            page->show();
            way.enter(Memo(), common::BeyondLatin1());
            QVERIFY2(Memo()->toPlainText() == shown, way.name);
            QTextDocument* doc = Memo()->document();
            // Undo is walked back to the empty start, and no step on the way holds a character
            // above 0xFF.
            while (doc->isUndoAvailable()) {
                Memo()->undo();
                const QString text = Memo()->toPlainText();
                QVERIFY2(std::all_of(text.begin(), text.end(),
                                     [](QChar c) { return c.unicode() <= 0xFF; }),
                         way.name);
            }
            QVERIFY2(Memo()->toPlainText().isEmpty(), way.name);
            while (doc->isRedoAvailable()) Memo()->redo();
            // Redo reaches the converted text again, not the original characters.
            QVERIFY2(Memo()->toPlainText() == shown, way.name);

            // The unbound save goes through Save As to a per-way file, and Send Log then mails
            // through the fixture's mail client.
            wb->dialogs.fileAnswer = File(std::string(way.name) + ".log");
            Click("LMDSpeedButton6");
            Click("LMDSpeedButton2");
            QVERIFY2(Read(std::string(way.name) + ".log") == kept, way.name);
            QVERIFY2(wb->mail.sent.back() == kept, way.name);
        }
    }

    void textRoundTripsEveryByte() {
        std::string bytes;
        // Bytes 1..255 except CR and LF, so every byte stays inside a single line.
        for (int c = 1; c < 256; ++c)
            if (c != '\r' && c != '\n') bytes += static_cast<char>(c);
        const common::Lines lines = {bytes, "", "last"};
        page->SetEditorLines(lines);
        QCOMPARE(page->EditorLines(), lines);
        QVERIFY(Memo()->document()->isModified());
        // Setting the lines is one undo step, which undo takes back to empty.
        Memo()->undo();
        QVERIFY(Memo()->toPlainText().isEmpty());

        page->SetCaption("Leggo i dati...");
        QCOMPARE(page->windowTitle(), QStringLiteral("Leggo i dati..."));
        page->SetBusyPointer(true);
        // Two calls with true followed by one with false clear the override, so calls do not
        // stack.
        page->SetBusyPointer(true);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        page->SetBusyPointer(false);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

}  // namespace workbench

// QTEST_MAIN runs each private slot with init before and cleanup after it.
QTEST_MAIN(workbench::TFViewTest)
#include "UFview_qtest.moc"
