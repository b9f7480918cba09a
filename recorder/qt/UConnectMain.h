#pragma once

#include <QMainWindow>
#include <memory>

#include "common/core/Dialogs.h"
#include "common/core/Locale.h"
#include "common/core/SettingsStore.h"
#include "fsuipc/core/IpcLink.h"
#include "recorder/core/ConnectionView.h"
#include "recorder/core/Recorder.h"

class QLabel;
class QPlainTextEdit;
class QSoundEffect;
class QTimer;
class QToolButton;

namespace recorder {

// The recorder's only window. Its widgets show what the connection logic
// tells them; the logic itself lives in Recorder.
class TFConnection : public QMainWindow, private ConnectionView {
    Q_OBJECT

  public:
    // Reads the flight folder from `store` at once, as the window opens.
    TFConnection(ipc::IpcLink& link, common::SettingsStore& store, common::Dialogs& dialogs,
                 common::Locale locale, QWidget* parent = nullptr);
    ~TFConnection() override;

    const Recorder& Connection() const { return recorder_; }

    // Public so that a test can tick without waiting a second per tick.
    void Timer1Timer();

  private:
    void LConnettiClick() { recorder_.LConnettiClick(); }
    void LChiudiClick() { recorder_.LChiudiClick(); }

    bool AskYesNo(const std::string& question) override;
    void ShowStatus(const std::string& text) override;
    void ShowMemoLines(const common::Lines& lines) override;
    void AppendMemoLine(const std::string& line) override;
    void SetTimerActive(bool active) override;
    bool AutoRegOn() override;
    void PlayRegistrationSound() override;
    void ShowError(const common::RuntimeError& error) override;

    common::Dialogs& dialogs_;
    QToolButton* LConnetti = nullptr;
    QToolButton* LChiudi = nullptr;
    QToolButton* VrAuto = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QTimer* Timer1 = nullptr;
    QSoundEffect* sound_ = nullptr;  // made at the first registration
    bool handlingWaitingInput_ = false;
    bool ticking_ = false;
    Recorder recorder_;
};

}  // namespace recorder
