#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <string>

namespace common {

// The application object of both programs. A run-time error that escapes an
// event handler ends that handler only: it is caught here, in the one place
// every event passes, written with the system's reason to the program's log
// (qWarning), shown in the application's error box, and the program runs on.
// From its start a write past the system's limit on file sizes fails with an
// error rather than ending the program.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The error box: a stop icon, the title "Error", the text, OK.
    static void ShowErrorBoxAndWait(const QString& text);
    // The same box, without waiting for OK: for an error raised by work that
    // must go on while the box is up. While a box opened this way is still on
    // screen, a further error is shown in it rather than in a box of its own.
    static void ShowErrorBoxWithoutWaiting(const QString& text);
    // The error's text and, where the system gave one, its reason, as one
    // warning in the program's log. The boxes keep to the pilot's words; the
    // log is where a failed save is traced.
    static void LogError(const std::exception& error);
    // An error's text as the boxes show it.
    static QString ErrorText(const std::string& what);
    // Tests replace the box to see what would have been shown.
    static void SetErrorSink(std::function<void(const QString&)> sink);
};

}  // namespace common
