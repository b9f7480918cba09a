// The link over a real local socket against a server that answers the
// opening properly and then misbehaves in one way per case.

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtTest>
#include <functional>
#include <memory>

#include "common/qt/OwnFolder.h"
#include "fsuipc/core/IpcProtocol.h"
#include "fsuipc/qt/LocalSocketIpcLink.h"
#include "simulator/core/SimulatorState.h"

namespace simulator {

namespace {

using Bytes = std::vector<std::uint8_t>;

// One scripted answer: the bytes to write back and whether to disconnect after them, so an answer
// cut short by a hang-up can be told apart from one that just stops with the connection still
// open.
struct Reply {
    Bytes bytes;
    bool hangUp = false;
};
// What the server does with a request body after the opening; `proper` is
// the answer the stand-in would give.
using Script = std::function<Reply(const Bytes& body, const Bytes& proper)>;

// A QLocalServer on a thread of its own. On each connection the first frame gets the
// SimulatorState answer unchanged, so the link opens normally, and every later frame is answered
// by the script.
class ScriptedServer {
  public:
    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        // The process id and a per-server counter give each row a new name, so no row reaches a
        // server left from another.
        name_ = QStringLiteral("velmara-scripted-%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(counter_++);
        // context_ lives on thread_ and is deleted once the thread finishes; the server is its
        // child, so the server and its sockets are made, served and destroyed on that thread.
        context_ = new QObject;
        context_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
        thread_.start();
        // Blocking, so the constructor returns only once the server is listening and the link
        // cannot try to connect too early.
        QMetaObject::invokeMethod(
            context_,
            [this] {
                auto* server = new QLocalServer(context_);
                // Where the link looks for a server of that name.
                const QString path = common::OwnServerName(name_);
                // Clears a leftover socket of the same path so listen does not fail.
                QLocalServer::removeServer(path);
                server->listen(path);
                QObject::connect(server, &QLocalServer::newConnection, context_, [this, server] {
                    while (QLocalSocket* socket = server->nextPendingConnection()) Serve(socket);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ScriptedServer() {
        // Ending the thread's loop lets the finished connection delete the context and the server
        // with it.
        thread_.quit();
        thread_.wait();
    }
    std::string Name() const { return name_.toStdString(); }

  private:
    void Serve(QLocalSocket* socket) {
        // The reader and the opened flag are kept per connection in shared_ptrs so the lambda
        // carries them across readyRead calls.
        auto reader = std::make_shared<ipc::wire::FrameReader>();
        auto opened = std::make_shared<bool>(false);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [=, this] {
            const QByteArray in = socket->readAll();
            reader->Append(reinterpret_cast<const std::uint8_t*>(in.constData()),
                           static_cast<std::size_t>(in.size()));
            Bytes body;
            // One readyRead may bring several frames or only part of one; the reader keeps partial
            // bytes, and each complete frame is answered in turn.
            while (reader->Next(body) == ipc::wire::FrameReader::Result::Frame) {
                // The proper answer is computed even when the script ignores it, so state_
                // advances on every frame.
                const Bytes proper = state_.Serve(body);
                Reply reply{proper};
                if (*opened) reply = script_(body, proper);
                *opened = true;
                socket->write(reinterpret_cast<const char*>(reply.bytes.data()),
                              static_cast<qint64>(reply.bytes.size()));
                socket->flush();
                if (reply.hangUp) socket->disconnectFromServer();
            }
        });
    }

    static inline int counter_ = 0;
    Script script_;
    SimulatorState state_;
    QString name_;
    QThread thread_;
    QObject* context_ = nullptr;
};

// The length word is written as given, not counted from the data, so rows can make it disagree. It
// counts sequence, status and data: 4 + 4 + 4 data bytes gives 12.
Bytes Frame(std::uint32_t length, std::uint32_t sequence, std::uint32_t status, Bytes data) {
    Bytes frame;
    ipc::wire::AppendU32(frame, length);
    ipc::wire::AppendU32(frame, sequence);
    ipc::wire::AppendU32(frame, status);
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

// Takes the first word of a request body as its sequence; rows echo it or shift it to match or
// miss the try.
std::uint32_t SequenceOf(const Bytes& body) {
    return ipc::wire::GetU32(body.data());
}

// Three tries of 60 ms with 10 ms pauses keep failing rows quick while the waits stay measurable.
ipc::IpcClientOptions Quick(const std::string& name) {
    ipc::IpcClientOptions options;
    options.serverNames = {name};
    options.tries = 3;
    options.tryTimeout = std::chrono::milliseconds(60);
    options.pause = std::chrono::milliseconds(10);
    return options;
}

}  // namespace

}  // namespace simulator

// Lets the QTest columns hold a Script.
Q_DECLARE_METATYPE(simulator::Script)

namespace simulator {

class LocalSocketLinkTest : public QObject {
    Q_OBJECT

  private slots:
    void aBadAnswerWritesNothing_data();
    void aBadAnswerWritesNothing();
    void anUnknownNameIsNoServer();
};

// Each row gives the server's behaviour, the result code ProcessIpcQueue must leave (0 only for
// success) and the least time the call must take.
void LocalSocketLinkTest::aBadAnswerWritesNothing_data() {
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("minimumMs");  // time the tries must take

    // The exchange reads 4 bytes, so a proper answer has length 12.
    QTest::newRow("proper") << Script([](const Bytes&, const Bytes& proper) {
        return Reply{proper};
    }) << 0 << 0;
    QTest::newRow("short") << Script([](const Bytes& body, const Bytes&) {
        // Length 11 with 3 data bytes is a whole frame, one byte short of the 12 the read needs,
        // so it fails at once.
        return Reply{Frame(11, SequenceOf(body), 0, {1, 2, 3})};
    }) << 13 << 0;
    QTest::newRow("long") << Script([](const Bytes& body, const Bytes&) {
        return Reply{Frame(13, SequenceOf(body), 0, {1, 2, 3, 4, 5})};
    }) << 13 << 0;
    QTest::newRow("bytes after the answer") << Script([](const Bytes&, const Bytes& proper) {
        Bytes bytes = proper;
        bytes.insert(bytes.end(), {9, 9, 9});
        return Reply{bytes};
    }) << 13 << 0;
    QTest::newRow("garbage") << Script([](const Bytes&, const Bytes&) {
        const std::string text = "HTTP/1.0 400 Bad Request\r\n\r\n";
        return Reply{Bytes(text.begin(), text.end())};
    }) << 13 << 0;
    QTest::newRow("length past the exchange area") << Script([](const Bytes& body, const Bytes&) {
        // A length far beyond the area must be refused from the head alone rather than waited for,
        // hence no minimum time.
        return Reply{Frame(0xFFFFFFF0, SequenceOf(body), 0, {1, 2, 3, 4})};
    }) << 13 << 0;
    QTest::newRow("length too small for an answer") << Script([](const Bytes& body, const Bytes&) {
        // Length 4 cannot hold both sequence and status.
        return Reply{Frame(4, SequenceOf(body), 0, {})};
    }) << 13 << 0;
    QTest::newRow("answer to a later try") << Script([](const Bytes& body, const Bytes&) {
        return Reply{Frame(12, SequenceOf(body) + 5, 0, {1, 2, 3, 4})};
    }) << 13 << 0;
    QTest::newRow("refusal") << Script([](const Bytes& body, const Bytes&) {
        return Reply{Frame(8, SequenceOf(body), 13, {})};
    }) << 13 << 0;
    QTest::newRow("cut off") << Script([](const Bytes& body, const Bytes&) {
        // The head promises 12 but only 10 bytes follow and the connection stays open, so the link
        // waits out a 60 ms try before failing.
        return Reply{Frame(12, SequenceOf(body), 0, {1, 2})};
    }) << 13 << 60;
    // An answer that stops because the connection ends was not delivered: it
    // is tried again, as a server that hangs up at once is.
    QTest::newRow("cut off in the head by a hang-up")
        << Script([](const Bytes& body, const Bytes&) {
               Bytes head = Frame(12, SequenceOf(body), 0, {1, 2, 3, 4});
               // Keeps the length word and half the sequence.
               head.resize(6);
               return Reply{head, true};
           })
        << 12 << 30;
    QTest::newRow("cut off in the data by a hang-up")
        << Script([](const Bytes& body, const Bytes&) {
               return Reply{Frame(12, SequenceOf(body), 0, {1, 2}), true};
           })
        << 12 << 30;
    QTest::newRow("an earlier answer cut off by a hang-up")
        << Script([](const Bytes& body, const Bytes&) {
               // The sequence belongs to an earlier try; cut short by the hang-up, it is retried
               // like the other hang-ups, taking three 10 ms pauses (30 ms).
               return Reply{Frame(12, SequenceOf(body) - 1, 0, {1, 2}), true};
           })
        << 12 << 30;
    // Three tries of 60 ms, each followed by 10 ms.
    QTest::newRow("silent") << Script([](const Bytes&, const Bytes&) { return Reply{}; }) << 11
                            << 210;
    QTest::newRow("hangs up") << Script([](const Bytes&, const Bytes&) {
        // Hangs up without a byte.
        return Reply{{}, true};
    }) << 12 << 30;
}

void LocalSocketLinkTest::aBadAnswerWritesNothing() {
    QFETCH(Script, script);
    QFETCH(int, code);
    QFETCH(int, minimumMs);

    ScriptedServer server(script);
    auto link = ipc::MakeLocalSocketIpcLink(Quick(server.Name()));
    std::int32_t result = -1;
    // Every row's server answers the opening properly, so opening must succeed.
    QVERIFY(link->OpenIpcLink(0, result));

    // 0xAA all round; the read may only ever fill the middle four bytes.
    std::uint8_t area[24];
    std::memset(area, 0xAA, sizeof area);
    // The target is bytes 10 to 13 of the area, leaving 10 guard bytes before and after.
    QVERIFY(link->QueueIpcRead(0x3304, 4, area + 10, result));
    QElapsedTimer clock;
    clock.start();
    // The call must report success exactly when the expected code is 0.
    QCOMPARE(link->ProcessIpcQueue(result), code == 0);
    QCOMPARE(result, code);
    QVERIFY2(clock.elapsed() >= minimumMs, qPrintable(QString::number(clock.elapsed())));
    // A second and a half above the minimum catches a link that waits far past its tries.
    QVERIFY(clock.elapsed() < minimumMs + 1500);
    for (std::size_t i = 0; i < sizeof area; ++i) {
        // On failure every byte must keep 0xAA; on success only the four target bytes may change.
        const bool filled = code == 0 && i >= 10 && i < 14;
        if (!filled) QCOMPARE(area[i], std::uint8_t{0xAA});
    }
    if (code == 0) QCOMPARE(ipc::wire::GetU32(area + 10), SimulatorVersions{}.interfaceVersion);
}

// With no server under that name, opening fails and leaves 2 in result.
void LocalSocketLinkTest::anUnknownNameIsNoServer() {
    auto link = ipc::MakeLocalSocketIpcLink(Quick("velmara-nobody-serves-this"));
    std::int32_t result = -1;
    QVERIFY(!link->OpenIpcLink(0, result));
    QCOMPARE(result, 2);
}

}  // namespace simulator

QTEST_MAIN(simulator::LocalSocketLinkTest)
#include "LocalSocketLink_qtest.moc"
