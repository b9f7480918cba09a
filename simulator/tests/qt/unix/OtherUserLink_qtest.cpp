// The link's socket on a machine shared with another local user, who takes
// the names in the shared temporary folder first, listens there, or calls
// the pilot's stand-in. The pilot's programs run with no runtime folder of
// their own (su, sudo -u, cron).

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "common/tests/OtherUser.h"
#include "common/tests/qt/EnvironmentScope.h"
#include "fsuipc/core/IpcProtocol.h"
#include "fsuipc/qt/LocalSocketIpcLink.h"
#include "simulator/tests/qt/InProcessSimulator.h"

namespace simulator {

namespace {

using common::EnvironmentScope;
using common::testing::OtherUserProcess;

ipc::IpcClientOptions Quick(const std::string& name) {
    ipc::IpcClientOptions options;
    options.serverNames = {name};
    options.tries = 2;
    options.tryTimeout = std::chrono::milliseconds(300);
    options.pause = std::chrono::milliseconds(10);
    return options;
}

// A listening Unix socket at `path` that anyone may call; -1 when none.
int ListenAt(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path)) return -1;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), 0777) != 0 || ::listen(fd, 8) != 0)
        return -1;
    return fd;
}

// Answers every caller of `listener` as the stand-in would, from `state`.
void AnswerAsTheStandIn(int listener, SimulatorState& state) {
    for (int caller; (caller = ::accept(listener, nullptr, nullptr)) >= 0; ::close(caller)) {
        ipc::wire::FrameReader reader;
        std::vector<std::uint8_t> body;
        std::uint8_t bytes[4096];
        for (ssize_t n; (n = ::read(caller, bytes, sizeof bytes)) > 0;) {
            reader.Append(bytes, static_cast<std::size_t>(n));
            while (reader.Next(body) == ipc::wire::FrameReader::Result::Frame) {
                const auto answer = state.Serve(body);
                if (::write(caller, answer.data(), answer.size()) < 0) break;
            }
        }
    }
}

}  // namespace

class OtherUserLinkTest : public QObject {
    Q_OBJECT

    QTemporaryDir shared_;
    QTemporaryDir cache_;
    EnvironmentScope keep_{"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};

    QByteArray InShared(const QString& name) const {
        return QFile::encodeName(QDir(shared_.path()).filePath(name));
    }

  private slots:
    void initTestCase() {
        if (geteuid() != 0) QSKIP("acting as a second user needs root");
        // The shared temporary folder, open to all as the system's is.
        QVERIFY(shared_.isValid() && cache_.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared_.path()).constData(), 01777) == 0);
        qputenv("TMPDIR", QFile::encodeName(shared_.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_.path()));
    }

    // Another user listening under the stand-in's name in the shared folder,
    // and a runtime folder that is none of the pilot's: the stand-in still
    // serves, in the pilot's own folder, and the recorder finds it there.
    void aNameTakenInTheSharedFolderStopsNoStandIn() {
        const char* runtimes[] = {nullptr, "run", "other"};
        int count = 0;
        for (const char* runtime : runtimes) {
            const std::string name = "velmara-taken-" +
                                     std::to_string(QCoreApplication::applicationPid()) + "-" +
                                     std::to_string(++count);
            const QByteArray taken = InShared(QString::fromStdString(name));
            const QByteArray other = InShared(QStringLiteral("other-%1").arg(count));
            const OtherUserProcess squatter(
                [&] { return ::mkdir(other.constData(), 0700) == 0 && ListenAt(taken) >= 0; },
                [] { ::pause(); });
            QVERIFY(squatter.Started());
            runtime ? qputenv("XDG_RUNTIME_DIR", *runtime == 'o' ? other : QByteArray(runtime))
                    : qunsetenv("XDG_RUNTIME_DIR");

            try {
                InProcessSimulator sim(StandInOptions{name, {}, {}, false});
                auto link = ipc::MakeLocalSocketIpcLink(Quick(name));
                std::int32_t result = -1;
                QVERIFY2(link->OpenIpcLink(0, result), runtime);
                QCOMPARE(sim.ConnectionCount(), 1);
            } catch (const std::exception& e) {
                QFAIL(e.what());
            }
            QVERIFY(QDir(QString::fromLocal8Bit(other)).isEmpty());
        }
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // A server of another user, answering as the stand-in would, at the name
    // the recorder calls: the recorder does not talk to it, so nothing it
    // says can reach the pilot's log.
    void theRecorderRefusesAServerOfAnotherUser() {
        const QByteArray path = InShared("foreign-server");
        SimulatorState state;
        int listener = -1;
        const OtherUserProcess server([&] { return (listener = ListenAt(path)) >= 0; },
                                      [&] { AnswerAsTheStandIn(listener, state); });
        QVERIFY(server.Started());

        auto link = ipc::MakeLocalSocketIpcLink(Quick(path.toStdString()));
        std::int32_t result = -1;
        QVERIFY(!link->OpenIpcLink(0, result));
        QCOMPARE(result, 2);
    }

    // The pilot's stand-in called by another user: hung up on at once,
    // without a word.
    void theStandInRefusesAClientOfAnotherUser() {
        // Here the other user is the pilot, and the suite (root) the caller.
        const QByteArray path = InShared("pilots-stand-in");
        const OtherUserProcess standIn(
            [] { return true; },
            [&] { ::execl(SIMSERVER_PATH, SIMSERVER_PATH, "--name", path.constData(), nullptr); });
        QVERIFY(standIn.Started());
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo(QString::fromLocal8Bit(path)).exists() && clock.elapsed() < 5000)
            QTest::qWait(20);

        QLocalSocket caller;
        caller.connectToServer(QString::fromLocal8Bit(path));
        QVERIFY(caller.waitForConnected(2000));
        const QByteArray request = "any request at all";
        caller.write(request);
        caller.flush();
        QTRY_COMPARE_WITH_TIMEOUT(caller.state(), QLocalSocket::UnconnectedState, 3000);
        QCOMPARE(caller.readAll(), QByteArray());
    }
};

}  // namespace simulator

QTEST_MAIN(simulator::OtherUserLinkTest)
#include "OtherUserLink_qtest.moc"
