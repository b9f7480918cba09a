#include "common/qt/Application.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringDecoder>
#include <exception>

#include "common/core/LineFile.h"
#include "common/core/RuntimeError.h"
#include "common/qt/PasteGuard.h"

namespace common {

namespace {
std::function<void(const QString&)>& ErrorSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}
}  // namespace

// An error's text mixes paths, in the file system's encoding, with texts read
// from the pilot's 8-bit files; whichever way it decodes cleanly is the one.
QString Application::ErrorText(const std::string& what) {
    QStringDecoder local(QStringDecoder::System);
    const QString text =
        local.decode(QByteArrayView(what.data(), static_cast<qsizetype>(what.size())));
    return local.hasError() ? QString::fromLatin1(what.data(), static_cast<qsizetype>(what.size()))
                            : text;
}

void Application::LogError(const std::exception& error) {
    const QString text = ErrorText(error.what());
    const auto* runtime = dynamic_cast<const RuntimeError*>(&error);
    const char* cause = runtime ? runtime->cause() : "";
    if (*cause)
        qWarning("%s -- %s", qUtf8Printable(text), cause);
    else
        qWarning("%s", qUtf8Printable(text));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    LetWritesPastTheSizeLimitFail();
    installEventFilter(new PasteGuard(this));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        LogError(e);
        ShowErrorBoxAndWait(ErrorText(e.what()));
    }
    return false;
}

void Application::ShowErrorBoxAndWait(const QString& text) {
    if (ErrorSink()) {
        ErrorSink()(text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Error"), text);
}

void Application::ShowErrorBoxWithoutWaiting(const QString& text) {
    if (ErrorSink()) {
        ErrorSink()(text);
        return;
    }
    static QPointer<QMessageBox> open;
    // A box closed with OK lingers, hidden, until the event loop deletes it.
    if (open && open->isVisible()) {
        open->setText(text);
        return;
    }
    open = new QMessageBox(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
                           QApplication::activeWindow());
    open->setAttribute(Qt::WA_DeleteOnClose);
    // As modal as the box that waits: the pilot answers it before anything else.
    open->setWindowModality(Qt::ApplicationModal);
    open->show();
}

void Application::SetErrorSink(std::function<void(const QString&)> sink) {
    ErrorSink() = std::move(sink);
}

}  // namespace common
