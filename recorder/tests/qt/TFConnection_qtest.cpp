/*
 * Drives the TFConnection window through Qt Test. The tests find controls by object name, click
 * them, write simulator values into a fake or real IPC link, and check the status bar, the memo,
 * the timer, the resume question, the error boxes and FS98.log in the flight folder. Before each
 * slot, init resets the settings store so FlightDir points at a temporary folder, and gives fresh
 * answering dialogs and a fresh fake link. One test connects through a local socket to an
 * in-process simulator that stops answering, and uses WatchedLink to journal calls and queue a
 * Disconnect click. Another shows a real error box for a failed log save and checks that waypoint
 * presses still register under it.
 */
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <cerrno>

#include <qpa/qwindowsysteminterface.h>

#include "common/core/LineFile.h"
#include "common/qt/Latin1.h"
#include "common/qt/QtDialogs.h"
#include "common/tests/MemorySettingsStore.h"
#include "common/tests/qt/FindChild.h"
#include "common/tests/qt/LoggedWarnings.h"
#include "common/tests/qt/OpenMessageBoxes.h"
#include "common/tests/qt/PasteEveryBox.h"
#include "fsuipc/qt/LocalSocketIpcLink.h"
#include "recorder/qt/UConnectMain.h"
#include "recorder/tests/FakeIpcLink.h"
#include "simulator/tests/qt/InProcessSimulator.h"

namespace recorder {

namespace {

// Answers the resume question from a field and keeps the error boxes.
class AnsweringDialogs : public common::Dialogs {
  public:
    // Returned by every AskYesNo call; a test sets it to true to accept the resume question.
    bool yes = false;
    // Every question asked, in order, so a test can check that a failed connect asked none.
    std::vector<std::string> questions;
    // Error texts in the order they came, kept instead of being shown.
    std::vector<std::string> errors;

    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return yes;
    }
    // The file and folder pickers always answer as if cancelled.
    std::optional<std::string> OpenFileName(common::FileDialogOptions&) override { return {}; }
    std::optional<std::string> SaveFileName(common::FileDialogOptions&) override { return {}; }
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&) override {
        return {};
    }
};

// Answers as above, but errors go to the application's real error box.
class RealErrorBoxDialogs : public AnsweringDialogs {
  public:
    // Shows a real modal error box instead of recording the text, so a test can see whether
    // waiting on that box blocks the timer ticks.
    void ShowError(const std::string& text) override { common::QtDialogs().ShowError(text); }
};

// Reads the first QLabel under the status bar named Status; the findChild result is used
// unchecked, so the label must exist.
QString StatusText(QWidget& window) {
    return common::FindChild<QStatusBar>(&window, "Status")->findChild<QLabel*>()->text();
}

QStringList MemoLines(QWidget& window) {
    const QString text = common::FindChild<QPlainTextEdit>(&window, "Memo1")->toPlainText();
    // An empty memo gives an empty list rather than a list holding one empty string, which split
    // would return for empty text.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A click as the window system delivers it: queued behind whatever the
// thread is busy with, handed out by the event loop.
void QueueClick(QWidget& button) {
    // Press and release go through QWindowSystemInterface with asynchronous delivery, so the click
    // waits in the queue until the event loop next runs. QTest::mouseClick, by contrast, delivers
    // at once. Positions are the button's centre in window and screen coordinates.
    QWindow* window = button.window()->windowHandle();
    const QPoint centre = button.rect().center();
    const QPointF local = button.mapTo(button.window(), centre);
    const QPointF global = button.mapToGlobal(centre);
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton,
                                                     Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton,
                                                     Qt::LeftButton, QEvent::MouseButtonRelease);
}

// The recorder's real link, noting what the recorder asks of it; a test can
// have something happen as the next exchange starts.
class WatchedLink : public ipc::IpcLink {
  public:
    explicit WatchedLink(ipc::IpcLink& link) : link_(link) {}

    // Call names in order: open, read, write, exchange and close, plus any entries a test adds
    // itself.
    std::vector<std::string> journal;
    // Runs once, just before the next ProcessIpcQueue reaches the real link.
    std::function<void()> atNextExchange;

    bool OpenIpcLink(std::uint32_t version, std::int32_t& result) override {
        journal.push_back("open");
        return link_.OpenIpcLink(version, result);
    }
    bool QueueIpcRead(std::uint32_t offset, std::uint32_t size, void* destination,
                      std::int32_t& result) override {
        journal.push_back("read");
        return link_.QueueIpcRead(offset, size, destination, result);
    }
    bool QueueIpcWrite(std::uint32_t offset, std::uint32_t size, const void* source,
                       std::int32_t& result) override {
        journal.push_back("write");
        return link_.QueueIpcWrite(offset, size, source, result);
    }
    bool ProcessIpcQueue(std::int32_t& result) override {
        // std::exchange clears the hook before running it, so the hook fires on one exchange only,
        // even if it leads to another.
        if (auto act = std::exchange(atNextExchange, nullptr)) act();
        journal.push_back("exchange");
        return link_.ProcessIpcQueue(result);
    }
    void CloseIpcLink() override {
        journal.push_back("close");
        link_.CloseIpcLink();
    }

  private:
    // Held by reference and not owned, so the wrapped link must outlive this wrapper.
    ipc::IpcLink& link_;
};

}  // namespace

class TFConnectionTest : public QObject {
    Q_OBJECT

  private slots:
    // The QTemporaryDir is a member that lives as long as the test object, so all slots share one
    // folder and files written by an earlier slot stay in it. init only points the store at that
    // folder again.
    void init() {
        QVERIFY(folder.isValid());
        store = common::MemorySettingsStore{};
        store.Write("", "FlightDir", common::PathToCore(folder.path()));
        dialogs = AnsweringDialogs{};
        link = FakeIpcLink{};
    }

    // Pins the window's size, control names, order and initial state: the timer stays idle and
    // AutoReg unchecked until a connect succeeds.
    void windowHasTheNamedControlsInPlace() {
        TFConnection w(link, store, dialogs, common::Locale{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Connection V1.0b"));
        QCOMPARE(w.size(), QSize(463, 270));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(common::FindChild<QToolBar>(&w, "ControlBar1")->height(), 57);

        auto* connect = common::FindChild<QToolButton>(&w, "LConnetti");
        auto* disconnect = common::FindChild<QToolButton>(&w, "LChiudi");
        auto* autoReg = common::FindChild<QToolButton>(&w, "VrAuto");
        QCOMPARE(connect->toolTip(), QStringLiteral("Connect to FSim"));
        QCOMPARE(disconnect->toolTip(), QStringLiteral("Disconnect FS"));
        QCOMPARE(connect->size(), QSize(100, 48));
        QVERIFY(connect->x() < disconnect->x() && disconnect->x() < autoReg->x());
        QCOMPARE(autoReg->text(), QStringLiteral("AutoReg"));
        QVERIFY(autoReg->isCheckable() && !autoReg->isChecked());

        QVERIFY(common::FindChild<QPlainTextEdit>(&w, "Memo1")->isReadOnly());
        auto* timer = common::FindChild<QTimer>(&w, "Timer1");
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!timer->isActive());
        QVERIFY(dialogs.errors.empty());
    }

    // The memo is a view: a paste, whatever the clipboard holds, changes
    // nothing and the recorder runs on.
    void aPasteLeavesTheMemoAsItWas() {
        TFConnection w(link, store, dialogs, common::Locale{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Exactly one text box must exist, so the paste reaches the memo and nothing else.
        const QList<common::TextBox> boxes = common::TextBoxes(&w);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].widget->objectName(), QStringLiteral("Memo1"));
        common::PasteIntoEveryBox(&w);
    }

    void flightWithTheWindowsControls() {
        TFConnection w(link, store, dialogs, common::Locale{});
        w.show();
        // When the link cannot open, the failure shows in the status bar and the resume question
        // is skipped.
        link.openFailure = ipc::kNoServer;
        QTest::mouseClick(common::FindChild<QToolButton>(&w, "LConnetti"), Qt::LeftButton);
        QCOMPARE(StatusText(w), QStringLiteral("Cannot link to FSUIPC or WideClient"));
        QVERIFY(dialogs.questions.empty());

        link.openFailure = 0;
        // Once the link opens, the resume question is asked once; answered no by default, it lets
        // the timer start.
        QTest::mouseClick(common::FindChild<QToolButton>(&w, "LConnetti"), Qt::LeftButton);
        QCOMPARE(StatusText(w), QStringLiteral("Okay"));
        QCOMPARE(dialogs.questions, std::vector<std::string>{"Resume Broken Connection?"});
        auto* timer = common::FindChild<QTimer>(&w, "Timer1");
        QVERIFY(timer->isActive());

        // The switch is read by the tick: the counter starts at 1, the value is 2.
        QTest::mouseClick(common::FindChild<QToolButton>(&w, "VrAuto"), Qt::LeftButton);
        // Writes into the fake link's memory at offsets that the recorder reads on its next tick.
        link.Put(offsets::kGps616C, std::uint32_t{2});
        link.Put(offsets::kClockHour, std::uint8_t{9});
        // A 5 ms interval and the spy's wait bring the next tick well inside the time limit rather
        // than after a full second.
        timer->setInterval(5);
        QSignalSpy ticks(timer, &QTimer::timeout);
        QVERIFY(ticks.wait(2000));
        auto* memo = common::FindChild<QPlainTextEdit>(&w, "Memo1");
        // QTRY_COMPARE keeps the event loop running until the memo holds the one registered line,
        // whose time field starts 9:0 from the hour written above.
        QTRY_COMPARE(memo->blockCount(), 1);
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("9:0,")));

        // Disconnect stops the timer and writes the memo's lines to FS98.log; the saved Latin-1
        // line must match the memo text.
        QTest::mouseClick(common::FindChild<QToolButton>(&w, "LChiudi"), Qt::LeftButton);
        QCOMPARE(StatusText(w), QStringLiteral("Closed"));
        QVERIFY(!timer->isActive());
        const common::Lines saved =
            common::LoadLines(common::PathToCore(folder.filePath(QStringLiteral("FS98.log"))));
        QCOMPARE(saved.size(), std::size_t{1});
        QCOMPARE(common::FromLatin1(saved[0]), memo->toPlainText());
        QVERIFY(dialogs.errors.empty());
    }

    void resumedLogFillsTheMemo() {
        const std::string path = common::PathToCore(folder.filePath(QStringLiteral("FS98.log")));
        // The second line holds a Latin-1 byte above 0x7F, and the memo must show it as the
        // matching character, so the log is read as Latin-1.
        common::SaveLines(path, {"one", "tw\xE9"});
        dialogs.yes = true;
        TFConnection w(link, store, dialogs, common::Locale{});
        auto* memo = common::FindChild<QPlainTextEdit>(&w, "Memo1");
        // Text already in the memo must be replaced, not appended to, when the resumed log loads.
        memo->setPlainText(QStringLiteral("earlier"));
        QTest::mouseClick(common::FindChild<QToolButton>(&w, "LConnetti"), Qt::LeftButton);
        QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntw") + QChar(0xE9));
    }

    void disconnectPressedWhileTheSimulatorStallsWaitsForThatExchangeOnly() {
        simulator::InProcessSimulator sim;
        ipc::IpcClientOptions options;
        options.serverNames = {sim.Name()};
        // Two tries of 150 ms with a 10 ms pause keep a stalled exchange short enough for the 10 s
        // wait below.
        options.tries = 2;
        options.tryTimeout = std::chrono::milliseconds(150);
        options.pause = std::chrono::milliseconds(10);
        const auto client = ipc::MakeLocalSocketIpcLink(options);
        WatchedLink watched(*client);
        TFConnection w(watched, store, dialogs, common::Locale{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(common::FindChild<QToolButton>(&w, "LConnetti"), Qt::LeftButton);
        QCOMPARE(StatusText(w), QStringLiteral("Okay"));
        // Well inside one stalled exchange, so the tick is due again when it ends,
        // as the real second is inside the real 21.
        common::FindChild<QTimer>(&w, "Timer1")->setInterval(20);

        sim.StopAnswering();
        // The hook queues the click as the stalled exchange starts, so the click can only be
        // handled once that exchange hands control back to the event loop.
        watched.atNextExchange = [&] {
            QueueClick(*common::FindChild<QToolButton>(&w, "LChiudi"));
            watched.journal.push_back("click");
        };
        // Closed can appear only after the stalled exchange gives up and the queued click runs;
        // the 10 s timeout leaves room for that.
        QTRY_COMPARE_WITH_TIMEOUT(StatusText(w), QStringLiteral("Closed"), 10000);
        QTest::qWait(100);  // ticks that were still to come would show now

        // The exchange that stalled, then Disconnect: no tick's exchange between.
        const auto click = std::find(watched.journal.begin(), watched.journal.end(), "click");
        // Joins the journal from the click onward. The expected text allows only the stalled
        // exchange and the close, so a tick that slipped in before Disconnect would add another
        // exchange. A missing click leaves the text empty and fails the check.
        QString sinceClick;
        for (auto it = click; it != watched.journal.end(); ++it)
            sinceClick += QString::fromStdString(*it) + ' ';
        QCOMPARE(sinceClick, QStringLiteral("click exchange close "));
        QVERIFY(!common::FindChild<QTimer>(&w, "Timer1")->isActive());
        // The log is still written even though the last exchange failed.
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("FS98.log"))));
        QVERIFY(dialogs.errors.empty());
    }

    void pressesUnderTheErrorBoxOfAFailedSaveStillRegister() {
        // The flight folder is missing, as after a typo or with the drive unplugged.
        const QString flights = folder.filePath(QStringLiteral("flights"));
        const std::string logPath = common::PathToCore(flights + QStringLiteral("/FS98.log"));
        store.Write("", "FlightDir", common::PathToCore(flights));
        // Captures Qt warnings so the test can read what the failed save logged.
        const common::LoggedWarnings log;
        RealErrorBoxDialogs boxes;
        TFConnection w(link, store, boxes, common::Locale{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(common::FindChild<QToolButton>(&w, "LConnetti"), Qt::LeftButton);
        // A 10 ms interval makes each press register almost at once.
        common::FindChild<QTimer>(&w, "Timer1")->setInterval(10);

        // A box that waited for OK inside a tick would hold this test in its
        // loop, with the ticks stopped; close it so that the test can say so.
        bool boxHeldTheTick = false;
        // At loop level 0 no nested loop is running, so it returns. Otherwise, as inside a modal
        // box's exec, it records that and rejects every open box, so the test can report the hang
        // instead of blocking.
        QTimer unstick;
        connect(&unstick, &QTimer::timeout, [&] {
            if (QThread::currentThread()->loopLevel() == 0) return;
            boxHeldTheTick = true;
            for (QMessageBox* box : common::OpenMessageBoxes()) box->reject();
        });
        unstick.start(1000);

        // Each press writes a new minute, so every registered line differs, and writes 0 to the
        // waypoint key slot, which the tick takes as a press, as the counts below show.
        const auto press = [&](int minute) {
            link.Put(offsets::kClockMinute, static_cast<std::uint8_t>(minute));
            link.Put(offsets::kWaypointKeySlot, std::uint32_t{0});
        };
        // Counts the connection's lines held in memory, which grow even when the file cannot be
        // written.
        const auto registered = [&] { return w.Connection().LogLines()->size(); };

        press(1);
        QTRY_COMPARE(registered(), std::size_t{1});
        // Checked right after the first registration: had the box waited inside the tick, the
        // unstick timer would have set the flag by now.
        QVERIFY2(!boxHeldTheTick, "the error box held the tick until it was closed");
        // The box appears only once the event loop runs after the tick, hence the retrying
        // compare.
        QTRY_COMPARE(common::OpenMessageBoxes().size(), 1);
        QMessageBox* box = common::OpenMessageBoxes().first();
        QCOMPARE(box->text(), common::FromLatin1("Cannot create file " + logPath));
        // The log has it too, where the system's reason goes with it.
        const QStringList logged = log.Holding(box->text());
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged[0].startsWith(box->text()));
        // The logged line ends with the system reason; it is ENOENT because the flights folder
        // does not exist.
        QVERIFY2(logged[0].endsWith(QStringLiteral("(generic %1)").arg(ENOENT)),
                 qPrintable(logged[0]));

        // Three more presses register while the first box is still open, and no second box
        // appears.
        for (int minute = 2; minute <= 4; ++minute) {
            press(minute);
            QTRY_COMPARE(registered(), std::size_t(minute));
        }
        QCOMPARE(common::OpenMessageBoxes(), QList<QMessageBox*>{box});

        // Once the folder exists, the next save writes the whole list, including the four lines
        // that the failed saves missed.
        QVERIFY(QDir().mkpath(flights));
        press(5);
        QTRY_COMPARE(registered(), std::size_t{5});
        QCOMPARE(common::LoadLines(logPath), *w.Connection().LogLines());

        // Writing 0 to the end key slot ends the flight from the simulator side; this stops the
        // timer as Disconnect does, and the error box stays open throughout.
        link.Put(offsets::kEndKeySlot, std::uint32_t{0});
        QTRY_COMPARE(StatusText(w), QStringLiteral("Closed"));
        QVERIFY(!common::FindChild<QTimer>(&w, "Timer1")->isActive());
        QCOMPARE(common::OpenMessageBoxes(), QList<QMessageBox*>{box});

        QStringList lines;
        for (const std::string& line : *w.Connection().LogLines())
            lines << common::FromLatin1(line);
        // The memo shows exactly the registered lines, all five distinct by their minutes, and the
        // waypoint counter matches them.
        QCOMPARE(MemoLines(w), lines);
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 5);
        QCOMPARE(w.Connection().WaypointCounter(), 5);

        // Closing the box through its OK button leaves no message box open after the test.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(common::OpenMessageBoxes().isEmpty());
    }

    // A FlightDir stored as something other than text is reported once through Dialogs during
    // construction, and the flight folder is left empty.
    void errorsGoToTheErrorBox() {
        store.PutNonText("", "FlightDir");
        TFConnection w(link, store, dialogs, common::Locale{});
        QCOMPARE(dialogs.errors, std::vector<std::string>{"Invalid data type for 'FlightDir'"});
        QCOMPARE(w.Connection().FlightDir(), std::string());
    }

  private:
    // One temporary folder shared by every slot of this test object.
    QTemporaryDir folder;
    common::MemorySettingsStore store;
    AnsweringDialogs dialogs;
    FakeIpcLink link;
};

}  // namespace recorder

QTEST_MAIN(recorder::TFConnectionTest)
#include "TFConnection_qtest.moc"
