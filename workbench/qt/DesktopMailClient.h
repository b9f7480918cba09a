#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "workbench/core/MailClient.h"

namespace workbench {

// The pilot's own mail program, asked to open a new message with the given
// body for the pilot to address and send.
//
// On Linux the desktop's "xdg-email" is started with the body as one argument
// of its own (no shell sees the text); where it is not installed, and on other
// systems, the desktop opens a "mailto:" address whose body is percent-encoded
// in full. Either way the text can only ever be the message's body. A body
// too large for the system to pass as one argument is refused whole with
// kBodyTooLarge before anything is started, never cut.
class DesktopMailClient : public MailClient {
  public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `composer` is the program started with "--body <text>". It normally
    // hands the message over and ends; an exit code other than 0 is a failure
    // (no mail program set up). One that is still running after `waitMs` has
    // the mail program's window open and counts as a success.
    explicit DesktopMailClient(QString composer = DefaultComposer(), int waitMs = 10000,
                               UrlOpener openUrl = DefaultUrlOpener());

    int SendMail(const std::string& body) override;

    // "xdg-email" on Linux, "" (none: the mailto: address only) elsewhere.
    static QString DefaultComposer();
    static UrlOpener DefaultUrlOpener();
    // "mailto:?body=" and the body in UTF-8, every byte but the unreserved
    // ones percent-encoded.
    static QUrl MailtoUrl(const QString& body);

    // The results of SendMail besides 0 and kBodyTooLarge.
    static constexpr int kComposerFailed = 1;
    static constexpr int kNoMailProgram = 2;

  private:
    QString composer_;
    int waitMs_;
    UrlOpener openUrl_;
};

}  // namespace workbench
