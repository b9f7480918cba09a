#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <vector>

#include "common/core/LineFile.h"
#include "common/tests/ScratchFolder.h"
#include "common/tests/qt/EnvironmentScope.h"
#include "workbench/qt/DesktopMailClient.h"
#include "workbench/qt/UFview.h"
#include "workbench/tests/qt/WorkbenchFixture.h"

namespace workbench {

using common::EnvironmentScope;

namespace {

// Report-like lines, mostly blanks and marks that the mailto: address writes
// as three bytes each, about `size` bytes in all.
std::string ReportOf(std::size_t size) {
    std::string report;
    while (report.size() < size) report += "| LIRF  | 12:34 | 245 |  5500 | > 50 | 1013 |\r\n";
    return report;
}

// The editor's 8-bit text as the mail program must show it: UTF-8, every line
// ending in CR LF.
QByteArray AsMailBody(const std::string& text) {
    QByteArray utf8 = QString::fromLatin1(text.data(), qsizetype(text.size())).toUtf8();
    utf8.replace("\r\n", "\n");
    return utf8.replace("\n", "\r\n");
}

// The body that a mail program reads out of `address`; the address must hold
// nothing else, and nothing but unreserved characters and escapes.
QByteArray BodyOf(const QByteArray& address) {
    const QByteArray head = "mailto:?body=";
    if (!address.startsWith(head)) return "(not a body-only mailto: address) " + address;
    const QByteArray encoded = address.mid(head.size());
    for (const char c : encoded) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || QByteArray("-._~%").contains(c);
        if (!plain) return "(a raw character in the address) " + address;
    }
    return QByteArray::fromPercentEncoding(encoded);
}

}  // namespace

// The composer stand-in writes its arguments, NUL-separated, beside itself
// and ends with the given code (or sleeps, to play a mail program that stays
// open).
class DesktopMailClientTest : public QObject {
    Q_OBJECT

    common::ScratchFolder dir;

    QString Script(const std::string& name, const std::string& body) {
        const std::string path = dir.File(name);
        common::ReplaceFileWhole(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(QString::fromStdString(path),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QString::fromStdString(path);
    }
    QString Composer(const std::string& body) {
        return Script("composer.sh", "printf '%s\\0' \"$@\" > '" + dir.File("args") + "'\n" + body);
    }
    QList<QByteArray> Arguments() {
        QList<QByteArray> args =
            QByteArray::fromStdString(common::ReadFileBytes(dir.File("args"))).split('\0');
        args.removeLast();
        return args;
    }

    // A desktop of the test's own for the real xdg-email: the generic path,
    // and a mailto: handler, registered in scratch folders, that writes the
    // address it is given to a file and ends with `handlerExit`.
    void UseScratchDesktop(EnvironmentScope& env, int handlerExit) {
        const std::string data = dir.File("data");
        const std::string config = dir.File("config");
        std::filesystem::create_directories(data + "/applications");
        std::filesystem::create_directories(config);
        const QString handler =
            Script("mail-handler.sh", "printf '%s' \"$1\" > '" + dir.File("address") + "'\nexit " +
                                          std::to_string(handlerExit));
        common::ReplaceFileWhole(
            data + "/applications/velmara-test-mail.desktop",
            "[Desktop Entry]\nType=Application\nName=Test mail\nExec=" + handler.toStdString() +
                " %u\nMimeType=x-scheme-handler/mailto;\n");
        common::ReplaceFileWhole(config + "/mimeapps.list",
                                 "[Default Applications]\n"
                                 "x-scheme-handler/mailto=velmara-test-mail.desktop\n");
        env.Set("XDG_DATA_HOME", QByteArray::fromStdString(data));
        env.Set("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
        env.Set("XDG_DATA_DIRS", QByteArray::fromStdString(dir.File("none")));
        env.Set("XDG_CONFIG_DIRS", QByteArray::fromStdString(dir.File("none")));
        env.Set("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.File("none")));
        env.Set("XDG_CURRENT_DESKTOP", "X-Generic");
        // xdg-open asks the handler only when a display is named; none is
        // opened. Should the handler not be found, no real browser starts.
        env.Set("DISPLAY", ":velmara-test");
        env.Set("BROWSER", "false");
        for (const char* name :
             {"DE", "MAILER", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
              "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP", "DESKTOP_SESSION",
              "WAYLAND_DISPLAY", "XDG_UTILS_DEBUG_LEVEL", "LC_ALL", "LC_CTYPE"})
            env.Unset(name);
        std::filesystem::remove(dir.File("address"));
    }

  private slots:
    void theBodyIsOneAddressThatNoShellSees() {
        std::vector<QUrl> opened;
        auto opener = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        struct Case {
            const char* why;
            std::string body;
        };
        const Case cases[] = {
            {"marks of the shell", "Report $(touch pwned) `id` \"q\" 'a'; rm -rf x\r\n"},
            {"escapes of echo", "C:\\new\\cfg\\tab\\c cut here? 50%\r\n"},
            {"8-bit text", "Jos\xe9 caf\xe9 \xb0 \xff\r\n"},
            {"bare line feeds", "one\ntwo\n"},
            {"an empty editor", ""},
        };
        for (const Case& c : cases) {
            DesktopMailClient mail(Composer("exit 0"), 5000, opener);
            QCOMPARE(mail.SendMail(c.body), 0);
            const QList<QByteArray> args = Arguments();
            QVERIFY2(args.size() == 1, c.why);
            QCOMPARE(BodyOf(args[0]), AsMailBody(c.body));
        }
        QVERIFY(!QFile::exists(QString::fromStdString(dir.File("pwned"))));
        QVERIFY(opened.empty());
        QCOMPARE(DesktopMailClient::MailtoAddress(QString::fromLatin1("a b&subject=x?\r\n#\xe9")),
                 QByteArray("mailto:?body=a%20b%26subject%3Dx%3F%0D%0A%23%C3%A9"));
    }

    // Linux starts no program with an argument over 128 KiB, its closing zero
    // included, and the address is that argument: a body whose address fits
    // arrives whole; a larger one is refused before anything is started,
    // never cut.
    void aBodyTooLargeForOneArgumentIsRefusedWhole() {
        const std::size_t letters = 131072 - sizeof("mailto:?body=");
        struct Case {
            const char* why;
            std::string body;
            bool fits;
        };
        const Case cases[] = {
            {"letters up to the limit", std::string(letters, 'x'), true},
            {"one letter more", std::string(letters + 1, 'x'), false},
            {"marks up to the limit", std::string(letters / 3, ' '), true},
            {"one mark more", std::string(letters / 3, ' ') + ' ', false},
            {"a report whose address stays under the limit", ReportOf(40 * 1024), true},
            {"a report under 128 KiB whose address is not", ReportOf(100 * 1024), false},
            {"a report over 128 KiB", ReportOf(300 * 1024), false},
        };
        for (const Case& c : cases) {
            bool opened = false;
            DesktopMailClient mail(Composer("exit 0"), 5000,
                                   [&](const QUrl&) { return opened = true; });
            std::filesystem::remove(dir.File("args"));
            const int result = mail.SendMail(c.body);
            QVERIFY2(!opened, c.why);
            if (c.fits) {
                QCOMPARE(result, 0);
                QCOMPARE(BodyOf(Arguments().value(0)), AsMailBody(c.body));
            } else {
                QCOMPARE(result, MailClient::kBodyTooLarge);
                QVERIFY2(!std::filesystem::exists(dir.File("args")), c.why);
            }
        }
    }

    // A composer that fails, or is not there, is never taken for a sent
    // message, and the desktop is not asked instead.
    void aComposerThatFailsOrIsMissingIsAFailure() {
        bool opened = false;
        auto opener = [&](const QUrl&) { return opened = true; };
        DesktopMailClient failing(Composer("exit 3"), 5000, opener);
        QVERIFY(failing.SendMail("body") != 0);
        DesktopMailClient missing(QString::fromStdString(dir.File("no-such-program")), 5000,
                                  opener);
        QVERIFY(missing.SendMail("body") != 0);
        QVERIFY(!opened);
    }

    void aComposerStillOpenCountsAsSent() {
        DesktopMailClient mail(Composer("sleep 2"), 50, [](const QUrl&) { return false; });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(mail.SendMail("body"), 0);
        QVERIFY(clock.elapsed() < 1500);
    }

    // Send Log with an xdg-email that is slow to end, as one with no mail
    // program behind it is on a busy machine: the page answers while it
    // waits, under the busy pointer, a click meanwhile sends nothing more, and
    // a failure is shown when it comes, within the wait or after it.
    void aSlowComposerLeavesThePageAnsweringAndItsOutcomeIsHeard() {
        struct Case {
            const char* why;
            int waitMs;
            const char* seconds;
            int exitCode;
            std::vector<std::string> errors;
        };
        const Case cases[] = {
            {"fails within the wait", 5000, "0.6", 1, {"Error sending mail"}},
            {"fails after the wait", 300, "1.2", 1, {"Error sending mail"}},
            {"still open after the wait, then ends well", 300, "1.2", 0, {}},
        };
        const std::string bin = dir.File("bin");
        std::filesystem::create_directories(bin);
        for (const Case& c : cases) {
            const std::string runs = dir.File("runs"), ended = dir.File("ended");
            std::filesystem::remove(runs);
            std::filesystem::remove(ended);
            Script("bin/xdg-email", "echo run >> '" + runs + "'\nsleep " + c.seconds + "\n: > '" +
                                        ended + "'\nexit " + std::to_string(c.exitCode));
            EnvironmentScope env;
            env.Set("PATH", QFile::encodeName(QString::fromStdString(bin)) + ":" + qgetenv("PATH"));
            TestWorkbench wb;
            DesktopMailClient mail(DesktopMailClient::DefaultComposer(), c.waitMs);
            WorkbenchContext context{wb.settings, wb.store, wb.dialogs,
                                     wb.files,    mail,     common::Locale{}};
            TFView view(context);
            view.SetEditorText("Report\r\n");
            view.show();
            auto* sendLog = view.findChild<QToolButton*>("LMDSpeedButton2");

            int ticks = 0;
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
            ticker.start(20);
            bool busy = false, enabled = true;
            QTimer::singleShot(150, [&] {
                const QCursor* pointer = QGuiApplication::overrideCursor();
                busy = pointer && pointer->shape() == Qt::WaitCursor;
                enabled = sendLog->isEnabled();
                QTest::mouseClick(sendLog, Qt::LeftButton);
            });
            QTest::mouseClick(sendLog, Qt::LeftButton);
            QVERIFY2(ticks >= 5, c.why);
            QVERIFY2(busy, c.why);
            QVERIFY2(!enabled, c.why);
            QVERIFY(sendLog->isEnabled());
            QVERIFY(!QGuiApplication::overrideCursor());

            QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(ended), 10000);
            QTest::qWait(300);  // for the end of the composer to be heard
            QVERIFY2(wb.dialogs.errors == c.errors, c.why);
            QCOMPARE(common::ReadFileBytes(runs), std::string("run\n"));
        }
    }

    void withoutAComposerTheDesktopGetsTheAddress() {
        std::vector<QUrl> opened;
        bool answer = true;
        DesktopMailClient mail(QString(), 5000, [&](const QUrl& url) {
            opened.push_back(url);
            return answer;
        });
        QCOMPARE(mail.SendMail("a b&subject=x?\r\n#\xe9"), 0);
        QCOMPARE(opened.back().toEncoded(),
                 QByteArray("mailto:?body=a%20b%26subject%3Dx%3F%0D%0A%23%C3%A9"));
        QCOMPARE(opened.back().scheme(), QStringLiteral("mailto"));
        QVERIFY(opened.back().path().isEmpty());

        answer = false;  // no mail program set up
        QVERIFY(mail.SendMail("body") != 0);
        DesktopMailClient none(QString(), 5000, nullptr);
        QVERIFY(none.SendMail("body") != 0);
    }

    // The whole way through the desktop's own xdg-email, in the C locale
    // too: the mail program gets exactly the editor's text.
    void theRealXdgEmailHandsOnTheTextUnchanged() {
        if (QStandardPaths::findExecutable("xdg-email").isEmpty())
            QSKIP("xdg-email is not installed here");
        std::string latin1;
        for (int c = 1; c < 256; ++c)
            if (c != '\r' && c != '\n') latin1 += char(c);
        const std::string report = "Config C:\\new\\cfg\\tab\\c and \\0101 \\x41 %s %0D\r\n" +
                                   latin1 + "\r\nPilot Jos\xe9 M\xfcller\r\n\r\n" +
                                   ReportOf(6 * 1024);
        for (const char* lang : {"C", "C.UTF-8"}) {
            EnvironmentScope env;
            UseScratchDesktop(env, 0);
            env.Set("LANG", lang);
            DesktopMailClient mail;
            QCOMPARE(mail.SendMail(report), 0);
            QVERIFY2(std::filesystem::exists(dir.File("address")), "the handler was not run");
            const QByteArray address =
                QByteArray::fromStdString(common::ReadFileBytes(dir.File("address")));
            const QByteArray body = BodyOf(address);
            QVERIFY2(body == AsMailBody(report),
                     qPrintable(QString("LANG=%1: %2 bytes arrived of %3")
                                    .arg(lang)
                                    .arg(body.size())
                                    .arg(AsMailBody(report).size())));
        }

        EnvironmentScope env;
        UseScratchDesktop(env, 1);
        QVERIFY(DesktopMailClient().SendMail(report) != 0);
    }
};

}  // namespace workbench

QTEST_MAIN(workbench::DesktopMailClientTest)
#include "DesktopMailClient_qtest.moc"
