#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <filesystem>

#include "common/core/LineFile.h"
#include "common/tests/ScratchFolder.h"
#include "workbench/qt/DesktopMailClient.h"

namespace workbench {

// The composer stand-in writes its arguments, NUL-separated, beside itself
// and ends with the given code (or sleeps, to play a mail program that stays
// open).
class DesktopMailClientTest : public QObject {
    Q_OBJECT

    common::ScratchFolder dir;

    QString Composer(const std::string& body) {
        const std::string path = dir.File("composer.sh");
        common::ReplaceFile(
            path, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + dir.File("args") + "'\n" + body + "\n");
        QFile::setPermissions(QString::fromStdString(path),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QString::fromStdString(path);
    }
    // Report-like lines, mostly blanks and marks that the mailto: address
    // writes as three bytes each, about `size` bytes in all.
    static std::string ReportOf(std::size_t size) {
        std::string report;
        while (report.size() < size) report += "| LIRF  | 12:34 | 245 |  5500 | > 50 | 1013 |\r\n";
        return report;
    }
    static QByteArray WithLineFeeds(const std::string& text) {
        return QByteArray::fromStdString(text).replace("\r\n", "\n");
    }
    QList<QByteArray> Arguments() {
        QList<QByteArray> args =
            QByteArray::fromStdString(common::ReadFileBytes(dir.File("args"))).split('\0');
        args.removeLast();
        return args;
    }

  private slots:
    void theBodyIsOneArgumentThatNoShellSees() {
        std::vector<QUrl> opened;
        auto opener = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        const std::string body = "Report $(touch pwned) `id` \"q\" 'a'; rm -rf x\r\n* caf\xe9\r\n";
        DesktopMailClient mail(Composer("exit 0"), 5000, opener);
        QCOMPARE(mail.SendMail(body), 0);
        // Plain line feeds: the composer makes its own CR LF of each.
        QCOMPARE(Arguments(),
                 (QList<QByteArray>{
                     "--body", "Report $(touch pwned) `id` \"q\" 'a'; rm -rf x\n* caf\xc3\xa9\n"}));
        QVERIFY(!QFile::exists(QString::fromStdString(dir.File("pwned"))));
        QVERIFY(opened.empty());

        DesktopMailClient empty(Composer("exit 0"), 5000, opener);
        QCOMPARE(empty.SendMail(""), 0);
        QCOMPARE(Arguments(), (QList<QByteArray>{"--body", ""}));
    }

    // Linux starts no program with an argument over 128 KiB, its closing zero
    // included, and the body reaches the mail program as a mailto: address in
    // one argument: a body whose address fits arrives whole; a larger one is
    // refused before anything is started, never cut.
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
                QCOMPARE(Arguments(), (QList<QByteArray>{"--body", WithLineFeeds(c.body)}));
            } else {
                QCOMPARE(result, MailClient::kBodyTooLarge);
                QVERIFY2(!std::filesystem::exists(dir.File("args")), c.why);
            }
        }
    }

    void aComposerThatFailsIsAFailure() {
        bool opened = false;
        DesktopMailClient mail(Composer("exit 3"), 5000,
                               [&](const QUrl&) { return opened = true; });
        QVERIFY(mail.SendMail("body") != 0);
        QVERIFY(!opened);
    }

    void aComposerStillOpenCountsAsSent() {
        DesktopMailClient mail(Composer("sleep 2"), 50, [](const QUrl&) { return false; });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(mail.SendMail("body"), 0);
        QVERIFY(clock.elapsed() < 1500);
    }

    void withoutTheComposerTheDesktopGetsAMailtoAddress() {
        std::vector<QUrl> opened;
        bool answer = true;
        DesktopMailClient mail(QString::fromStdString(dir.File("no-such-program")), 5000,
                               [&](const QUrl& url) {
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
};

}  // namespace workbench

QTEST_MAIN(workbench::DesktopMailClientTest)
#include "DesktopMailClient_qtest.moc"
