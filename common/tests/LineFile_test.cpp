#include "common/core/LineFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "common/tests/ScratchFolder.h"

#ifdef _WIN32
#include <windows.h>
// <windows.h> names its own ReplaceFile.
#undef ReplaceFile
#else
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "common/tests/FileSizeLimit.h"
#endif

namespace common {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::ThrowsMessage;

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
    EXPECT_THAT([&] { LoadLines(path); },
                ThrowsMessage<RuntimeError>(StrEq("Cannot open file " + path)));
}

TEST(LineFile, ReplaceInAMissingFolderIsCannotCreate) {
    ScratchFolder dir;
    const std::string path = dir.File("nowhere/out.txt");
    EXPECT_THAT([&] { SaveLines(path, {"x"}); },
                ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)));
}

// A backup name that cannot take the old file (here a folder stands there)
// keeps what it holds, and the file is saved all the same.
TEST(LineFile, ABackupNameThatCannotBeReplacedDoesNotStopTheSave) {
    ScratchFolder dir;
    const std::string path = dir.File("Report.log");
    const std::string backup = dir.File("Report.BAK");
    WriteRaw(path, "old\r\n");
    fs::create_directory(backup);
    WriteRaw(dir.File("Report.BAK") + kPathSeparator + "kept", "kept\r\n");

    ReplaceFile(path, "new\r\n", backup);
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    EXPECT_TRUE(fs::is_directory(backup));
    EXPECT_EQ(ReadFileBytes(backup + kPathSeparator + "kept"), "kept\r\n");
    EXPECT_EQ(EntryCount(dir), 2u) << "no temporary file may be left behind";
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

    // Read-only by its mode bits, for an administrator too, whom the system
    // would let write anything.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_THAT([&] { SaveLines(path, {"newer"}); },
                ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)))
        << "a read-only file was replaced";
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    EXPECT_EQ(EntryCount(dir), 1u);
}

// Through a symbolic link the file it names is replaced, keeping its rights and
// owner, and the link stays a link.
TEST(LineFile, ReplacesTheFileALinkNames) {
    struct Link {
        std::string name;
        std::string to;
    };
    struct Case {
        std::string what;
        std::vector<Link> links;  // made in this order, relative to the folder
        std::string real;         // the file that must receive the text
        bool realExists;
    };
    const Case cases[] = {
        {"a plain file", {}, "Report.log", true},
        {"a link beside its file", {{"Report.log", "real.log"}}, "real.log", true},
        {"a link into another folder", {{"Report.log", "data/real.log"}}, "data/real.log", true},
        {"a chain through a linked folder",
         {{"hop", "data/real.log"},
          {"linked", "data"},
          {"Report.log", "../top/linked/x"},
          {"linked/x", "../hop"}},
         "data/real.log",
         true},
        {"a dangling link", {{"Report.log", "data/new.log"}}, "data/new.log", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const fs::path top = fs::path(dir.Path()) / "top";
        fs::create_directories(top / "data");
        for (const auto& l : c.links) fs::create_symlink(l.to, top / l.name);
        const fs::path real = top / c.real;
        if (c.realExists) {
            WriteRaw(real.string(), "old\r\n");
            fs::permissions(real,
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        const bool root = ::geteuid() == 0;
        if (root && c.realExists) {
            ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
        }
        const auto listing = [&] {
            std::vector<fs::path> paths;
            for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
                paths.push_back(e.path());
            std::sort(paths.begin(), paths.end());
            return paths;
        };
        auto before = listing();
        if (!c.realExists) {
            before.push_back(real);
            std::sort(before.begin(), before.end());
        }

        SaveLines((top / "Report.log").string(), {"new"});

        EXPECT_EQ(ReadFileBytes(real.string()), "new\r\n");
        EXPECT_EQ(ReadFileBytes((top / "Report.log").string()), "new\r\n");
        EXPECT_EQ(fs::is_symlink(top / "Report.log"), !c.links.empty());
        EXPECT_EQ(listing(), before) << "no temporary file may be left behind";
        if (c.realExists) {
            struct stat st {};
            ASSERT_EQ(::stat(real.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            if (root) {
                EXPECT_EQ(st.st_uid, 65534u);
                EXPECT_EQ(st.st_gid, 65534u);
            }
        }
    }
}

TEST(LineFile, ALoopOfLinksIsCannotCreate) {
    ScratchFolder dir;
    const std::string path = dir.File("Report.log");
    fs::create_symlink("other", path);
    fs::create_symlink("Report.log", dir.File("other"));
    EXPECT_THAT([&] { SaveLines(path, {"x"}); },
                ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)))
        << "wrote through a loop of links";
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(EntryCount(dir), 2u);
}

// A full disk mid-write: the file-size limit makes the write fail the same way.
TEST(LineFile, FailedWriteKeepsTheOldFileWhole) {
    ScratchFolder dir;
    const std::string path = dir.File("report.log");
    WriteRaw(path, "old contents\r\n");

    const Lines big(2000, std::string(70, 'x'));
    // Checked once the limit is lifted: a failure reported under it could not
    // reach a log file.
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
    EXPECT_THAT([&] { SaveLines(path, {"new"}); },
                ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)))
        << "a read-only file was replaced";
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
    EXPECT_THAT([&] { SaveLines(path, {"new contents"}); },
                ThrowsMessage<RuntimeError>(StrEq("Stream write error")));
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
    EXPECT_EQ(EntryCount(dir), 1u) << "no temporary file may be left behind";

    SaveLines(path, {"new contents"});
    EXPECT_EQ(ReadFileBytes(path), "new contents\r\n");
}

// The same with a backup: the previous backup is back in place when the new
// text cannot take the file's place, whether the backup name had one or not.
TEST(LineFile, ASaveThatCannotTakeThePlaceOfAnOpenFileKeepsItsBackup) {
    for (const bool hadBackup : {true, false}) {
        SCOPED_TRACE(hadBackup ? "with a previous backup" : "without one");
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        WriteRaw(path, "old contents\r\n");
        if (hadBackup) WriteRaw(backup, "previous backup\r\n");
        HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_THAT([&] { ReplaceFile(path, "new contents\r\n", backup); },
                    ThrowsMessage<RuntimeError>(StrEq("Stream write error")));
        CloseHandle(held);
        EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
        if (hadBackup)
            EXPECT_EQ(ReadFileBytes(backup), "previous backup\r\n");
        else
            EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(EntryCount(dir), hadBackup ? 2u : 1u) << "no temporary file may be left behind";
    }
}
#endif

}  // namespace common
