// The simserver program as a person or a script runs it: MSG lines on
// standard output, keys on standard input, scenario errors at start.

#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "common/qt/OwnFolder.h"
#include "fsuipc/qt/LocalSocketIpcLink.h"

namespace simulator {

namespace {

// Client options for a server that starts slowly or fails: at most three tries of up to 500 ms
// each, with 10 ms pauses, so a failing open gives up after about one and a half seconds.
ipc::IpcClientOptions Quick(const QString& name) {
    ipc::IpcClientOptions options;
    options.serverNames = {name.toStdString()};
    options.tries = 3;
    options.tryTimeout = std::chrono::milliseconds(500);
    options.pause = std::chrono::milliseconds(10);
    return options;
}

// Fills a zeroed 128-byte area with the text, which must fit in it, and sends it with the value 5
// at 0x32FA in a single exchange. The running program answers that by printing an MSG line. A
// failed QVERIFY here leaves only this helper; the failure is still recorded for the test.
void ShowMessage(ipc::IpcLink& link, const std::string& text) {
    char area[128] = {};
    std::memcpy(area, text.data(), text.size());
    const std::uint16_t show = 5;
    std::int32_t result = -1;
    QVERIFY(link.QueueIpcWrite(0x3380, 128, area, result));
    QVERIFY(link.QueueIpcWrite(0x32FA, 2, &show, result));
    QVERIFY(link.ProcessIpcQueue(result));
}

// Reads four bytes in their own exchange. Both results are ignored, so a read that fails gives 0,
// the starting value.
std::uint32_t ReadU32(ipc::IpcLink& link, std::uint32_t offset) {
    std::uint32_t value = 0;
    std::int32_t result = -1;
    link.QueueIpcRead(offset, 4, &value, result);
    link.ProcessIpcQueue(result);
    return value;
}

}  // namespace

// Each slot starts the real program at SIMSERVER_PATH under a fresh name. init chooses that name,
// and cleanup stops whatever is still running.
class SimServerProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void printsEachMessageAtOnceAndTakesKeys();
    void servesOnWhenStandardInputIsClosed();
    void aBadScenarioLineStopsItAtStart();
    void answersAsItIsTold_data();
    void answersAsItIsTold();
    void aWrongOptionShowsTheUsage();

  private:
    QString WriteScenario(const QByteArray& text);
    bool Start(const QStringList& arguments);

    // One folder for the whole run; the scenario files inside it are named after name_, so no test
    // sees another test's file.
    QTemporaryDir dir_;
    // One process object is reused by every slot, so cleanup must stop it before the next start.
    QProcess process_;
    QString name_;
};

void SimServerProgramTest::init() {
    // The counter keeps names apart within one run, and the pid keeps separate runs apart, e.g.
    // "velmara-simserver-4242-0", then "...-4242-1".
    static int counter = 0;
    name_ = QStringLiteral("velmara-simserver-%1-%2")
                .arg(QCoreApplication::applicationPid())
                .arg(counter++);
}

// Runs after every slot, including a failed one, so no server outlives its test.
void SimServerProgramTest::cleanup() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
    // A killed server leaves its socket file behind.
    QLocalServer::removeServer(common::OwnServerName(name_));
}

// The QFile closes when it leaves scope, so the text is on disk before the program is started.
QString SimServerProgramTest::WriteScenario(const QByteArray& text) {
    const QString path = dir_.filePath(name_ + ".txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

// waitForStarted only proves that the program launched. The link is usable only once "serving"
// appears, and Start gives up after 5 s or as soon as the program exits.
bool SimServerProgramTest::Start(const QStringList& arguments) {
    process_.start(SIMSERVER_PATH, arguments);
    if (!process_.waitForStarted()) return false;
    // It says on standard error when it serves.
    QElapsedTimer clock;
    clock.start();
    // Reading standard error here also consumes it, so later reads see only what comes after.
    while (!process_.readAllStandardError().contains("serving")) {
        if (clock.elapsed() > 5000 || process_.state() == QProcess::NotRunning) return false;
        process_.waitForReadyRead(100);
    }
    return true;
}

void SimServerProgramTest::printsEachMessageAtOnceAndTakesKeys() {
    const QString scenario = WriteScenario("# test\n0 set GpsValue616C=7 GpsIdent6081=LIRF\n");
    QVERIFY(Start({"--name", name_, "--scenario", scenario}));
    auto link = ipc::MakeLocalSocketIpcLink(Quick(name_));
    std::int32_t result = -1;
    QVERIFY(link->OpenIpcLink(0, result));
    // Getting 7 shows that the time-0 step ran before the first client read.
    QCOMPARE(ReadU32(*link, 0x616C), 7u);

    ShowMessage(*link, "Welcome on board\r\nsecond line");
    // Makes canReadLine and readLine look at standard output.
    process_.setReadChannel(QProcess::StandardOutput);
    QVERIFY(process_.canReadLine() || process_.waitForReadyRead(5000));
    QCOMPARE(process_.readLine(), QByteArray("MSG Welcome on board??second line\n"));

    // The value written to 0x3210 is changed by the server once "w" is typed. The loop polls until
    // the read differs, for up to 5 s.
    const std::uint32_t armed = 0x103BD;
    QVERIFY(link->QueueIpcWrite(0x3210, 4, &armed, result));
    QVERIFY(link->ProcessIpcQueue(result));
    process_.write("w\n");
    QTRY_VERIFY_WITH_TIMEOUT(ReadU32(*link, 0x3210) != armed, 5000);

    ShowMessage(*link, "REGISTERED WAYPOINT #1");
    // The message is sent before "q", so its line must be written before the program exits with
    // code 0. Only that line remains, because readLine already took the first one.
    process_.write("q\n");
    QVERIFY(process_.waitForFinished(5000));
    QCOMPARE(process_.exitCode(), 0);
    QCOMPARE(process_.readAllStandardOutput(), QByteArray("MSG REGISTERED WAYPOINT #1\n"));
}

void SimServerProgramTest::servesOnWhenStandardInputIsClosed() {
    QVERIFY(Start({"--name", name_}));
    // Closing the write channel ends standard input; the program must still be running 50 ms later
    // and still print messages.
    process_.closeWriteChannel();
    QVERIFY(!process_.waitForFinished(50));
    auto link = ipc::MakeLocalSocketIpcLink(Quick(name_));
    std::int32_t result = -1;
    QVERIFY(link->OpenIpcLink(0, result));
    ShowMessage(*link, "still here");
    QVERIFY(process_.waitForReadyRead(5000));
    QCOMPARE(process_.readAllStandardOutput(), QByteArray("MSG still here\n"));
}

void SimServerProgramTest::aBadScenarioLineStopsItAtStart() {
    const QString scenario = WriteScenario("0 set ClockHour=14\n\n5 set Wind=270\n");
    process_.start(SIMSERVER_PATH, {"--name", name_, "--scenario", scenario});
    QVERIFY(process_.waitForFinished(5000));
    QCOMPARE(process_.exitCode(), 2);
    QVERIFY(process_.readAllStandardOutput().isEmpty());
    const QString error = QString::fromLocal8Bit(process_.readAllStandardError());
    QVERIFY2(error.contains(scenario + ": line 3: 'Wind' is not a sampled value"),
             qPrintable(error));
}

// Each row pairs a switch with the result code that opening a link must give.
void SimServerProgramTest::answersAsItIsTold_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("code");
    QTest::newRow("never") << "--no-answer" << int{ipc::kTimedOut};
    QTest::newRow("refusing") << "--answer-zero" << int{ipc::kBadData};
}

// Start still succeeds here, since "serving" is printed before any client calls. Only the open
// fails, with the row's code.
void SimServerProgramTest::answersAsItIsTold() {
    QFETCH(QString, option);
    QFETCH(int, code);
    QVERIFY(Start({"--name", name_, option}));
    auto link = ipc::MakeLocalSocketIpcLink(Quick(name_));
    std::int32_t result = -1;
    QVERIFY(!link->OpenIpcLink(0, result));
    QCOMPARE(result, code);
}

// An unknown option stops the program with code 2, naming the option and the usage on standard
// error.
void SimServerProgramTest::aWrongOptionShowsTheUsage() {
    process_.start(SIMSERVER_PATH, {"--name", name_, "--port", "80"});
    QVERIFY(process_.waitForFinished(5000));
    QCOMPARE(process_.exitCode(), 2);
    QVERIFY(process_.readAllStandardOutput().isEmpty());
    const QByteArray error = process_.readAllStandardError();
    QVERIFY2(error.contains("unknown option \"--port\"") && error.contains("Usage: simserver"),
             error.constData());
}

}  // namespace simulator

QTEST_MAIN(simulator::SimServerProgramTest)
#include "SimServerProgram_qtest.moc"
