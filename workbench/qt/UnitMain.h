#pragma once

#include <QWidget>
#include <array>

#include "workbench/qt/WorkbenchContext.h"

class QAction;
class QDialog;

namespace workbench {

class NavBar;
class PageHost;

// The workbench's main window: the page host on the left, the navigation bar
// on the right. It reaches the outside world only through the context, so
// tests build it with an in-memory store and fake services.
class TFMain : public QWidget {
    Q_OBJECT
  public:
    // The pages by role. Their numbers in the page host follow the order in
    // which FormCreate adds them.
    enum class Page { Overview, OpenAndReview, ConvertFlight, CreateFlight, About };

    static constexpr int kWidth = 798;
    static constexpr int kHeight = 598;
    static constexpr int kNavBarWidth = 181;

    explicit TFMain(WorkbenchContext& context, QWidget* parent = nullptr);

    // The dialog that the Settings item opens; none until it is set.
    void SetPilotDialog(QDialog* dialog) { pilotDialog_ = dialog; }

    PageHost* Host() const { return fd; }
    // nullptr while that page has not been added.
    QWidget* PageOf(Page page) const { return pages_[static_cast<std::size_t>(page)]; }

    // Comes forward over the other windows, restored when minimised.
    void BringToFront();

  public slots:
    void Action1Execute();  // Overview
    void Action2Execute();  // the pilot dialog, modally
    void Action3Execute();  // About
    void Action4Execute();  // Open and Review
    void Action5Execute();  // Convert Flight
    void Action7Execute();  // Create Flight

  private:
    void BuildActions();
    void BuildNavigationBar();
    void FormCreate();
    void AddPage(Page role, QWidget* page, bool showNow = false);
    // Nothing happens until the page has been added.
    void ShowPage(Page role);

    WorkbenchContext& context_;
    PageHost* fd = nullptr;
    NavBar* dxNavBar1 = nullptr;
    QDialog* pilotDialog_ = nullptr;
    std::array<QWidget*, 5> pages_{};
    QAction* Action1 = nullptr;
    QAction* Action2 = nullptr;
    QAction* Action3 = nullptr;
    QAction* Action4 = nullptr;
    QAction* Action5 = nullptr;
    QAction* Action7 = nullptr;
};

// The window title before start-up appends the pilot's name.
extern const char* const kMainCaption;

}  // namespace workbench
