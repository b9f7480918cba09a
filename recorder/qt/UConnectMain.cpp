#include "recorder/qt/UConnectMain.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QLabel>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSoundEffect>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "common/qt/Application.h"
#include "common/qt/Latin1.h"

// The sound sits in this library's resources, which a static library only
// brings into the program when something asks for them by name. Qt's
// macro declares the loader globally, so it is called from outside the namespace.
static void LoadRecorderResources() {
    Q_INIT_RESOURCE(recorder);
}

namespace recorder {

namespace {

QToolButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setFixedSize(100, 48);
    return button;
}

}  // namespace

TFConnection::TFConnection(ipc::IpcLink& link, common::SettingsStore& store,
                           common::Dialogs& dialogs, common::Locale locale, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      recorder_(link, *this, std::move(locale)) {
    LoadRecorderResources();
    setObjectName(QStringLiteral("FConnection"));
    setWindowTitle(QStringLiteral("Connection V1.0b"));
    resize(463, 270);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ControlBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(57);
    bar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, bar);

    LConnetti = MakeButton(bar, "LConnetti", tr("Connect"), QStringLiteral("Connect to FSim"));
    LChiudi = MakeButton(bar, "LChiudi", tr("Disconnect"), QStringLiteral("Disconnect FS"));
    VrAuto = MakeButton(bar, "VrAuto", QStringLiteral("AutoReg"), QString());
    VrAuto->setCheckable(true);
    VrAuto->setChecked(false);
    VrAuto->setStyleSheet(QStringLiteral(
        "QToolButton#VrAuto { background: #008000; color: white; font-weight: bold; }"
        "QToolButton#VrAuto:checked { background: #00FF00; color: black; }"));
    bar->addWidget(LConnetti);
    bar->addWidget(LChiudi);
    bar->addWidget(VrAuto);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    setCentralWidget(Memo1);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("Status"));
    statusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(statusBar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(50);
    statusBar->addWidget(StatusPanel0, 1);
    setStatusBar(statusBar);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(LConnetti, &QToolButton::clicked, this, &TFConnection::LConnettiClick);
    connect(LChiudi, &QToolButton::clicked, this, &TFConnection::LChiudiClick);
    connect(Timer1, &QTimer::timeout, this, &TFConnection::Timer1Timer);

    recorder_.FormCreate(store);
}

TFConnection::~TFConnection() = default;

void TFConnection::Timer1Timer() {
    // An exchange with a simulator that stalls holds this thread for up to
    // 21 s. When it returns, the event loop hands out the tick that came due
    // meanwhile before the clicks that waited just as long, so a Disconnect
    // pressed during the stall would sit through the next stalled exchange
    // as well. Whatever waits goes first; when that was Disconnect, the
    // recorder finds its tick switched off and leaves the closed link alone.
    // A tick delivered while that input is handled has nothing to add to the
    // one that is about to run.
    if (handlingWaitingInput_) return;
    {
        const QScopedValueRollback handling(handlingWaitingInput_, true);
        QCoreApplication::processEvents();
    }
    const QScopedValueRollback ticking(ticking_, true);
    recorder_.Timer1Timer();
}

bool TFConnection::AskYesNo(const std::string& question) {
    return dialogs_.AskYesNo(question);
}

void TFConnection::ShowStatus(const std::string& text) {
    StatusPanel0->setText(common::FromLatin1(text));
}

void TFConnection::ShowMemoLines(const common::Lines& lines) {
    // One text for the whole list: a resumed log can be tens of thousands of lines.
    Memo1->setPlainText(common::RowsFromLines(lines));
}

void TFConnection::AppendMemoLine(const std::string& line) {
    Memo1->appendPlainText(common::FromLatin1(line));
}

void TFConnection::SetTimerActive(bool active) {
    if (active)
        Timer1->start();
    else
        Timer1->stop();
}

bool TFConnection::AutoRegOn() {
    return VrAuto->isChecked();
}

void TFConnection::PlayRegistrationSound() {
    // With no output device the registration goes on in silence.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    if (!sound_) {
        sound_ = new QSoundEffect(this);
        sound_->setSource(QUrl(QStringLiteral("qrc:/recorder/registered.wav")));
    }
    sound_->play();
}

void TFConnection::ShowError(const common::RuntimeError& error) {
    common::Application::LogError(error);
    const std::string text = error.what();
    // Qt hands a timer no timeout while its last one is still being handled,
    // so a box that waited for OK here would stop the ticks until the pilot
    // closed it, and the presses made meanwhile (in a full-screen simulator
    // he may not see the box for a long time) would fold into one
    // registration. The tick's box stays up while the ticks go on; the lines
    // whose save failed wait in the list for the next save that succeeds.
    if (ticking_)
        common::Application::ShowErrorBoxWithoutWaiting(common::Application::ErrorText(text));
    else
        dialogs_.ShowError(text);
}

}  // namespace recorder
