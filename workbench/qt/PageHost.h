#pragma once

#include <QWidget>
#include <vector>

namespace workbench {

// The left-hand host of the workbench's pages. Every page stays alive, with
// its contents, from start-up to the end; exactly one of them is visible.
//
// Pages learn that they come and go from their own showEvent/hideEvent. The
// host's changes arrive as non-spontaneous events, the old page's hide before
// the new page's show; minimising and restoring the window reach the visible
// page as spontaneous ones, which a page that saves or reloads on a change of
// page should ignore.
class PageHost : public QWidget {
    Q_OBJECT
  public:
    explicit PageHost(QWidget* parent = nullptr);

    // Takes ownership of the page, strips its window frame and keeps it hidden
    // unless `showNow`. Returns its number in the host, counted from 1.
    int AddPage(QWidget* page, bool showNow = false);

    // Hides the visible page, then shows `page`. Asking for the visible page
    // (or for none) does nothing, so its show event does not run again.
    void ShowPage(QWidget* page);

    QWidget* VisiblePage() const { return visible_; }
    // nullptr outside 1..PageCount().
    QWidget* Page(int number) const;
    int PageCount() const { return static_cast<int>(pages_.size()); }

  private:
    std::vector<QWidget*> pages_;
    QWidget* visible_ = nullptr;
};

}  // namespace workbench
