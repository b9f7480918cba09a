#include <QPlainTextEdit>
#include <QTest>

#include "common/qt/Latin1.h"
#include "common/tests/UnwrittenFifo.h"
#include "common/tests/qt/FindChild.h"
#include "common/tests/qt/ThrownMessage.h"
#include "workbench/qt/USelect.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

class USelectFifoTest : public QObject {
    Q_OBJECT

  private slots:
    // A FIFO chosen as the planner's export, or a link to one, is a file that
    // cannot be opened; the page does not wait for a writer and keeps what
    // both memos showed.
    void aFifoChosenAsTheExportCannotBeOpened() {
        TestWorkbench bench;
        TFSelect page{bench.context};
        const std::string fifoPath = bench.scratch.File("plan.txt");
        const std::string link = bench.scratch.File("link.txt");
        common::UnwrittenFifo fifo(fifoPath);
        std::filesystem::create_symlink(fifoPath, link);
        auto* shown = common::FindChild<QPlainTextEdit>(&page, "s");
        auto* working = common::FindChild<QPlainTextEdit>(&page, "Memo");
        shown->setPlainText("kept");
        working->setPlainText("kept too");
        for (const std::string& path : {fifoPath, link}) {
            QCOMPARE(common::ThrownMessage(
                         [&] { page.FileOpenAfterDialog(common::PathFromCore(path), true); }),
                     QString::fromStdString("Cannot open file " + path));
        }
        QVERIFY2(!fifo.ReaderWaited(), "the page waited for a writer");
        QCOMPARE(shown->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(working->toPlainText(), QStringLiteral("kept too"));
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::USelectFifoTest)
#include "USelectFifo_qtest.moc"
