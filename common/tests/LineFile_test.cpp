#include "LineFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RuntimeError.h"
#include "ScratchFolder.h"

#ifdef _WIN32
#include <windows.h>

#include "Paths.h"
#else
#include <unistd.h>

#include "FileSizeLimit.h"
#endif

namespace fs = std::filesystem;

namespace {

std::size_t EntryCount(const ScratchFolder& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.Path()), {}));
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(LineFile, SplitsAtEveryKindOfLineBreak) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("ab\0cd\r\ne", 8), {"ab"}},
        {std::string("\0abc", 4), {}},
        {"\xE9t\xE9\r\n", {"\xE9t\xE9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

TEST(LineFile, SavesWithCrLfAfterEveryLineAndReadsBack) {
    ScratchFolder dir;
    const std::string path = dir.File("out.txt");
    const Lines lines = {"first", "", "\xB0 last"};
    SaveLines(path, lines);
    EXPECT_EQ(ReadFileBytes(path), "first\r\n\r\n\xB0 last\r\n");
    EXPECT_EQ(LoadLines(path), lines);

    SaveLines(path, {});
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_EQ(EntryCount(dir), 1u) << "no temporary file may be left behind";
}

// A Ctrl-Z ends a file read in the Windows C runtime's text mode, which also
// turns CR LF into LF: only a binary read returns every byte.
TEST(LineFile, ReadsEveryByteAsItStands) {
    ScratchFolder dir;
    const std::string path = dir.File("raw.log");
    const std::string bytes = "a\r\n\x1A b\rc\n\r\n";
    WriteRaw(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(LoadLines(path), (Lines{"a", "\x1A b", "c", ""}));
}

TEST(LineFile, MissingFileCannotBeOpened) {
    ScratchFolder dir;
    const std::string path = dir.File("missing.log");
    try {
        LoadLines(path);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
}

TEST(LineFile, ReplaceInAMissingFolderIsCannotCreate) {
    ScratchFolder dir;
    const std::string path = dir.File("nowhere/out.txt");
    try {
        SaveLines(path, {"x"});
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
}

#ifndef _WIN32
TEST(LineFile, ReplacedFileKeepsItsPermissionsAndReadOnlyStaysUntouched) {
    ScratchFolder dir;
    const std::string path = dir.File("shared.log");
    WriteRaw(path, "old\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveLines(path, {"new"});
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    if (::geteuid() != 0) {  // root may write anything, read-only or not
        fs::permissions(path, fs::perms::owner_read);
        EXPECT_THROW(SaveLines(path, {"newer"}), RuntimeError);
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    }
}

// A full disk mid-write: the file-size limit makes the write fail the same way.
TEST(LineFile, FailedWriteKeepsTheOldFileWhole) {
    ScratchFolder dir;
    const std::string path = dir.File("report.log");
    WriteRaw(path, "old contents\r\n");

    const Lines big(2000, std::string(70, 'x'));
    std::string message;
    {
        FileSizeLimit small(4096);
        ASSERT_TRUE(small.Applied());
        try {
            SaveLines(path, big);
        } catch (const RuntimeError& e) {
            message = e.what();
        }
    }

    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
    EXPECT_EQ(EntryCount(dir), 1u);
}
#endif

#ifdef _WIN32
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
    try {
        SaveLines(path, {"new"});
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(EntryCount(dir), 1u);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program holding the file open without letting it be deleted (an
// editor, a viewer) makes the final rename fail, after the new text was
// written in full.
TEST(LineFile, ReplaceThatCannotTakeThePlaceOfAnOpenFileKeepsTheOldOne) {
    ScratchFolder dir;
    const std::string path = dir.File("FS98.log");
    WriteRaw(path, "old contents\r\n");
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string message;
    try {
        SaveLines(path, {"new contents"});
    } catch (const RuntimeError& e) {
        message = e.what();
    }
    CloseHandle(held);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
    EXPECT_EQ(EntryCount(dir), 1u) << "no temporary file may be left behind";

    SaveLines(path, {"new contents"});
    EXPECT_EQ(ReadFileBytes(path), "new contents\r\n");
}
#endif
