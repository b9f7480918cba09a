#include "workbench/qt/UpdateLogButton.h"

#include "workbench/core/UpdateLog.h"
#include "workbench/qt/UFview.h"

namespace workbench {

namespace {

class EditorPage : public UpdateLogPage {
  public:
    explicit EditorPage(TFView& view) : view_(view) {}
    common::Lines EditorLines() const override { return view_.EditorLines(); }
    void SetEditorLines(const common::Lines& lines) override { view_.SetEditorLines(lines); }
    void SetCaption(const std::string& caption) override { view_.SetCaption(caption); }
    void SetBusyPointer(bool busy) override { view_.SetBusyPointer(busy); }

  private:
    TFView& view_;
};

}  // namespace

void UpdateLogOnPage(TFView& page, WorkbenchContext& context) {
    EditorPage editor(page);
    UpdateLog(editor, context.settings.FlightDir, context.locale, context.dialogs);
}

}  // namespace workbench
