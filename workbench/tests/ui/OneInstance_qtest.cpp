/*
 * Tests TOneInstance. The first Claim on a key succeeds; a later Claim on the same key fails and
 * makes the first object emit activationRequested. UniqueKey gives each test its own key. The
 * window test connects that signal to TFMain::BringToFront.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "OneInstance.h"
#include "UnitMain.h"
#include "WorkbenchFixture.h"

namespace {

// Each test guards a name of its own, so parallel runs and a workbench that
// happens to be open do not meet.
QString UniqueKey() {
    // Persists across calls, so each call in one process gives a new suffix: -1, -2 and so on.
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
        TOneInstance first(key);
        QVERIFY(first.Claim());
        QSignalSpy called(&first, &TOneInstance::activationRequested);

        TOneInstance second(key, 500);
        QVERIFY(!second.Claim());
        QVERIFY(called.wait(5000));
        // Exactly one signal for one failed Claim.
        QCOMPARE(called.size(), 1);

        TOneInstance third(key, 500);
        QVERIFY(!third.Claim());
        // A third copy still reaches the first after the second one ended; QTRY_COMPARE polls
        // until the count reaches 2.
        QTRY_COMPARE(called.size(), 2);
    }

    void theNameIsFreeAgainOnceTheFirstHasEnded() {
        const QString key = UniqueKey();
        {
            TOneInstance first(key);
            QVERIFY(first.Claim());
        }
        TOneInstance next(key);
        QVERIFY(next.Claim());
        TOneInstance other(UniqueKey());
        // A different key is unaffected by the one already held.
        QVERIFY(other.Claim());
    }

    void theRunningWindowComesForwardRestored() {
        TestWorkbench bench;
        TFMain main(bench.context);
        const QString key = UniqueKey();
        TOneInstance first(key);
        QVERIFY(first.Claim());
        connect(&first, &TOneInstance::activationRequested, &main, &TFMain::BringToFront);
        main.showMinimized();
        QVERIFY(main.isMinimized());

        TOneInstance second(key, 500);
        QVERIFY(!second.Claim());
        // The signal from the second copy must undo the minimize.
        QTRY_VERIFY(!main.isMinimized());
        QVERIFY(main.isVisible());
    }
};

QTEST_MAIN(OneInstanceTest)
#include "OneInstance_qtest.moc"
