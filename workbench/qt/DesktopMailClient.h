#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

#include "workbench/core/MailClient.h"

namespace workbench {

// The pilot's own mail program, asked to open a new message with the given
// body for the pilot to address and send.
//
// The body travels as a "mailto:" address (RFC 6068) in which every byte of
// its UTF-8 but the unreserved ones is percent-encoded. The composer (the
// desktop's "xdg-email" on Linux) is started with that address as its one
// argument; without one the desktop opens it. Either way the text can only ever be the
// message's body, and nothing on the way can read it as anything else. An
// address too large to pass as one argument is refused whole with
// kBodyTooLarge before anything is started, never cut.
class DesktopMailClient : public MailClient {
  public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `composer` is the program started with the address. It normally
    // hands the message over and ends; an exit code other than 0 is a failure
    // (no mail program set up). SendMail waits for it up to `waitMs`, the
    // program's windows answering meanwhile; one still running then has the
    // mail program's window open and counts as a success, and should it end
    // with a failure later, that is reported as a late failure.
    explicit DesktopMailClient(QString composer = DefaultComposer(), int waitMs = 10000,
                               UrlOpener openUrl = DefaultUrlOpener());

    int SendMail(const std::string& body) override;

    // "xdg-email" on Linux, "" (none: the desktop opens the address) elsewhere.
    // A composer that cannot be started is a failure.
    static QString DefaultComposer();
    static UrlOpener DefaultUrlOpener();
    // "mailto:?body=" and the body in UTF-8, every byte but the unreserved
    // ones percent-encoded, each line break as "%0D%0A".
    static QByteArray MailtoAddress(const QString& body);

    // The results of SendMail besides 0 and kBodyTooLarge.
    static constexpr int kComposerFailed = 1;
    static constexpr int kNoMailProgram = 2;

  private:
    QString composer_;
    int waitMs_;
    UrlOpener openUrl_;
};

}  // namespace workbench
