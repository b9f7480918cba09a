#include "workbench/qt/DesktopMailClient.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QSysInfo>
#include <QTimer>

#include "common/qt/Latin1.h"

namespace workbench {

namespace {

// Whether `address` fits into one argument of a program: the address is all
// that the composer is handed, and Linux, the strictest of the systems it
// runs on, starts no program with an argument over 128 KiB, its closing zero
// included.
bool FitsOneArgument(const QByteArray& address) {
    constexpr qsizetype kArgumentLimit = 131072;
    return address.size() + 1 <= kArgumentLimit;
}

int ResultOf(const QProcess& composer) {
    const bool ok = composer.exitStatus() == QProcess::NormalExit && composer.exitCode() == 0;
    return ok ? 0 : DesktopMailClient::kComposerFailed;
}

// Whether `composer` ends within `waitMs`. The program's windows go on
// answering meanwhile: on a busy machine a composer with no mail program
// behind it takes many seconds to give up.
bool EndsWithin(QProcess& composer, int waitMs) {
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &wait, &QEventLoop::quit);
    QObject::connect(&composer, &QProcess::finished, &wait, &QEventLoop::quit);
    timer.start(waitMs);
    wait.exec();
    return composer.state() == QProcess::NotRunning;
}

}  // namespace

DesktopMailClient::DesktopMailClient(QString composer, int waitMs, UrlOpener openUrl)
    : composer_(std::move(composer)), waitMs_(waitMs), openUrl_(std::move(openUrl)) {}

QString DesktopMailClient::DefaultComposer() {
    // The desktops of Linux hand a mailto: address to the pilot's mail
    // program through xdg-email; elsewhere the desktop opens it itself.
    return QSysInfo::kernelType() == QLatin1String("linux") ? QStringLiteral("xdg-email")
                                                            : QString();
}

DesktopMailClient::UrlOpener DesktopMailClient::DefaultUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QByteArray DesktopMailClient::MailtoAddress(const QString& body) {
    // A mail body breaks its lines with CR LF; the editor may hold bare LFs.
    QString lines = body;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QChar('\n'), QStringLiteral("\r\n"));
    return "mailto:?body=" + QUrl::toPercentEncoding(lines);
}

int DesktopMailClient::SendMail(const std::string& body) {
    // Past "mailto:?body=" only letters, digits and "-._~%" remain: xdg-email
    // takes such an address as it is, and its echo finds nothing to change.
    const QByteArray address = MailtoAddress(common::FromLatin1(body));
    if (composer_.isEmpty())
        return openUrl_ && openUrl_(QUrl::fromEncoded(address, QUrl::StrictMode)) ? 0
                                                                                  : kNoMailProgram;
    // Refused whole rather than cut: a report must reach the pilot's mail
    // program complete or not at all.
    if (!FitsOneArgument(address)) return kBodyTooLarge;
    auto* composer = new QProcess;
    // A mail program that stays in the foreground must never stall on a full
    // pipe that nobody reads, nor wait for input.
    composer->setProcessChannelMode(QProcess::ForwardedChannels);
    composer->setStandardInputFile(QProcess::nullDevice());
    composer->start(composer_, {QString::fromLatin1(address)});
    if (!composer->waitForStarted()) {
        delete composer;
        return kNoMailProgram;
    }
    if (EndsWithin(*composer, waitMs_)) {
        const int result = ResultOf(*composer);
        delete composer;
        return result;
    }
    // Still at work: the mail program has its window open, and the message
    // counts as handed over. The composer is kept past this call and deleted
    // once it ends (destroying a running QProcess would kill the pilot's
    // half-written message); should it fail after all, the pilot hears then.
    QObject::connect(composer, &QProcess::finished, composer,
                     [composer, report = LateFailureReport()] {
                         const int result = ResultOf(*composer);
                         composer->deleteLater();
                         if (result != 0 && report) report(result);
                     });
    return 0;
}

}  // namespace workbench
