#include <QAction>
#include <QApplication>
#include <QProxyStyle>
#include <QTest>
#include <utility>

#include "workbench/qt/PageHost.h"
#include "workbench/qt/UFPilot.h"
#include "workbench/qt/UnitMain.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

namespace {

// Notes every standard icon asked of the style: with no icon theme
// installed each such question costs hundreds of file checks.
class NotingStyle : public QProxyStyle {
  public:
    QList<StandardPixmap> asked;
    QIcon standardIcon(StandardPixmap glyph, const QStyleOption* option,
                       const QWidget* widget) const override {
        const_cast<NotingStyle*>(this)->asked << glyph;
        return QProxyStyle::standardIcon(glyph, option, widget);
    }
};

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    // The desk starts on the Overview page: the glyphs of the pages and of
    // the pilot dialog, not yet shown, are not looked up then, and each is
    // looked up once however often its pages are shown.
    void glyphsAreLookedUpOnceWhenFirstShown() {
        auto* style = new NotingStyle;
        QApplication::setStyle(style);
        TestWorkbench bench;
        TFMain main(bench.context);
        TFPilot pilot(bench.context, &main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCoreApplication::processEvents();
        // Qt's own tool bar asks for its extension button as it is made.
        const QList<QStyle::StandardPixmap> atStart = std::exchange(style->asked, {});

        for (int round = 0; round < 2; ++round)
            for (const char* action : {"Action4", "Action5", "Action7", "Action1"}) {
                main.findChild<QAction*>(action)->trigger();
                main.Host()->VisiblePage()->grab();
                pilot.grab();
            }
        QVERIFY(!style->asked.isEmpty());
        for (const QStyle::StandardPixmap glyph : style->asked) {
            const QByteArray name = QByteArray::number(glyph);
            QVERIFY2(!atStart.contains(glyph), name.constData());
            QVERIFY2(style->asked.count(glyph) == 1, name.constData());
        }
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::StartUpTest)
#include "StartUp_qtest.moc"
