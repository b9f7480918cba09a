#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "common/qt/Application.h"
#include "common/tests/qt/OpenMessageBoxes.h"

namespace common {

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void errorBoxThatDoesNotWaitIsOneBoxAtATime() {
        Application::OpenErrorBox(QStringLiteral("Cannot create file /a/FS98.log"));
        QCOMPARE(OpenMessageBoxes().size(), 1);
        QMessageBox* box = OpenMessageBoxes().first();
        QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);

        // Further errors while it is up show in it, the latest last.
        Application::OpenErrorBox(QStringLiteral("Cannot create file /a/FS98.log"));
        Application::OpenErrorBox(QStringLiteral("Stream write error"));
        QCOMPARE(OpenMessageBoxes(), QList<QMessageBox*>{box});
        QCOMPARE(box->text(), QStringLiteral("Stream write error"));

        // Once the pilot has closed it, the next error has a box of its own.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(OpenMessageBoxes().isEmpty());
        Application::OpenErrorBox(QStringLiteral("Cannot create file /b/FS98.log"));
        QCOMPARE(OpenMessageBoxes().size(), 1);
        QCOMPARE(OpenMessageBoxes().first()->text(),
                 QStringLiteral("Cannot create file /b/FS98.log"));
        OpenMessageBoxes().first()->close();
    }
};

}  // namespace common

QTEST_MAIN(common::ApplicationTest)
#include "Application_qtest.moc"
