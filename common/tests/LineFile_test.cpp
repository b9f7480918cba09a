#include "common/core/LineFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "common/tests/InjectedFileCalls.h"
#include "common/tests/RawFiles.h"
#include "common/tests/ScratchFolder.h"

namespace common {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// A rename onto `name` fails as one onto a file another program holds.
auto BusyRenameOnto(std::string name) {
    return [name](const fs::path&, const fs::path& to) {
        return to.filename() == name ? std::make_error_code(std::errc::device_or_resource_busy)
                                     : std::error_code();
    };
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

    ReplaceFileWhole(path, "new\r\n", backup);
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
        calls.beforeRename = BusyRenameOnto("Report.BAK");

        EXPECT_THAT([&] { ReplaceFileWhole(path, "new\r\n", backup); },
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
        if (lastStepFails) calls.beforeRename = BusyRenameOnto("Report.log");

        std::string message;
        try {
            ReplaceFileWhole(path, "new\r\n", backup);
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

    ReplaceFileWhole(path, "new\r\n", backup);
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

// The old text already stands on the backup name when the last step fails; a
// file that had no backup must not be left with one, or a later look would
// take it for a version the pilot kept.
TEST(LineFile, AFailedSaveOfAFileWithoutBackupLeavesNone) {
    for (const bool noLinks : {false, true}) {
        SCOPED_TRACE(noLinks ? "without hard links" : "with hard links");
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        WriteRaw(path, "old\r\n");
        InjectedFileCalls calls;
        calls.noLinks = noLinks;
        calls.beforeRename = BusyRenameOnto("Report.log");

        EXPECT_THAT([&] { ReplaceFileWhole(path, "new\r\n", backup); },
                    ThrowsMessage<RuntimeError>(StrEq("Stream write error")));
        EXPECT_EQ(ReadFileBytes(path), "old\r\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(backup)));
        EXPECT_EQ(EntryCount(dir), 1u) << "no temporary file may be left behind";
    }
}

// A file that cannot be looked at (a disk or a network folder that does not
// answer) is not a file that is not there: taken for one, the save would drop
// the old text and the previous backup.
TEST(LineFile, AFileThatCannotBeLookedAtFailsTheSaveWithBothFilesKept) {
    struct Case {
        std::string failing;
        std::errc error;
    };
    const Case cases[] = {
        {"Report.log", std::errc::io_error},
        {"Report.log", std::errc::permission_denied},
        {"Report.BAK", std::errc::io_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing + ": " + std::make_error_code(c.error).message());
        const ReportAndBackup files;
        const ScratchFolder& dir = files.dir;
        const std::string& path = files.path;
        const std::string& backup = files.backup;
        InjectedFileCalls calls;
        calls.beforeStatus = [&](const fs::path& file) {
            return file.filename() == c.failing ? std::make_error_code(c.error) : std::error_code();
        };

        EXPECT_THAT(
            [&] { ReplaceFileWhole(path, "new\r\n", backup); },
            ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + dir.File(c.failing))));
        EXPECT_EQ(ReadFileBytes(path), "old\r\n");
        EXPECT_EQ(ReadFileBytes(backup), "previous backup\r\n");
        EXPECT_EQ(EntryCount(dir), 2u) << "no temporary file may be left behind";
    }
}

// The new name is in place when its folder fails to reach the disk: the new
// text stays in the file and the old one in the backup, and the pilot hears
// that the save may not last.
TEST(LineFile, AFolderThatFailsToReachTheDiskFailsTheSaveWithTheNewTextInPlace) {
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without one");
        const ReportAndBackup files;
        const ScratchFolder& dir = files.dir;
        const std::string& path = files.path;
        const std::string& backup = files.backup;
        InjectedFileCalls calls;
        calls.folderSyncError = std::make_error_code(std::errc::io_error);

        EXPECT_THAT([&] { ReplaceFileWhole(path, "new\r\n", withBackup ? backup : ""); },
                    ThrowsMessage<RuntimeError>(StrEq("Stream write error")));
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");
        EXPECT_EQ(ReadFileBytes(backup), withBackup ? "old\r\n" : "previous backup\r\n");
        EXPECT_EQ(EntryCount(dir), 2u) << "no temporary file may be left behind";
    }
}

// A name as long as the file system takes is saved, with its backup: the
// scratch names beside it must fit too.
TEST(LineFile, SavesAFileWithTheLongestNameTheFileSystemTakes) {
    // U+00E9, two bytes in UTF-8: a name of 255 bytes with ".log", whose
    // scratch stem must not end mid-character where names count bytes.
    std::string accented = "rr";
    for (int i = 0; i < 124; ++i) accented += "\xC3\xA9";
    accented += "r";
    for (const std::string& stem : {std::string(251, 'r'), accented}) {
        SCOPED_TRACE(stem);
        ScratchFolder dir;
        // The save takes its paths in UTF-8.
        const auto inDir = [&](const std::string& name) {
            const auto utf8 = (fs::u8path(dir.Path()) / fs::u8path(name)).u8string();
            return std::string(utf8.begin(), utf8.end());
        };
        const std::string path = inDir(stem + ".log");
        const std::string backup = inDir(stem + ".BAK");
        ASSERT_EQ(fs::u8path(path).filename().u8string().size(), 255u);
        InjectedFileCalls calls;
        calls.afterCreate = [&](const fs::path& made, std::FILE*) {
            const auto utf8 = made.filename().u8string();
            const std::string name(utf8.begin(), utf8.end());
            EXPECT_EQ(std::count(name.begin(), name.end(), '\xC3'),
                      std::count(name.begin(), name.end(), '\xA9'))
                << "a character cut in two";
        };
        SaveLines(path, {"old"});
        ReplaceFileWhole(path, "new\r\n", backup);
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");
        EXPECT_EQ(ReadFileBytes(backup), "old\r\n");
        EXPECT_EQ(EntryCount(dir), 2u) << "no temporary file may be left behind";
    }
}

// A save of the same file that starts while another is under way, in the same
// program too, leaves the other's scratch files alone: it holds them.
TEST(LineFile, ASaveLeavesTheScratchFilesOfASaveUnderWayAlone) {
    const ReportAndBackup files;
    const ScratchFolder& dir = files.dir;
    const std::string& path = files.path;
    const std::string& backup = files.backup;
    InjectedFileCalls calls;
    bool inBetween = false;
    calls.beforeRename = [&](const fs::path&, const fs::path& to) {
        if (to.filename() == "Report.log" && !inBetween) {
            inBetween = true;
            ReplaceFileWhole(path, "saved meanwhile\r\n", backup);
        }
        return std::error_code();
    };

    ReplaceFileWhole(path, "new\r\n", backup);
    EXPECT_TRUE(inBetween);
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    EXPECT_EQ(ReadFileBytes(backup), "old\r\n");
    EXPECT_EQ(EntryCount(dir), 2u) << "no temporary file may be left behind";
}

}  // namespace common
