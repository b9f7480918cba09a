#include "common/core/LineFile.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A name as long as the file system takes, with an extension shorter than
// ".BAK", has a backup name too long for any file: the file is saved, the
// first time and over itself, and simply has no backup, as when the backup
// cannot be made.
TEST(LineFile, AFileWhoseBackupNameIsTooLongIsSavedWithoutOne) {
    ScratchFolder dir;
    const long longest = ::pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 4);
    const std::string stem(static_cast<std::size_t>(longest) - 3, 'r');
    const std::string path = dir.File(stem + ".tx");
    const std::string backup = dir.File(stem + ".BAK");

    ReplaceFileWhole(path, "first\r\n", backup);
    EXPECT_EQ(ReadFileBytes(path), "first\r\n");
    ReplaceFileWhole(path, "second\r\n", backup);
    EXPECT_EQ(ReadFileBytes(path), "second\r\n");
    EXPECT_EQ(EntryCount(dir), 1u) << "no temporary file may be left behind";
}

// A save killed mid-way leaves its scratch files; the next save of the file
// removes them, but not those of a save that is still under way; with a name
// as long as the file system takes too, whose scratch names are cut short.
TEST(LineFile, ASaveRemovesWhatKilledSavesLeftButNotWhatLiveOnesWrite) {
    for (const std::string& stem : {std::string("Report"), std::string(251, 'r')}) {
        SCOPED_TRACE(stem.size());
        ScratchFolder dir;
        const std::string name = stem + ".log";
        const std::string path = dir.File(name);
        const std::string backup = dir.File(stem + ".BAK");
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
                if (to.filename() == name) {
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

// Another user must not read a text while it is written: every scratch file is
// this user's alone from the instant it is made, whatever the umask, and takes
// the rights of the file it replaces (or a new file's) only once written.
TEST(LineFile, ScratchFilesAreOwnerOnlyFromTheStart) {
    struct Case {
        std::string what;
        bool replacing;
        mode_t finalMode;
    };
    // Checked under a umask that lets everyone read and write.
    const Case cases[] = {
        {"replacing an owner-only report", true, 0600},
        {"a new report", false, 0666},
    };
    const mode_t umaskBefore = ::umask(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        if (c.replacing) {
            WriteRaw(path, "old\r\n");
            WriteRaw(backup, "previous backup\r\n");
            ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
            ASSERT_EQ(::chmod(backup.c_str(), 0600), 0);
        }
        InjectedFileCalls calls;
        // Copies rather than links, so that the backup's steps make files too.
        calls.noLinks = true;
        int made = 0;
        calls.afterCreate = [&](const fs::path& scratch, std::FILE* f) {
            ++made;
            struct stat st {};
            ASSERT_EQ(::fstat(fileno(f), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u) << scratch;
        };
        ReplaceFileWhole(path, "new\r\n", backup);
        EXPECT_EQ(made, c.replacing ? 3 : 1);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.finalMode);
    }
    ::umask(umaskBefore);
}

// A pipe or a device at the file's name, or at the end of its link, is not
// replaced by a file: the save is refused and everything stays.
TEST(LineFile, OnlyAFileIsReplaced) {
    struct Case {
        std::string what;
        bool link;
        bool device;
    };
    const Case cases[] = {
        {"a pipe", false, false},
        {"a link to a pipe", true, false},
        {"a device", false, true},
        {"a link to a device", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        const std::string path = dir.File("Report.log");
        const std::string backup = dir.File("Report.BAK");
        const std::string special = c.link ? dir.File("special") : path;
        // The null device, made here, never the system's own.
        if (c.device ? ::mknod(special.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0
                     : ::mkfifo(special.c_str(), 0666) != 0) {
            ASSERT_TRUE(c.device) << "no pipe could be made";
            continue;  // Only an administrator makes devices.
        }
        if (c.link) fs::create_symlink("special", path);
        WriteRaw(backup, "previous backup\r\n");
        const auto type = fs::symlink_status(special).type();

        EXPECT_THAT([&] { ReplaceFileWhole(path, "new\r\n", backup); },
                    ThrowsMessage<RuntimeError>(StrEq("Cannot create file " + path)));
        EXPECT_EQ(fs::symlink_status(special).type(), type);
        EXPECT_EQ(fs::is_symlink(path), c.link);
        EXPECT_EQ(ReadFileBytes(backup), "previous backup\r\n");
        EXPECT_EQ(EntryCount(dir), c.link ? 3u : 2u) << "no temporary file may be left behind";
    }
}

// Under a limit on file sizes (ulimit -f) a write past it would end the
// program without a word; from the programs' start it fails the save instead.
TEST(LineFile, AWritePastTheFileSizeLimitFailsTheSaveAndTheProgramRunsOn) {
    ScratchFolder dir;
    const std::string path = dir.File("Report.log");
    WriteRaw(path, "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As a program starts: the signal as the system sets it.
        ::signal(SIGXFSZ, SIG_DFL);
        LetWritesPastTheSizeLimitFail();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        try {
            SaveLines(path, Lines(2000, std::string(70, 'x')));
        } catch (const RuntimeError& e) {
            ::_exit(std::string(e.what()) == "Stream write error" ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another error, 2: no error, 3: no limit";
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");
    EXPECT_EQ(EntryCount(dir), 1u);
}

}  // namespace common
