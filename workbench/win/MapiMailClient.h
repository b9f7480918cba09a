#pragma once

#include <string>

#include "workbench/core/MailClient.h"

// windows.h's HMODULE, named here without bringing all of windows.h along.
struct HINSTANCE__;

namespace workbench {

// Windows' own mail hand-off: Simple MAPI's MAPISendMail from the mail DLL,
// loaded only when a message is sent, so the program starts and runs on a
// system that has no mail program set up at all.
//
// The message carries the body as its note text and nothing else (no
// recipients, no subject); the pilot's mail program shows it in its compose
// window, logging on in a session of its own if it has to, and the call
// returns when that window closes.
class MapiMailClient : public MailClient {
  public:
    using Module = HINSTANCE__*;
    // Loads the mail DLL, or gives null; the client frees it after the call.
    using Loader = Module (*)();

    // MAPI32.DLL from the system folder and nowhere else: loaded by its bare
    // name it would be taken from beside the program or from the current
    // folder first, where anyone who can drop a file gets their code run.
    static Module LoadSystemMapi();

    // `load` finds the mail DLL; tests hand in one of their own.
    explicit MapiMailClient(Loader load = LoadSystemMapi);

    // 0 when the mail program took the message; MAPISendMail's own result
    // when it refused (a cancel too); kNoSimpleMapi when there is no such
    // DLL or it has no MAPISendMail.
    int SendMail(const std::string& body) override;

    static constexpr int kNoSimpleMapi = -1;
    // MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG.
    static constexpr unsigned long kSendFlags = 0x1 | 0x2 | 0x8;

  private:
    Loader load_;
};

}  // namespace workbench
