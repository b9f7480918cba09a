#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "common/qt/Application.h"
#include "common/qt/QtDialogs.h"
#include "common/tests/qt/OpenMessageBoxes.h"

namespace common {

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    void errorBoxThatDoesNotWaitIsOneBoxAtATime() {
        Application::ShowErrorBoxWithoutWaiting(QStringLiteral("Cannot create file /a/FS98.log"));
        QCOMPARE(OpenMessageBoxes().size(), 1);
        QMessageBox* box = OpenMessageBoxes().first();
        QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);

        // Further errors while it is up show in it, the latest last.
        Application::ShowErrorBoxWithoutWaiting(QStringLiteral("Cannot create file /a/FS98.log"));
        Application::ShowErrorBoxWithoutWaiting(QStringLiteral("Stream write error"));
        QCOMPARE(OpenMessageBoxes(), QList<QMessageBox*>{box});
        QCOMPARE(box->text(), QStringLiteral("Stream write error"));

        // Once the pilot has closed it, the next error has a box of its own.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(OpenMessageBoxes().isEmpty());
        Application::ShowErrorBoxWithoutWaiting(QStringLiteral("Cannot create file /b/FS98.log"));
        QCOMPARE(OpenMessageBoxes().size(), 1);
        QCOMPARE(OpenMessageBoxes().first()->text(),
                 QStringLiteral("Cannot create file /b/FS98.log"));
        OpenMessageBoxes().first()->close();
    }

    // A path in an error's text comes in the file system's encoding, a text of
    // the pilot's files in 8 bits: every box shows both as they were meant.
    void everyBoxShowsAnErrorTextAlike() {
        const struct {
            std::string what;
            QString shown;
        } cases[] = {
            {"Cannot create file /home/p/Fl\xC3\xBCge/FS98.log",
             QStringLiteral("Cannot create file /home/p/Fl\u00FCge/FS98.log")},
            {"'12\xB0' is not a valid integer value",
             QStringLiteral("'12\u00B0' is not a valid integer value")},
        };
        QStringList seen;
        Application::SetErrorSink([&](const QString& text) { seen << text; });
        for (const auto& c : cases) {
            seen.clear();
            QtDialogs().ShowError(c.what);
            Application::ShowErrorBoxWithoutWaiting(Application::ErrorText(c.what));
            QCOMPARE(seen, QStringList({c.shown, c.shown}));
        }
        Application::SetErrorSink(nullptr);
    }
};

}  // namespace common

QTEST_MAIN(common::ApplicationTest)
#include "Application_qtest.moc"
