#pragma once

#include "workbench/core/UpdateLogInput.h"
#include "workbench/qt/WorkbenchContext.h"

namespace workbench {

// What the "Update Log" button of the editor page does: merges "FS98.log" of
// the pilot's flight folder into the page's text, through the page's caption
// and busy pointer and the context's dialogs. Errors reach the caller.
void UpdateLogOnPage(UpdateLogPage& page, WorkbenchContext& context);

}  // namespace workbench
