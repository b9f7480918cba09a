// A stand-in for the mail DLL: it answers MAPISendMail with the result a test
// set and keeps what it was given, so the client's side of the call can be
// checked without a mail program.
#include "workbench/win/tests/FakeMapi.h"

#include <windows.h>
// clang-format off: mapi.h needs the types of windows.h first.
#include <mapi.h>
// clang-format on

namespace {
ULONG nextResult = SUCCESS_SUCCESS;
workbench::FakeMapiCall lastCall;
}  // namespace

extern "C" {

__declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE session, ULONG_PTR parent, lpMapiMessage message, FLAGS flags,
                 ULONG reserved) {
    lastCall = workbench::FakeMapiCall{};
    lastCall.session = session;
    lastCall.parent = parent;
    lastCall.flags = flags;
    lastCall.reserved = reserved;
    if (message) {
        lastCall.noteTextWasNull = message->lpszNoteText == nullptr;
        if (message->lpszNoteText) lastCall.noteText = message->lpszNoteText;
        lastCall.otherFields = message->ulReserved || message->lpszSubject ||
                               message->lpszMessageType || message->lpszDateReceived ||
                               message->lpszConversationID || message->flFlags ||
                               message->lpOriginator || message->nRecipCount || message->lpRecips ||
                               message->nFileCount || message->lpFiles;
    }
    return nextResult;
}

__declspec(dllexport) void FakeMapiSetResult(unsigned long result) {
    nextResult = result;
}

__declspec(dllexport) const workbench::FakeMapiCall* FakeMapiLastCall() {
    return &lastCall;
}
}
