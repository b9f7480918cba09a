// simserver.exe: the simulator stand-in on Windows. Serves the recorder's
// link as the simulator's interface module does, behind a hidden top-level
// window of the module's class (or its network client's); its options and
// console are SimServerStartUp's.

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// clang-format off: shellapi.h needs the types of windows.h first.
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "fsuipc/core/IpcProtocol.h"
#include "simulator/core/SimServerStartUp.h"
#include "simulator/core/SimulatorState.h"
#include "simulator/core/StandInConsole.h"

namespace {

constexpr UINT_PTR kScenarioTimer = 1;
constexpr UINT kScenarioTickMs = 50;
constexpr UINT kKeysMessage = WM_APP + 1;

using simulator::Answering;

struct StandIn {
    simulator::SimulatorState* state = nullptr;
    UINT message = 0;
    Answering answering = Answering::Normally;
    HANDLE quit = nullptr;  // set once q is typed, also while a request is held
};
StandIn g_standIn;

// What the module does with one request: the area named by the atom, walked
// and served in place, released again before the answer.
LRESULT ServeRequest(WPARAM atom) {
    char name[256];
    if (GlobalGetAtomNameA(static_cast<ATOM>(atom), name, sizeof name) == 0) return 0;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (mapping == nullptr) return 0;
    auto* view = static_cast<std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    bool served = false;
    if (view != nullptr) {
        // Never walk past what was mapped, whatever the client made.
        MEMORY_BASIC_INFORMATION region{};
        std::size_t size = 0;
        if (VirtualQuery(view, &region, sizeof region) != 0) {
            size = std::min<std::size_t>(region.RegionSize, ipc::wire::kExchangeAreaSize);
        }
        served = g_standIn.state->ServeArea(view, size);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return served ? 1 : 0;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_standIn.message && message != 0) {
        switch (g_standIn.answering) {
            case Answering::Never:
                // Held until the stand-in quits: the client's tries time out.
                WaitForSingleObject(g_standIn.quit, INFINITE);
                return 0;
            case Answering::Zero:
                return 0;
            case Answering::Normally:
                return ServeRequest(wParam);
        }
    }
    switch (message) {
        case WM_TIMER:
            g_standIn.state->RunDueSteps();
            return 0;
        case kKeysMessage: {
            const char key = static_cast<char>(wParam);
            if (!simulator::TakeKeys(*g_standIn.state, &key, 1)) DestroyWindow(window);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Keys are optional: when standard input ends, or is not there at all, the
// stand-in serves on until it is stopped.
void ReadKeys(HWND window) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD n = 0;
    while (input != nullptr && input != INVALID_HANDLE_VALUE &&
           ReadFile(input, buffer, sizeof buffer, &n, nullptr) && n > 0) {
        for (DWORD i = 0; i < n; ++i) {
            if (buffer[i] == 'q') SetEvent(g_standIn.quit);
            // The state belongs to the window's thread.
            PostMessageA(window, kKeysMessage, static_cast<unsigned char>(buffer[i]), 0);
            if (buffer[i] == 'q') return;
        }
    }
}

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

// The arguments main() is given are in the ANSI code page, which cannot hold
// every folder name; the cores take paths as UTF-8. Without the program's name.
std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

// The module's window: top-level, never shown, and the only one of its class,
// since two modules under one class would split the clients between them.
HWND MakeModuleWindow(const std::string& className) {
    using simulator::SimServerNote;
    if (FindWindowExA(nullptr, nullptr, className.c_str(), nullptr) != nullptr) {
        SimServerNote("another module already serves \"" + className + "\"");
        return nullptr;
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassA(&windowClass) == 0) {
        SimServerNote("cannot register the window class \"" + className + "\"");
        return nullptr;
    }
    HWND window = CreateWindowExA(0, className.c_str(), "simserver", WS_OVERLAPPED, 0, 0, 0, 0,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) SimServerNote("cannot create the window \"" + className + "\"");
    return window;
}

}  // namespace

int main() {
    simulator::SimServerStart start = simulator::StartSimServer(Arguments());
    if (!start.state) return start.exitCode;
    g_standIn.state = start.state.get();
    g_standIn.answering = start.options.answering;
    g_standIn.quit = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_standIn.message = RegisterWindowMessageA(ipc::wire::kMessageName);
    if (g_standIn.message == 0 || g_standIn.quit == nullptr) {
        simulator::SimServerNote("cannot register the link's message");
        return 1;
    }
    HWND window = MakeModuleWindow(start.options.name);
    if (window == nullptr) return 1;
    SetTimer(window, kScenarioTimer, kScenarioTickMs, nullptr);
    simulator::NoteServing(start.options.name);

    std::thread(ReadKeys, window).detach();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
