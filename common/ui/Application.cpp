/*
 * Shows the text of any std::exception that escapes an event's delivery in a critical box, so the
 * program runs on; a test may set a sink that gets the text instead.
 */
#include "Application.h"

#include <QMessageBox>
#include <exception>

namespace {
// One sink for the whole program, empty until SetErrorSink gives one; passing nullptr empties it
// and brings the box back.
std::function<void(const QString&)>& ErrorSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void Application::ShowErrorBox(const QString& text) {
    if (ErrorSink()) {
        ErrorSink()(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          text);
}

void Application::SetErrorSink(std::function<void(const QString&)> sink) {
    ErrorSink() = std::move(sink);
}
