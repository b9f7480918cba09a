/*
 * Qt Test checks of the TFConnection window with a fake IPC link, in-memory settings and recording
 * dialogs. They cover the named controls and their initial state, a connect that fails and one
 * that succeeds, and an AutoReg tick that registers one line. They also cover Disconnect writing
 * FS98.log, a resumed log loading into the memo, and a bad setting reaching the error box. Child
 * finds a widget by object name, and init resets the store, dialogs and link before each slot.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "FakeIpcLink.h"
#include "Latin1.h"
#include "LineFile.h"
#include "UConnectMain.h"

namespace {

// Answers the resume question from a field and keeps the error boxes.
class AnsweringDialogs : public Dialogs {
  public:
    // Answer to every AskYesNo call; set it to true to accept the resume question.
    bool yes = false;
    std::vector<std::string> questions;
    std::vector<std::string> errors;

    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return yes;
    }
    std::optional<std::string> OpenFileName(FileDialogOptions&) override { return {}; }
    std::optional<std::string> SaveFileName(FileDialogOptions&) override { return {}; }
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&) override {
        return {};
    }
};

template <typename T>
T* Child(QWidget& window, const char* name) {
    auto* child = window.findChild<T*>(QLatin1String(name));
    // qFatal ends the whole process, so a renamed control stops every later test as well, not just
    // the current one.
    if (!child) qFatal("no widget %s", name);
    return child;
}

QString StatusText(QWidget& window) {
    return Child<QStatusBar>(window, "Status")->findChild<QLabel*>()->text();
}

}  // namespace

class TFConnectionTest : public QObject {
    Q_OBJECT

  private slots:
    // The folder is one member for all slots, so init only points FlightDir at it again while the
    // store, dialogs and link start fresh.
    void init() {
        QVERIFY(folder.isValid());
        store = MemorySettingsStore{};
        store.Write("", "FlightDir", PathToCore(folder.path()));
        dialogs = AnsweringDialogs{};
        link = FakeIpcLink{};
    }

    // Pins the window's size, control names, order and initial state; the timer stays idle until a
    // connect succeeds.
    void windowHasTheNamedControlsInPlace() {
        TFConnection w(link, store, dialogs, Locale{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Connection V1.0b"));
        QCOMPARE(w.size(), QSize(463, 270));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(Child<QToolBar>(w, "ControlBar1")->height(), 57);

        auto* connect = Child<QToolButton>(w, "LConnetti");
        auto* disconnect = Child<QToolButton>(w, "LChiudi");
        auto* autoReg = Child<QToolButton>(w, "VrAuto");
        QCOMPARE(connect->toolTip(), QStringLiteral("Connect to FSim"));
        QCOMPARE(disconnect->toolTip(), QStringLiteral("Disconnect FS"));
        QCOMPARE(connect->size(), QSize(100, 48));
        QVERIFY(connect->x() < disconnect->x() && disconnect->x() < autoReg->x());
        QCOMPARE(autoReg->text(), QStringLiteral("AutoReg"));
        QVERIFY(autoReg->isCheckable() && !autoReg->isChecked());

        QVERIFY(Child<QPlainTextEdit>(w, "Memo1")->isReadOnly());
        auto* timer = Child<QTimer>(w, "Timer1");
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!timer->isActive());
        QVERIFY(dialogs.errors.empty());
    }

    void flightWithTheWindowsControls() {
        TFConnection w(link, store, dialogs, Locale{});
        w.show();
        // A link that cannot open reports the failure in the status bar and never asks the resume
        // question.
        link.openFailure = ipc::kNoServer;
        QTest::mouseClick(Child<QToolButton>(w, "LConnetti"), Qt::LeftButton);
        QCOMPARE(StatusText(w), QStringLiteral("Cannot link to FSUIPC or WideClient"));
        QVERIFY(dialogs.questions.empty());

        link.openFailure = 0;
        // After a successful open, the question is asked once and, answered no, lets the timer
        // start.
        QTest::mouseClick(Child<QToolButton>(w, "LConnetti"), Qt::LeftButton);
        QCOMPARE(StatusText(w), QStringLiteral("Okay"));
        QCOMPARE(dialogs.questions, std::vector<std::string>{"Resume Broken Connection?"});
        auto* timer = Child<QTimer>(w, "Timer1");
        QVERIFY(timer->isActive());

        // The switch is read by the tick: the counter starts at 1, the value is 2.
        QTest::mouseClick(Child<QToolButton>(w, "VrAuto"), Qt::LeftButton);
        // These values sit in the fake link's memory until the next tick reads them.
        link.Put(offsets::kGps616C, std::uint32_t{2});
        link.Put(offsets::kClockHour, std::uint8_t{9});
        // A short interval lets the spy see a tick within its 2 s wait.
        timer->setInterval(5);
        QSignalSpy ticks(timer, &QTimer::timeout);
        QVERIFY(ticks.wait(2000));
        auto* memo = Child<QPlainTextEdit>(w, "Memo1");
        QTRY_COMPARE(memo->blockCount(), 1);
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("9:0,")));

        // Disconnect stops the timer and saves the memo's lines as Latin-1 to FS98.log.
        QTest::mouseClick(Child<QToolButton>(w, "LChiudi"), Qt::LeftButton);
        QCOMPARE(StatusText(w), QStringLiteral("Closed"));
        QVERIFY(!timer->isActive());
        const Lines saved = LoadLines(PathToCore(folder.filePath(QStringLiteral("FS98.log"))));
        QCOMPARE(saved.size(), std::size_t{1});
        QCOMPARE(FromLatin1(saved[0]), memo->toPlainText());
        QVERIFY(dialogs.errors.empty());
    }

    void resumedLogFillsTheMemo() {
        const std::string path = PathToCore(folder.filePath(QStringLiteral("FS98.log")));
        // The second line ends in a byte above 0x7F, and the memo must show the matching Latin-1
        // character.
        SaveLines(path, {"one", "tw\xE9"});
        dialogs.yes = true;
        TFConnection w(link, store, dialogs, Locale{});
        auto* memo = Child<QPlainTextEdit>(w, "Memo1");
        // Existing memo text must be replaced by the resumed lines, not kept in front of them.
        memo->setPlainText(QStringLiteral("earlier"));
        QTest::mouseClick(Child<QToolButton>(w, "LConnetti"), Qt::LeftButton);
        QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntw") + QChar(0xE9));
    }

    void errorsGoToTheErrorBox() {
        // A FlightDir stored as something other than text gives one error during construction and
        // leaves the flight folder empty.
        store.PutNonText("", "FlightDir");
        TFConnection w(link, store, dialogs, Locale{});
        QCOMPARE(dialogs.errors, std::vector<std::string>{"Invalid data type for 'FlightDir'"});
        QCOMPARE(w.Connection().FlightDir(), std::string());
    }

  private:
    // A single temporary folder lives as long as the test object.
    QTemporaryDir folder;
    MemorySettingsStore store;
    AnsweringDialogs dialogs;
    FakeIpcLink link;
};

QTEST_MAIN(TFConnectionTest)
#include "TFConnection_qtest.moc"
