#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/tests/UnwrittenFifo.h"
#include "common/tests/qt/EnvironmentScope.h"
#include "workbench/qt/OneInstance.h"

namespace workbench {

// A FIFO where the guard keeps its lock, in the pilot's own runtime folder:
// the workbench starts at once, as when no lock can be made, rather than
// waiting on it for a writer that never comes.
class OneInstanceFifoTest : public QObject {
    Q_OBJECT

  private slots:
    void aFifoAtTheLocksPlaceStopsNothing() {
        const common::EnvironmentScope keep{"XDG_RUNTIME_DIR"};
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString key =
            QStringLiteral("quorvexdesk-test-%1").arg(QCoreApplication::applicationPid());
        const common::UnwrittenFifo fifo(
            QFile::encodeName(runtime.filePath(key + ".lock")).toStdString());

        OneInstance first(key, 500);
        QVERIFY(first.Claim());
        QVERIFY2(!fifo.ReaderWaited(), "the guard waited on the FIFO");
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::OneInstanceFifoTest)
#include "OneInstanceFifo_qtest.moc"
