#pragma once

#include <QWidget>

#include "workbench/qt/WorkbenchContext.h"

namespace workbench {

// The welcome page: the program's motto on a toothed banner over a
// patterned sky. It has no behaviour.
class TFOverView : public QWidget {
    Q_OBJECT
  public:
    explicit TFOverView(WorkbenchContext& context, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace workbench
