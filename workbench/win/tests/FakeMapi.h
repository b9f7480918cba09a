#pragma once

#include <string>

namespace workbench {

// What the stand-in mail DLL saw of the last MAPISendMail call, with every
// field of the message that must stay empty folded into `otherFields`.
struct FakeMapiCall {
    unsigned long long session = 0;
    unsigned long long parent = 0;
    unsigned long flags = 0;
    unsigned long reserved = 0;
    std::string noteText;
    bool noteTextWasNull = true;
    bool otherFields = true;  // anything but the note text set
};

inline constexpr const char* kFakeMapiDll = "velmara_fake_mapi.dll";

extern "C" {
using FakeMapiSetResultFn = void (*)(unsigned long result);
using FakeMapiLastCallFn = const FakeMapiCall* (*)();
}

}  // namespace workbench
