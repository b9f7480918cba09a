/*
 * Runs UpdateLog on the page with the context's flight folder, locale and dialogs.
 */
#include "workbench/qt/UpdateLogButton.h"

#include "workbench/core/UpdateLog.h"

namespace workbench {

void UpdateLogOnPage(UpdateLogPage& page, WorkbenchContext& context) {
    UpdateLog(page, context.settings.FlightDir, context.locale, context.dialogs);
}

}  // namespace workbench
