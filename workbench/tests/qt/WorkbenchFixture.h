#pragma once

#include <string>

#include "common/tests/MemorySettingsStore.h"
#include "common/tests/ScratchFolder.h"
#include "workbench/core/MailClient.h"
#include "workbench/qt/WorkbenchContext.h"
#include "workbench/tests/FakeServices.h"

namespace workbench {

// A mail client that takes every message.
class AcceptingMail : public MailClient {
  public:
    std::vector<std::string> sent;
    int SendMail(const std::string& body) override {
        sent.push_back(body);
        return 0;
    }
};

// Everything a workbench window needs, in memory: the store, the settings,
// dialogs that answer from fields, files in a scratch folder.
struct TestWorkbench {
    common::ScratchFolder scratch;
    common::MemorySettingsStore store;
    common::PilotSettings settings;
    FakeDialogs dialogs;
    FakeFiles files{scratch.Path()};
    AcceptingMail mail;
    WorkbenchContext context{settings, store, dialogs, files, mail, common::Locale{}};
};

}  // namespace workbench
