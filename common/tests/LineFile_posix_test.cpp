#include "common/core/LineFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/core/RuntimeError.h"
#include "common/tests/FileSizeLimit.h"
#include "common/tests/InjectedFileCalls.h"
#include "common/tests/RawFiles.h"
#include "common/tests/ScratchFolder.h"

namespace common {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::ThrowsMessage;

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

        ReplaceFileWhole(path, "new\r\n", backup);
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
            ReplaceFileWhole(path, "killed save\r\n", backup);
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

    ReplaceFileWhole(path, "saved meanwhile\r\n", backup);
    EXPECT_EQ(scratchFiles(), left) << "removed the files of a save under way";
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ReplaceFileWhole(dir.File("Other.log"), "other, saved\r\n");
    EXPECT_EQ(scratchFiles(), left) << "a save of another file removed this file's";

    ReplaceFileWhole(path, "new\r\n", backup);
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

}  // namespace common
