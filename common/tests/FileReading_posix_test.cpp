#include "common/core/LineFile.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/core/RuntimeError.h"
#include "common/tests/RawFiles.h"
#include "common/tests/ScratchFolder.h"
#include "common/tests/UnwrittenFifo.h"

namespace common {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::ThrowsMessage;

// Whatever stands at a name the pilot gives, reading it ends at once: what is
// not a regular file is refused, and opening it waits for no writer.
TEST(FileReading, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    ScratchFolder dir;
    const std::string fifo = dir.File("FS98.log");
    UnwrittenFifo unwritten(fifo);
    fs::create_symlink(fifo, dir.File("link.log"));
    fs::create_symlink("link.log", dir.File("link-to-link.log"));
    fs::create_directory(dir.File("folder.log"));
    for (const std::string name : {"FS98.log", "link.log", "link-to-link.log", "folder.log"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        EXPECT_THAT([&] { ReadFileBytes(path); },
                    ThrowsMessage<RuntimeError>(StrEq("Cannot open file " + path)));
        EXPECT_THAT([&] { LoadLines(path); },
                    ThrowsMessage<RuntimeError>(StrEq("Cannot open file " + path)));
    }
    EXPECT_FALSE(unwritten.ReaderWaited()) << "opening the FIFO waited for a writer";
}

TEST(FileReading, ALinkToARegularFileReadsTheFile) {
    ScratchFolder dir;
    WriteRaw(dir.File("Report.log"), "a\r\nb\r\n");
    fs::create_symlink("Report.log", dir.File("link.log"));
    EXPECT_EQ(ReadFileBytes(dir.File("link.log")), "a\r\nb\r\n");
    EXPECT_EQ(LoadLines(dir.File("link.log")), (Lines{"a", "b"}));
}

namespace {

// Reads `path` in the child of a death test with little memory and a few
// seconds: a reader that takes a device for a file of endless bytes ends the
// child (out of memory, or the alarm) instead of the machine's memory, and
// the test fails.
[[noreturn]] void ExitWithRefusal(const std::string& path) {
    constexpr rlim_t kMemory = rlim_t{1} << 30;
    const rlimit memory{kMemory, kMemory};
    setrlimit(RLIMIT_AS, &memory);
    alarm(10);
    try {
        const std::string bytes = ReadFileBytes(path);
        std::fprintf(stderr, "read %zu bytes\n", bytes.size());
        std::_Exit(2);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::_Exit(e.what() == "Cannot open file " + path ? 0 : 1);
    }
}

}  // namespace

TEST(FileReading, ADeviceIsRefusedWithoutReadingIt) {
    for (const std::string device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        SCOPED_TRACE(device);
        EXPECT_EXIT(ExitWithRefusal(device), testing::ExitedWithCode(0), "");
    }
    ScratchFolder dir;
    fs::create_symlink("/dev/zero", dir.File("FS98.log"));
    EXPECT_EXIT(ExitWithRefusal(dir.File("FS98.log")), testing::ExitedWithCode(0), "");
}

}  // namespace common
