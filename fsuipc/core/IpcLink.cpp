/*
 * Maps a link result code to the fixed status text shown for it. The code is used as an index into
 * a table of sixteen texts, so the table must stay in the order of the constants in IpcLink.h.
 */
#include "fsuipc/core/IpcLink.h"

#include <array>

namespace ipc {

std::string IpcResultText(std::int32_t code) {
    static const std::array<const char*, 16> kTexts = {
        "Okay",
        "Attempt to Open when already Open",
        "Cannot link to FSUIPC or WideClient",
        "Failed to Register common message with Windows",
        "Failed to create Atom for mapping filename",
        "Failed to create a file mapping object",
        "Failed to open a view to the file map",
        "Incorrect version of FSUIPC, or not FSUIPC",
        "Sim is not version requested",
        "Call cannot execute, link not Open",
        "Call cannot execute: no requests accumulated",
        "IPC timed out all retries",
        "IPC sendmessage failed all retries",
        "IPC request contains bad data",
        "Maybe running on WideClient, but FS not running on Server, or wrong FSUIPC",
        "Read or Write request cannot be added, memory for Process is full",
    };
    // Negative codes and codes of 16 or more fall outside the table and get the empty string
    // rather than a read past its end.
    if (code < 0 || code >= static_cast<std::int32_t>(kTexts.size())) return "";
    return kTexts[static_cast<std::size_t>(code)];
}

}  // namespace ipc
