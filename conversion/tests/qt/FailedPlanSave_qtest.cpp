/*
 * Makes the page fail to write its temporary FS2000 plan in two ways, a temp folder that does not
 * exist and a file size limit of one byte, and checks what each failure reaches. The error sink
 * stands in for the application's error box and collects the text shown, and LoggedWarnings
 * collects the log. Each case must show exactly its expected words. It must also log exactly one
 * line that starts with those words and holds the system's message for the expected errno.
 */
#include <QAbstractButton>
#include <QTest>
#include <cerrno>
#include <memory>
#include <system_error>

#include "common/core/PilotSettings.h"
#include "common/qt/Application.h"
#include "common/tests/FileSizeLimit.h"
#include "common/tests/qt/FindChild.h"
#include "common/tests/qt/LoggedWarnings.h"
#include "conversion/qt/FConversion.h"
#include "conversion/tests/ConversionTestKit.h"

namespace conversion {

// A plan the system will not let the page write: the pilot reads the words he
// knows in the box, and the program's log keeps why the system refused.
class FailedPlanSaveTest : public QObject {
    Q_OBJECT

  private slots:
    void theBoxKeepsThePilotsWordsAndTheLogTheSystemsReason() {
        common::ScratchFolder root;
        const std::string missing = root.File("gone") + common::kPathSeparator;
        const std::string temp = root.Path() + common::kPathSeparator;
        const struct {
            const char* why;
            std::string tempFolder;
            std::uint64_t room;  // what the file may grow to; 0 for no limit
            QString shown;
            int reason;
        } cases[] = {
            {"no folder to write in", missing, 0,
             QString::fromStdString("Cannot create file " + missing + "FS98.pln"), ENOENT},
            {"a full disk", temp, 1, QStringLiteral("Stream write error"), EFBIG},
        };
        for (const auto& c : cases) {
            QStringList shown;
            common::Application::SetErrorSink([&](const QString& text) { shown << text; });
            const common::LoggedWarnings log;

            common::PilotSettings settings{"Ann", "VLM1", "7", root.Path(), root.Path()};
            FakeDialogs dialogs;
            FakeFileServices files{c.tempFolder};
            TFConvert page{{settings, dialogs, files}};
            page.show();
            dialogs.openAnswers.push_back(FixturePath("rome_naples.wpt"));
            QTest::mouseClick(common::FindChild<QAbstractButton>(&page, "FeditButton"),
                              Qt::LeftButton);
            {
                // The limit lives only inside this block, so only the Convert click's writes run
                // under it, and it is lifted before the checks and the next case.
                std::unique_ptr<common::FileSizeLimit> full;
                if (c.room) {
                    full = std::make_unique<common::FileSizeLimit>(c.room);
                    if (!full->Applied()) {
                        // QSKIP returns from the slot, so the sink, which refers to the local list
                        // shown, is cleared first.
                        common::Application::SetErrorSink(nullptr);
                        QSKIP("no file size limit to be had");
                    }
                }
                QTest::mouseClick(common::FindChild<QAbstractButton>(&page, "LMDSpeedButton1"),
                                  Qt::LeftButton);
            }
            const QStringList logged = log.Holding(c.shown);
            // Cleared before the checks, because a failing QVERIFY2 returns at once and would
            // leave the sink pointing at a list about to be destroyed.
            common::Application::SetErrorSink(nullptr);

            // Builds the system's message text for the expected errno.
            const QString reason = QString::fromStdString(
                std::error_code(c.reason, std::generic_category()).message());
            QVERIFY2(shown == QStringList{c.shown}, c.why);
            QVERIFY2(logged.size() == 1, c.why);
            QVERIFY2(logged[0].startsWith(c.shown), qPrintable(logged[0]));
            QVERIFY2(logged[0].contains(reason), qPrintable(logged[0]));
        }
    }
};

}  // namespace conversion

// The one object that catches what a handler throws, as in the programs.
int main(int argc, char** argv) {
    common::Application app(argc, argv);
    conversion::FailedPlanSaveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FailedPlanSave_qtest.moc"
