#include "common/core/LineFile.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "common/tests/InjectedFileCalls.h"
#include "common/tests/RawFiles.h"
#include "common/tests/ScratchFolder.h"

namespace common {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::ThrowsMessage;

// The default flight folder is "C:\\", so the log's path has the separator
// twice; Windows reads that as one.
TEST(LineFile, TheDriveRootJoinedWithANameNamesTheFileInTheRoot) {
    const std::string name = "FS98-" + std::to_string(GetCurrentProcessId()) + ".log";
    const std::string joined = JoinPath("C:\\", name);
    EXPECT_EQ(joined, "C:\\\\" + name);

    SaveLines(joined, {"line"});
    const std::string inRoot = "C:\\" + name;
    EXPECT_EQ(ReadFileBytes(inRoot), "line\r\n");
    EXPECT_TRUE(fs::equivalent(joined, inRoot));
    fs::remove(inRoot);
}

// The file's read-only attribute is what a pilot sets in Explorer; unlike
// POSIX permissions it binds an administrator too.
TEST(LineFile, ReadOnlyFileIsRefusedAndKeptWhole) {
    ScratchFolder dir;
    const std::string path = dir.File("FS98.log");
    WriteRaw(path, "old\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THAT([&] { SaveLines(path, {"new"}); },
                ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)))
        << "a read-only file was replaced";
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(EntryCount(dir), 1u);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program holding the file open without letting it be deleted (an
// editor, a viewer) keeps the new text from taking its place: the file cannot
// be created anew, whether it was held when the save began or only taken while
// the new text was written.
TEST(LineFile, ReplaceThatCannotTakeThePlaceOfAnOpenFileKeepsTheOldOne) {
    for (const bool heldFirst : {true, false}) {
        SCOPED_TRACE(heldFirst ? "held when the save begins" : "taken while the text is written");
        ScratchFolder dir;
        const std::string path = dir.File("FS98.log");
        WriteRaw(path, "old contents\r\n");
        HANDLE held = INVALID_HANDLE_VALUE;
        const auto hold = [&] {
            held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            return held != INVALID_HANDLE_VALUE;
        };
        InjectedFileCalls calls;
        if (heldFirst)
            ASSERT_TRUE(hold());
        else
            calls.beforeRename = [&](const fs::path&, const fs::path&) {
                EXPECT_TRUE(hold());
                return std::error_code();
            };
        EXPECT_THAT([&] { SaveLines(path, {"new contents"}); },
                    ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)));
        CloseHandle(held);
        EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
        EXPECT_EQ(EntryCount(dir), 1u) << "no temporary file may be left behind";

        calls.beforeRename = nullptr;
        SaveLines(path, {"new contents"});
        EXPECT_EQ(ReadFileBytes(path), "new contents\r\n");
    }
}

// The same with a backup: the previous backup is back in place when the new
// text cannot take the file's place, whether the backup name had one or not.
// A program that lets others delete the file it holds (a virus scanner, an
// indexer) still keeps a rename from replacing it: the file can be made, but
// not written in place.
TEST(LineFile, ASaveThatCannotTakeThePlaceOfAnOpenFileKeepsItsBackup) {
    struct Case {
        std::string what;
        DWORD sharing;
        std::string error;  // with the path where "Cannot create file"
    };
    const Case cases[] = {
        {"an editor", FILE_SHARE_READ | FILE_SHARE_WRITE, "Cannot create file "},
        {"a scanner", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, "Stream write error"},
    };
    for (const auto& c : cases) {
        for (const bool hadBackup : {true, false}) {
            SCOPED_TRACE(c.what + (hadBackup ? ", with a previous backup" : ", without one"));
            ScratchFolder dir;
            const std::string path = dir.File("Report.log");
            const std::string backup = dir.File("Report.BAK");
            WriteRaw(path, "old contents\r\n");
            if (hadBackup) WriteRaw(backup, "previous backup\r\n");
            HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, c.sharing, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            const std::string error = c.error == "Stream write error" ? c.error : c.error + path;
            EXPECT_THAT([&] { ReplaceFileWhole(path, "new contents\r\n", backup); },
                        ThrowsMessage<RuntimeError>(StrEq(error)));
            CloseHandle(held);
            EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
            if (hadBackup)
                EXPECT_EQ(ReadFileBytes(backup), "previous backup\r\n");
            else
                EXPECT_FALSE(fs::exists(backup));
            EXPECT_EQ(EntryCount(dir), hadBackup ? 2u : 1u)
                << "no temporary file may be left behind";
        }
    }
}

// A backup that another program holds cannot be replaced: the save fails, and
// leaves nothing behind that the next one, once the holder has let go, would
// take for the files of a save under way.
TEST(LineFile, AHeldBackupFailsTheSaveAndLeavesNoScratchFile) {
    const DWORD sharings[] = {FILE_SHARE_READ | FILE_SHARE_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (const DWORD sharing : sharings) {
        SCOPED_TRACE(sharing);
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        WriteRaw(path, "old contents\r\n");
        WriteRaw(backup, "previous backup\r\n");
        HANDLE held = CreateFileA(backup.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_THAT([&] { ReplaceFileWhole(path, "new contents\r\n", backup); },
                        ThrowsMessage<RuntimeError>(StrEq("Stream write error")));
        CloseHandle(held);
        EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
        EXPECT_EQ(ReadFileBytes(backup), "previous backup\r\n");

        ReplaceFileWhole(path, "new contents\r\n", backup);
        EXPECT_EQ(ReadFileBytes(path), "new contents\r\n");
        EXPECT_EQ(ReadFileBytes(backup), "old contents\r\n");
        EXPECT_EQ(EntryCount(dir), 2u) << "scratch files left behind";
    }
}

}  // namespace common
