#include <QAction>
#include <QTest>

#include "common/qt/Application.h"
#include "common/tests/qt/PasteEveryBox.h"
#include "workbench/qt/PageHost.h"
#include "workbench/qt/UFPilot.h"
#include "workbench/qt/UnitMain.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

class PasteTest : public QObject {
    Q_OBJECT

  private slots:
    // Ctrl+V with a clipboard that holds no text (cleared, left by a program
    // that has closed, a picture or markup only) changes no box and the desk
    // runs on, in every box of every page and of the pilot dialog; text goes in.
    void aPasteWithoutTextLeavesEveryBoxAsItWas() {
        TestWorkbench bench;
        TFMain main(bench.context);
        TFPilot pilot(bench.context, &main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QStringList editable;
        for (const char* action : {"Action1", "Action4", "Action5", "Action7", "Action3"}) {
            main.findChild<QAction*>(action)->trigger();
            QWidget* page = main.Host()->VisiblePage();
            editable << common::EditableBoxNames(page);
            common::PasteIntoEveryBox(page);
            if (QTest::currentTestFailed()) return;
        }
        pilot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pilot));
        editable << common::EditableBoxNames(&pilot);
        common::PasteIntoEveryBox(&pilot);
        if (QTest::currentTestFailed()) return;
        for (const char* name : {"LMDMemo1", "s", "FileOpen", "Fedit", "vrAlt", "EPilot", "FDir"})
            QVERIFY2(editable.contains(name), name);
    }
};

}  // namespace workbench

// The programs' own application object, which watches every paste.
int main(int argc, char** argv) {
    common::Application app(argc, argv);
    workbench::PasteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "Paste_qtest.moc"
