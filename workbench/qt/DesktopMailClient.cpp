#include "workbench/qt/DesktopMailClient.h"

#include <QDesktopServices>
#include <QProcess>

#include "common/qt/Latin1.h"

namespace workbench {

namespace {

// Whether the "mailto:" address that carries `lines` fits into one argument
// of a program. Whichever way the body goes, it ends up as such an address in
// one argument of the mail program (xdg-email builds one itself and passes it
// on), and Linux refuses to start a program with an argument over 128 KiB,
// its closing zero included. Counted as xdg-email encodes, at the most: it
// keeps letters, digits, '.' and '-' and a few more, writes each line feed as
// "%0D%0A" and every other byte as "%XX".
bool FitsOneArgument(const QString& lines) {
#ifdef Q_OS_LINUX
    constexpr qsizetype kArgumentLimit = 131072;
    qsizetype length = sizeof("mailto:?body=");  // the closing zero included
    for (const char c : lines.toUtf8()) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-';
        length += kept ? 1 : c == '\n' ? 6 : 3;
    }
    return length <= kArgumentLimit;
#else
    Q_UNUSED(lines);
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

QUrl DesktopMailClient::MailtoUrl(const QString& body) {
    return QUrl::fromEncoded("mailto:?body=" + QUrl::toPercentEncoding(body), QUrl::StrictMode);
}

int DesktopMailClient::SendMail(const std::string& body) {
    const QString text = common::FromLatin1(body);
    // xdg-email writes every line break as CR LF itself, so the report's own
    // CR would reach the composer as a second one on every line.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Refused whole rather than cut: a report must reach the pilot's mail
    // program complete or not at all.
    if (!FitsOneArgument(lines)) return kBodyTooLarge;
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
        process->start(composer_, {QStringLiteral("--body"), lines});
        if (process->waitForStarted()) {
            if (!process->waitForFinished(waitMs_)) return 0;
            const bool ok =
                process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
            return ok ? 0 : kComposerFailed;
        }
        delete process;
    }
    return openUrl_ && openUrl_(MailtoUrl(text)) ? 0 : kNoMailProgram;
}

}  // namespace workbench
