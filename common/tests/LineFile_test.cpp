#include "common/core/LineFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "common/tests/InjectedFileCalls.h"
#include "common/tests/ScratchFolder.h"

#ifdef _WIN32
#include <windows.h>
// <windows.h> names its own ReplaceFile.
#undef ReplaceFile
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Any other failure to give the backup name the old file (a busy file system)
// fails the save: otherwise the new text would go in and the replaced one be
// nowhere.
TEST(LineFile, ABackupThatCannotBeMadeFailsTheSave) {
    for (const bool hadBackup : {true, false}) {
        SCOPED_TRACE(hadBackup ? "with a previous backup" : "without one");
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        WriteRaw(path, "old\r\n");
        if (hadBackup) WriteRaw(backup, "previous backup\r\n");
        InjectedFileCalls calls;
        calls.beforeRename = [](const fs::path&, const fs::path& to) {
            return to.filename() == "Report.BAK"
                       ? std::make_error_code(std::errc::device_or_resource_busy)
                       : std::error_code();
        };

        EXPECT_THAT([&] { ReplaceFile(path, "new\r\n", backup); },
                    ThrowsMessage<RuntimeError>(StrEq("Stream write error")));
        EXPECT_EQ(ReadFileBytes(path), "old\r\n");
        if (hadBackup)
            EXPECT_EQ(ReadFileBytes(backup), "previous backup\r\n");
        else
            EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(EntryCount(dir), hadBackup ? 2u : 1u) << "no temporary file may be left behind";
    }
}

// Where the file system has no hard links the previous backup is kept aside as
// a copy, so that a last step that fails can still put it back.
TEST(LineFile, WithoutHardLinksTheBackupStepsStillHoldWholeVersions) {
    for (const bool lastStepFails : {false, true}) {
        SCOPED_TRACE(lastStepFails ? "the last step fails" : "the save succeeds");
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        WriteRaw(path, "old\r\n");
        WriteRaw(backup, "previous backup\r\n");
        InjectedFileCalls calls;
        calls.noLinks = true;
        if (lastStepFails)
            calls.beforeRename = [](const fs::path&, const fs::path& to) {
                return to.filename() == "Report.log"
                           ? std::make_error_code(std::errc::device_or_resource_busy)
                           : std::error_code();
            };

        std::string message;
        try {
            ReplaceFile(path, "new\r\n", backup);
        } catch (const RuntimeError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, lastStepFails ? "Stream write error" : "");
        EXPECT_EQ(ReadFileBytes(path), lastStepFails ? "old\r\n" : "new\r\n");
        EXPECT_EQ(ReadFileBytes(backup), lastStepFails ? "previous backup\r\n" : "old\r\n");
        EXPECT_EQ(EntryCount(dir), 2u) << "no temporary file may be left behind";
    }
}

// Another save of the same file that gets in between: it has just put a second
// name of the same old file on the backup name, so this save's rename onto it
// is between two names of one file, which succeeds and does nothing.
TEST(LineFile, ASaveRacingAnotherLeavesNoScratchFile) {
    ScratchFolder dir;
    const std::string path = dir.File("Report.log");
    const std::string backup = dir.File("Report.BAK");
    WriteRaw(path, "old\r\n");
    WriteRaw(backup, "previous backup\r\n");
    InjectedFileCalls calls;
    calls.beforeRename = [&](const fs::path&, const fs::path& to) {
        if (to.filename() != "Report.BAK") return std::error_code();
        const fs::path other = dir.File("other-writer.tmp");
        fs::create_hard_link(path, other);
        return calls.Real().rename(other, to);
    };

    ReplaceFile(path, "new\r\n", backup);
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    EXPECT_EQ(ReadFileBytes(backup), "old\r\n");
    EXPECT_EQ(EntryCount(dir), 2u) << "no temporary file may be left behind";
}

// The new text reaches the disk before it takes the file's place, and the
// folder after, so that the new name outlives a power cut too. A scratch file
// that only this run reads back waits for neither.
TEST(LineFile, AFlushedSaveWaitsForTheDiskAndACachedOneDoesNot) {
    ScratchFolder dir;
    const std::string path = dir.File("Report.log");
    WriteRaw(path, "old\r\n");
    struct Case {
        Durability durability;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {Durability::kFlushed,
         {"sync Report.log.~tmp", "rename Report.log.~tmp Report.log",
          "sync folder " + dir.Path()}},
        {Durability::kCached, {"rename Report.log.~tmp Report.log"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.durability == Durability::kFlushed ? "flushed" : "cached");
        InjectedFileCalls calls;
        SaveLines(path, {"new"}, c.durability);
        EXPECT_EQ(calls.calls, c.calls);
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");
        EXPECT_EQ(EntryCount(dir), 1u);
    }
}

#ifndef _WIN32
// A backup name that is a symbolic link, even one to the file itself, is
// replaced by the old text; the link is not followed.
TEST(LineFile, ABackupNameThatIsALinkIsReplacedNotFollowed) {
    struct Case {
        std::string what;
        std::string linkTo;
    };
    const Case cases[] = {
        {"a link to the file itself", "Report.log"},
        {"a link to another file", "other.log"},
        {"a dangling link", "missing.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        WriteRaw(path, "old\r\n");
        WriteRaw(dir.File("other.log"), "other\r\n");
        fs::create_symlink(c.linkTo, backup);

        ReplaceFile(path, "new\r\n", backup);
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");
        EXPECT_FALSE(fs::is_symlink(backup));
        EXPECT_EQ(ReadFileBytes(backup), "old\r\n");
        EXPECT_EQ(ReadFileBytes(dir.File("other.log")), "other\r\n");
        EXPECT_EQ(EntryCount(dir), 3u) << "no temporary file may be left behind";
    }
}

// A save killed mid-way leaves its scratch files; the next save of the file
// removes them, but not those of a save that is still under way.
TEST(LineFile, ASaveRemovesWhatKilledSavesLeftButNotWhatLiveOnesWrite) {
    ScratchFolder dir;
    const std::string path = dir.File("Report.log");
    const std::string backup = dir.File("Report.BAK");
    WriteRaw(path, "old\r\n");
    WriteRaw(backup, "previous backup\r\n");
    WriteRaw(dir.File("Other.log"), "other\r\n");
    const auto scratchFiles = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().extension() == ".tmp") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };

    // A save that stops for good just before its text takes the file's place.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(ready[0]);
        InjectedFileCalls calls;
        calls.beforeRename = [&](const fs::path&, const fs::path& to) {
            if (to.filename() == "Report.log") {
                if (::write(ready[1], "x", 1) != 1) ::_exit(1);
                for (;;) ::pause();
            }
            return std::error_code();
        };
        try {
            ReplaceFile(path, "killed save\r\n", backup);
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    // Its new text, and the previous backup kept aside for a failing last step.
    const auto left = scratchFiles();
    ASSERT_EQ(left.size(), 2u);

    ReplaceFile(path, "saved meanwhile\r\n", backup);
    EXPECT_EQ(scratchFiles(), left) << "removed the files of a save under way";
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ReplaceFile(dir.File("Other.log"), "other, saved\r\n");
    EXPECT_EQ(scratchFiles(), left) << "a save of another file removed this file's";

    ReplaceFile(path, "new\r\n", backup);
    EXPECT_EQ(scratchFiles(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    EXPECT_EQ(ReadFileBytes(backup), "saved meanwhile\r\n");
}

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

// A full disk, as the file-size limit makes it: a long text fails in the
// write, a short one only when the stream's buffer is flushed at the end.
TEST(LineFile, FailedWriteKeepsTheOldFileWhole) {
    struct Case {
        std::string what;
        Lines lines;
        std::uint64_t room;
    };
    const Case cases[] = {
        {"a write past the room left", Lines(2000, std::string(70, 'x')), 4096},
        {"a final flush past the room left", {"new"}, 3},
    };
    for (const auto& c : cases) {
        for (const auto durability : {Durability::kFlushed, Durability::kCached}) {
            SCOPED_TRACE(c.what + (durability == Durability::kFlushed ? ", flushed" : ", cached"));
            ScratchFolder dir;
            const std::string path = dir.File("report.log");
            WriteRaw(path, "old contents\r\n");
            // Checked once the limit is lifted: a failure reported under it could
            // not reach a log file.
            std::string message;
            {
                FileSizeLimit small(c.room);
                ASSERT_TRUE(small.Applied());
                try {
                    SaveLines(path, c.lines, durability);
                } catch (const RuntimeError& e) {
                    message = e.what();
                }
            }
            EXPECT_EQ(message, "Stream write error");
            EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
            EXPECT_EQ(EntryCount(dir), 1u);
        }
    }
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
                    ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)));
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
