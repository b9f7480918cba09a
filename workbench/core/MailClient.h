#pragma once

#include <string>

namespace workbench {

// Hands one message to the pilot's mail program, which shows it for the pilot
// to complete and send. 0 on success; non-zero on any failure, a cancel too.
class MailClient {
  public:
    virtual ~MailClient() = default;
    virtual int SendMail(const std::string& body) = 0;

    // The failure of a body too large for every way the mail program can be
    // handed it; nothing was started.
    static constexpr int kBodyTooLarge = -2;
};

// The second line of "Error sending mail" for kBodyTooLarge.
inline constexpr char kMailBodyTooLargeText[] =
    "The report is too large to hand to the mail program on its command line.";

}  // namespace workbench
