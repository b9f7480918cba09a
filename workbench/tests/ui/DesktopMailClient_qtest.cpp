/*
 * Checks DesktopMailClient against a shell script written into a scratch folder, which records its
 * arguments in a file, and against a lambda that records any URL handed to the desktop. Each call
 * to Composer rewrites the same script, and each run of it rewrites the same args file, so
 * Arguments always reads the latest run. The cases cover the body passing without a shell, a
 * failing exit code, a composer still open when the client stops waiting, and the mailto fallback
 * when the program is missing.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include "DesktopMailClient.h"
#include "LineFile.h"
#include "ScratchFolder.h"

// The composer stand-in writes its arguments, NUL-separated, beside itself
// and ends with the given code (or sleeps, to play a mail program that stays
// open).
class DesktopMailClientTest : public QObject {
    Q_OBJECT

    ScratchFolder dir;

    // The script prints each argument followed by a NUL into args and then runs `body`. The
    // owner-only permissions include execute, so the client can start it.
    QString Composer(const std::string& body) {
        const std::string path = dir.File("composer.sh");
        ReplaceFile(
            path, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + dir.File("args") + "'\n" + body + "\n");
        QFile::setPermissions(QString::fromStdString(path),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return QString::fromStdString(path);
    }
    QList<QByteArray> Arguments() {
        QList<QByteArray> args =
            QByteArray::fromStdString(ReadFileBytes(dir.File("args"))).split('\0');
        // The trailing NUL leaves an empty last piece: "--body\0x\0" splits into "--body", "x" and
        // "", and removeLast drops the "".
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
        // If any of these shell forms were expanded, the argument would differ and a "pwned" file
        // would appear, which the check below looks for.
        const std::string body = "Report $(touch pwned) `id` \"q\" 'a'; rm -rf x\r\n* caf\xe9\r\n";
        DesktopMailClient mail(Composer("exit 0"), 5000, opener);
        QCOMPARE(mail.SendMail(body), 0);
        // Plain line feeds: the composer makes its own CR LF of each.
        QCOMPARE(Arguments(),
                 (QList<QByteArray>{
                     "--body", "Report $(touch pwned) `id` \"q\" 'a'; rm -rf x\n* caf\xc3\xa9\n"}));
        QVERIFY(!QFile::exists(QString::fromStdString(dir.File("pwned"))));
        // A composer that ran and exited 0 means the opener is never tried.
        QVERIFY(opened.empty());

        DesktopMailClient empty(Composer("exit 0"), 5000, opener);
        QCOMPARE(empty.SendMail(""), 0);
        // An empty body still arrives as an argument of its own, just an empty one.
        QCOMPARE(Arguments(), (QList<QByteArray>{"--body", ""}));
    }

    void aComposerThatFailsIsAFailure() {
        bool opened = false;
        DesktopMailClient mail(Composer("exit 3"), 5000,
                               [&](const QUrl&) { return opened = true; });
        QVERIFY(mail.SendMail("body") != 0);
        // A nonzero exit is reported as is; it does not fall back to the opener.
        QVERIFY(!opened);
    }

    void aComposerStillOpenCountsAsSent() {
        // The script sleeps 2000 ms, but with 50 passed here SendMail returns 0 well under the
        // 1500 ms checked below.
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
        // The opener returning false makes SendMail fail.
        QVERIFY(mail.SendMail("body") != 0);
        DesktopMailClient none(QString(), 5000, nullptr);
        // An empty program path and a null opener also fail, without calling anything.
        QVERIFY(none.SendMail("body") != 0);
    }
};

QTEST_MAIN(DesktopMailClientTest)
#include "DesktopMailClient_qtest.moc"
