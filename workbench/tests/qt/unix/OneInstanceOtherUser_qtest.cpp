#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/tests/OtherUser.h"
#include "common/tests/qt/EnvironmentScope.h"
#include "workbench/qt/OneInstance.h"

namespace workbench {

namespace {

using common::EnvironmentScope;
using common::testing::OtherUserProcess;

// What a lock file of a copy that runs holds: the workbench takes it for
// one, as the process it names is alive and of the same name.
QByteArray LiveLockFile() {
    QTemporaryDir dir;
    QLockFile lock(dir.filePath("probe.lock"));
    if (!lock.tryLock(0)) return {};
    QFile file(dir.filePath("probe.lock"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `bytes` as a new file `path`, open to all; for the other user's side.
bool PlantFile(const QByteArray& path, const QByteArray& bytes) {
    FILE* file = std::fopen(path.constData(), "wx");
    return file && std::fwrite(bytes.constData(), 1, bytes.size(), file) == size_t(bytes.size()) &&
           std::fclose(file) == 0 && ::chmod(path.constData(), 0666) == 0;
}

}  // namespace

// Another local user who takes the guard's names first, with no runtime
// folder of the pilot's (su, sudo -u, cron), stops nothing: the workbench
// still starts, and a second copy of the pilot's still calls the first.
class OneInstanceOtherUserTest : public QObject {
    Q_OBJECT

  private slots:
    void namesTakenByAnotherUserStopNothing_data() {
        QTest::addColumn<QByteArray>("runtime");  // in the shared folder; "": not set
        QTest::newRow("no runtime folder") << QByteArray();
        QTest::newRow("a relative runtime folder") << QByteArray("run");
        QTest::newRow("another user's runtime folder") << QByteArray("/run");
    }

    void namesTakenByAnotherUserStopNothing() {
        if (geteuid() != 0) QSKIP("acting as a second user needs root");
        QFETCH(QByteArray, runtime);
        const EnvironmentScope keep{"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
        const QByteArray lockBytes = LiveLockFile();
        QVERIFY(!lockBytes.isEmpty());
        // The shared temporary folder, open to all as the system's is; the
        // relative runtime folder is taken from it.
        QTemporaryDir shared, cache;
        ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
        qputenv("TMPDIR", QFile::encodeName(shared.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        runtime.isEmpty()
            ? qunsetenv("XDG_RUNTIME_DIR")
            : qputenv("XDG_RUNTIME_DIR", runtime.startsWith('/')
                                             ? QFile::encodeName(shared.path()) + runtime
                                             : runtime);
        const QString key =
            QStringLiteral("quorvexdesk-test-%1").arg(QCoreApplication::applicationPid());

        // Every name in the shared folder the guard has used or might use.
        const QDir at(shared.path());
        const QByteArray runtimeOfOurs = QFile::encodeName(
            at.filePath(QStringLiteral("runtime-") + ::getpwuid(::geteuid())->pw_name));
        const QByteArray runFolder = QFile::encodeName(at.filePath("run"));
        const QByteArray lockName = QFile::encodeName(at.filePath(key + ".lock"));
        const QByteArray lockInRun = runFolder + "/" + QFile::encodeName(key) + ".lock";
        const OtherUserProcess squatter([&] {
            return ::mkdir(runtimeOfOurs.constData(), 0700) == 0 &&
                   ::mkdir(runFolder.constData(), 0700) == 0 && PlantFile(lockName, lockBytes) &&
                   PlantFile(lockInRun, lockBytes);
        });
        QVERIFY(squatter.Started());

        const QString startFolder = QDir::currentPath();
        QDir::setCurrent(shared.path());
        OneInstance first(key);
        const bool claimed = first.Claim();
        QDir::setCurrent(startFolder);
        QVERIFY(claimed);
        QSignalSpy called(&first, &OneInstance::activationRequested);
        OneInstance second(key, 500);
        QVERIFY(!second.Claim());
        QVERIFY(called.wait(5000));
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::OneInstanceOtherUserTest)
#include "OneInstanceOtherUser_qtest.moc"
