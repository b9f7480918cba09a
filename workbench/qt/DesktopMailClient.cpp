#include "workbench/qt/DesktopMailClient.h"

#include <QDesktopServices>
#include <QProcess>

#include "common/qt/Latin1.h"

namespace workbench {

namespace {

// Whether `address` fits into one argument of a program: the address is all
// that the mail program is handed, and Linux starts no program with an
// argument over 128 KiB, its closing zero included.
bool FitsOneArgument(const QByteArray& address) {
#ifdef Q_OS_LINUX
    constexpr qsizetype kArgumentLimit = 131072;
    return address.size() + 1 <= kArgumentLimit;
#else
    Q_UNUSED(address);
    return true;
#endif
}

}  // namespace

DesktopMailClient::DesktopMailClient(QString composer, int waitMs, UrlOpener openUrl)
    : composer_(std::move(composer)), waitMs_(waitMs), openUrl_(std::move(openUrl)) {}

QString DesktopMailClient::DefaultComposer() {
#ifdef Q_OS_LINUX
    return QStringLiteral("xdg-email");
#else
    return {};
#endif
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
    // Refused whole rather than cut: a report must reach the pilot's mail
    // program complete or not at all.
    if (!FitsOneArgument(address)) return kBodyTooLarge;
    if (!composer_.isEmpty()) {
        // Kept alive past this call when the composer outlasts the wait, and
        // deleted once it ends; destroying a running QProcess would kill the
        // pilot's half-written message.
        auto* process = new QProcess;
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        // A mail program that stays in the foreground must never stall on a
        // full pipe that nobody reads, nor wait for input.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        process->start(composer_, {QString::fromLatin1(address)});
        if (!process->waitForStarted()) {
            delete process;
            return kNoMailProgram;
        }
        if (!process->waitForFinished(waitMs_)) return 0;
        const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        return ok ? 0 : kComposerFailed;
    }
    return openUrl_ && openUrl_(QUrl::fromEncoded(address, QUrl::StrictMode)) ? 0 : kNoMailProgram;
}

}  // namespace workbench
