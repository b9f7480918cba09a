/*
 * Checks that OneInstance lets a single copy run per key. The first Claim on a key succeeds; each
 * later Claim fails and makes the first emit activationRequested. The key is freed once the first
 * object is destroyed, and the signal can bring a minimised TFMain forward.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "workbench/qt/OneInstance.h"
#include "workbench/qt/UnitMain.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

namespace {

// Each test guards a name of its own, so parallel runs and a workbench that
// happens to be open do not meet.
QString UniqueKey() {
    // The process id plus a counter that rises on each call gives a new key for every call.
    static int count = 0;
    return QStringLiteral("quorvexdesk-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++count);
}

}  // namespace

class OneInstanceTest : public QObject {
    Q_OBJECT

  private slots:
    void aSecondCopyCallsTheFirstForwardAndEnds() {
        const QString key = UniqueKey();
        OneInstance first(key);
        QVERIFY(first.Claim());
        QSignalSpy called(&first, &OneInstance::activationRequested);

        OneInstance second(key, 500);
        QVERIFY(!second.Claim());
        // Waits up to 5000 ms for the failed Claim's request to reach the first copy.
        QVERIFY(called.wait(5000));
        QCOMPARE(called.size(), 1);

        OneInstance third(key, 500);
        QVERIFY(!third.Claim());
        // The third request arrives asynchronously, so the count is retried until it reaches two.
        QTRY_COMPARE(called.size(), 2);
    }

    void theNameIsFreeAgainOnceTheFirstHasEnded() {
        const QString key = UniqueKey();
        {
            OneInstance first(key);
            QVERIFY(first.Claim());
        }
        OneInstance next(key);
        QVERIFY(next.Claim());
        OneInstance other(UniqueKey());
        QVERIFY(other.Claim());
    }

    void theRunningWindowComesForwardRestored() {
        TestWorkbench bench;
        TFMain main(bench.context);
        const QString key = UniqueKey();
        OneInstance first(key);
        QVERIFY(first.Claim());
        connect(&first, &OneInstance::activationRequested, &main, &TFMain::BringToFront);
        main.showMinimized();
        QVERIFY(main.isMinimized());

        OneInstance second(key, 500);
        QVERIFY(!second.Claim());
        // The restore arrives through the signal, so the check is retried until the window is no
        // longer minimised.
        QTRY_VERIFY(!main.isMinimized());
        QVERIFY(main.isVisible());
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::OneInstanceTest)
#include "OneInstance_qtest.moc"
