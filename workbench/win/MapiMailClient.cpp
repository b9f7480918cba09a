#include "workbench/win/MapiMailClient.h"

#include <windows.h>
// clang-format off: mapi.h needs the types of windows.h first.
#include <mapi.h>
// clang-format on

namespace workbench {

static_assert(MapiMailClient::kSendFlags == (MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_DIALOG));

HMODULE MapiMailClient::LoadSystemMapi() {
    return LoadLibraryExW(L"MAPI32.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

MapiMailClient::MapiMailClient(Loader load) : load_(load) {}

int MapiMailClient::SendMail(const std::string& body) {
    HMODULE mapi = load_();
    if (!mapi) return kNoSimpleMapi;
    // GetProcAddress gives a generic function pointer; the cast through void*
    // is the documented way to reach the real signature.
    auto send = reinterpret_cast<LPMAPISENDMAIL>(
        reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMail")));
    int result = kNoSimpleMapi;
    if (send) {
        // The note text is the only field set; MAPI takes it as LPSTR but
        // does not write to it.
        std::string text = body;
        MapiMessage message{};
        message.lpszNoteText = text.data();
        result = static_cast<int>(send(0, 0, &message, kSendFlags, 0));
    }
    FreeLibrary(mapi);
    return result;
}

}  // namespace workbench
