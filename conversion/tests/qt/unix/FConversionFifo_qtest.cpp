/*
 * Checks that a FIFO with no writer, named as the waypoint file, is refused with the usual open
 * error in two places: when it comes back from the browse dialog and when Convert reads it. In
 * both cases the memo is left untouched and no save dialog is opened.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "common/core/PilotSettings.h"
#include "common/qt/Latin1.h"
#include "common/tests/UnwrittenFifo.h"
#include "common/tests/qt/FindChild.h"
#include "conversion/qt/FConversion.h"
#include "conversion/tests/ConversionTestKit.h"

namespace conversion {

class FConversionFifoTest : public QObject {
    Q_OBJECT

  private slots:
    // A FIFO chosen as the waypoint file is shown nowhere and converted into
    // nothing: it cannot be opened, and the page does not wait for a writer.
    void aFifoChosenAsTheWaypointFileCannotBeOpened() {
        Workspace w;
        common::PilotSettings settings{"Ann", "VLM1", "7", w.scratch.Path(), w.scratch.Path()};
        TFConvert page{{settings, w.dialogs, w.files}};
        const std::string path = w.scratch.File("plan.wpt");
        common::UnwrittenFifo fifo(path);
        auto* memo = common::FindChild<QPlainTextEdit>(&page, "LMDMemo1");
        memo->setPlainText("kept");

        QString name = common::PathFromCore(path);
        bool accepted = true;
        // FeditAfterDialog is called directly with the FIFO's name, as if the pilot had picked it
        // in the open dialog.
        QCOMPARE(ErrorOf([&] { page.FeditAfterDialog(name, accepted); }),
                 "Cannot open file " + path);
        QCOMPARE(memo->toPlainText(), QStringLiteral("kept"));

        // Convert reads the named file afresh, so the same refusal must come from it too.
        common::FindChild<QLineEdit>(&page, "Fedit")->setText(name);
        QCOMPARE(ErrorOf([&] { page.LMDSpeedButton1Click(); }), "Cannot open file " + path);
        QCOMPARE(memo->toPlainText(), QStringLiteral("kept"));
        QVERIFY2(!fifo.ReaderWaited(), "the page waited for a writer");
        QVERIFY(w.dialogs.saveDialogs.empty());
    }
};

}  // namespace conversion

QTEST_MAIN(conversion::FConversionFifoTest)
#include "FConversionFifo_qtest.moc"
