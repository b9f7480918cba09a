#include "workbench/qt/PageHost.h"

#include <QGridLayout>

namespace workbench {

PageHost::PageHost(QWidget* parent) : QWidget(parent) {
    setObjectName("fd");
    // All pages share one cell: the layout ignores hidden widgets, so the
    // visible page always fills the host.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

int PageHost::AddPage(QWidget* page, bool showNow) {
    page->setWindowFlags(Qt::Widget);
    // A page fills the host whatever size it would prefer.
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Hidden explicitly before the layout takes it, or the layout would show it
    // along with the host.
    page->setHidden(true);
    static_cast<QGridLayout*>(layout())->addWidget(page, 0, 0);
    pages_.push_back(page);
    if (showNow) ShowPage(page);
    return PageCount();
}

void PageHost::ShowPage(QWidget* page) {
    if (page == nullptr || page == visible_) return;
    QWidget* old = visible_;
    visible_ = page;
    if (old) old->hide();
    page->show();
}

QWidget* PageHost::Page(int number) const {
    if (number < 1 || number > PageCount()) return nullptr;
    return pages_[static_cast<std::size_t>(number - 1)];
}

}  // namespace workbench
