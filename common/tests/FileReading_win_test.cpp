#include "common/core/LineFile.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "common/core/RuntimeError.h"

namespace common {

using testing::StrEq;
using testing::ThrowsMessage;

// A pipe the pilot names, or a device, is no file: it is refused at once, not
// read until its writer ends or, for a device, without end.
TEST(FileReading, APipeOrADeviceIsRefusedWithoutWaiting) {
    const std::string pipe = "\\\\.\\pipe\\velmara-test-" + std::to_string(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // A reader that waits for the pipe's writer is let go after a few seconds,
    // so that the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> readerWaited{false};
    std::thread guard([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (wake.wait_for(lock, std::chrono::seconds(3), [&] { return done; })) return;
        readerWaited = true;
        DisconnectNamedPipe(server);
    });
    for (const std::string& path : {pipe, std::string("NUL")}) {
        SCOPED_TRACE(path);
        EXPECT_THAT([&] { ReadFileBytes(path); },
                    ThrowsMessage<RuntimeError>(StrEq("Cannot open file " + path)));
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    wake.notify_all();
    guard.join();
    CloseHandle(server);
    EXPECT_FALSE(readerWaited) << "the reading waited for the pipe's writer";
}

}  // namespace common
