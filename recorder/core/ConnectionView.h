#pragma once

#include <string>

#include "common/core/LineFile.h"
#include "common/core/RuntimeError.h"

namespace recorder {

// What the connection logic needs from its window. The window implements it
// with widgets; tests implement it with plain records of what was shown.
class ConnectionView {
  public:
    virtual ~ConnectionView() = default;
    // A question with Yes and No; true only for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // Panel 0 of the status bar.
    virtual void ShowStatus(const std::string& text) = 0;
    // The memo: replace everything it shows, or add one line at its end.
    virtual void ShowMemoLines(const common::Lines& lines) = 0;
    virtual void AppendMemoLine(const std::string& line) = 0;
    // The once-a-second tick.
    virtual void SetTimerActive(bool active) = 0;
    // The "AutoReg" switch, read by every tick.
    virtual bool AutoRegOn() = 0;
    // Starts the registration sound and returns at once; silent when it
    // cannot play.
    virtual void PlayRegistrationSound() = 0;
    // The application's error box with the error's text; the system's
    // reason, where the error carries one, is for the program's log.
    virtual void ShowError(const common::RuntimeError& error) = 0;
};

}  // namespace recorder
