#pragma once

#include <functional>
#include <string>
#include <utility>

namespace workbench {

// Hands one message to the pilot's mail program, which shows it for the pilot
// to complete and send. 0 on success; non-zero on any failure, a cancel too.
class MailClient {
  public:
    // The result of a hand-off that SendMail counted as a success while the
    // mail program was still at work, should that program then fail.
    using LateFailure = std::function<void(int result)>;

    virtual ~MailClient() = default;
    virtual int SendMail(const std::string& body) = 0;

    // Where the messages handed off from now on report a late failure, later,
    // on the thread that sent them. A client whose hand-off always ends
    // within SendMail never calls it.
    void OnLateFailure(LateFailure report) { lateFailure_ = std::move(report); }

    // The failure of a body too large for every way the mail program can be
    // handed it; nothing was started.
    static constexpr int kBodyTooLarge = -2;

  protected:
    const LateFailure& LateFailureReport() const { return lateFailure_; }

  private:
    LateFailure lateFailure_;
};

// The second line of "Error sending mail" for kBodyTooLarge.
inline constexpr char kMailBodyTooLargeText[] =
    "The report is too large to hand to the mail program on its command line.";

}  // namespace workbench
