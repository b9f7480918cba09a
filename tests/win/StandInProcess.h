#pragma once

// simserver.exe as a child process of a test: started with its switches,
// ready once its window is there, keys typed into its standard input, its
// standard output (and notes) collected. Window classes are fixed names, so
// only one stand-in per class may run at a time: the tests that use this run
// one after another.

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fsuipc/core/IpcProtocol.h"

namespace ipc {

class StandInProcess {
  public:
    explicit StandInProcess(const std::vector<std::string>& switches = {}) {
        for (std::size_t i = 0; i + 1 < switches.size(); ++i) {
            if (switches[i] == "--class") className_ = switches[i + 1];
        }
        if (Window() != nullptr) throw std::runtime_error("a " + className_ + " window is there");
        std::string command = "\"" SIMSERVER_PATH "\"";
        for (const auto& s : switches) command += " \"" + s + "\"";
        // Switches are UTF-8, as paths are everywhere in the kit.
        std::wstring wideCommand(command.size(), L'\0');
        wideCommand.resize(static_cast<std::size_t>(
            MultiByteToWideChar(CP_UTF8, 0, command.data(), static_cast<int>(command.size()),
                                wideCommand.data(), static_cast<int>(wideCommand.size()))));

        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE inRead = nullptr, outWrite = nullptr;
        if (!CreatePipe(&inRead, &input_, &inherit, 0) ||
            !CreatePipe(&output_, &outWrite, &inherit, 0)) {
            throw std::runtime_error("no pipes");
        }
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inRead;
        startup.hStdOutput = outWrite;
        startup.hStdError = outWrite;
        const bool started = CreateProcessW(nullptr, wideCommand.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &startup, &process_);
        pipeEndsInStandIn_ = {inRead, outWrite};
        CloseHandle(inRead);
        CloseHandle(outWrite);
        if (!started) throw std::runtime_error("cannot start " + command);
        reader_ = std::thread([this, process = process_.hProcess] { Collect(process); });

        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Window() == nullptr) {
            if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0 ||
                std::chrono::steady_clock::now() > until) {
                Kill();
                throw std::runtime_error("no window from " + command + ": " + Output());
            }
        }
    }
    ~StandInProcess() { Kill(); }
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    DWORD ProcessId() const { return process_.dwProcessId; }
    // The stand-in's own handles of its input and output pipes: it inherited
    // them under the values they had here, so they name the pipes in the
    // stand-in's process (and in no other).
    std::array<HANDLE, 2> PipeEndsInStandIn() const { return pipeEndsInStandIn_; }

    HWND Window() const { return FindWindowExA(nullptr, nullptr, className_.c_str(), nullptr); }

    void Type(const std::string& keys) {
        DWORD written = 0;
        WriteFile(input_, keys.data(), static_cast<DWORD>(keys.size()), &written, nullptr);
    }

    // Ends the stand-in at once and waits until its window is gone.
    void Kill() {
        if (process_.hProcess == nullptr) return;
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, INFINITE);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Window() != nullptr && std::chrono::steady_clock::now() < until) Sleep(20);
        if (reader_.joinable()) reader_.join();
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = {};
        CloseHandle(input_);
        input_ = nullptr;
        CloseHandle(output_);
        output_ = nullptr;
    }

    std::string Output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_text_;
    }

    // The "MSG " lines printed so far, waiting up to `wait` for `count` of them.
    std::vector<std::string> Messages(std::size_t count = 0,
                                      std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            std::vector<std::string> messages;
            std::istringstream lines(Output());
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.rfind("MSG ", 0) == 0) messages.push_back(line.substr(4));
            }
            if (messages.size() >= count || std::chrono::steady_clock::now() > until) {
                return messages;
            }
            Sleep(20);
        }
    }

  private:
    // Reads only what is there, and ends once the stand-in has ended and all
    // it wrote is taken: a read that waits for the pipe's end waits for ever
    // when anything else still holds the stand-in's end of the pipe.
    void Collect(HANDLE process) {
        for (bool ended = false;;) {
            DWORD available = 0;
            if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) return;
            if (available == 0) {
                if (ended) return;
                // Whatever it wrote before it ended is in the pipe by now.
                ended = WaitForSingleObject(process, 20) == WAIT_OBJECT_0;
                continue;
            }
            char buffer[512];
            DWORD n = 0;
            if (!ReadFile(output_, buffer, std::min<DWORD>(available, sizeof buffer), &n,
                          nullptr)) {
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            output_text_.append(buffer, n);
        }
    }

    std::string className_ = ipc::wire::kModuleName;
    PROCESS_INFORMATION process_{};
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    std::array<HANDLE, 2> pipeEndsInStandIn_{};
    std::thread reader_;
    std::mutex mutex_;
    std::string output_text_;
};

}  // namespace ipc
