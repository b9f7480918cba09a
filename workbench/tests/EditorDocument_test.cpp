#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/core/RuntimeError.h"
#include "common/tests/ScratchFolder.h"
#include "workbench/core/EditorDocument.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/tests/FileSizeLimit.h"
#endif

namespace workbench {

namespace fs = std::filesystem;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(EditorDocument, BackupPathsAndCaptions) {
    struct Case {
        std::string path;
        std::string backup;
        std::string name;
    };
    const Case cases[] = {
        {"/f/Report.log", "/f/Report.BAK", "Report.log"},
        {"/f/Report.txt", "/f/Report.BAK", "Report.txt"},
        {"/f/Report", "/f/Report.BAK", "Report"},
        {"/f/Report.", "/f/Report.BAK", "Report."},
        {"/f/a.b.c", "/f/a.b.BAK", "a.b.c"},
        {"/f/Report.BAK", "/f/Report.BAK", "Report.BAK"},
        {"/my.dir/Report", "/my.dir/Report.BAK", "Report"},
        {"/f/.profile", "/f/.BAK", ".profile"},
        {"Report.log", "Report.BAK", "Report.log"},
        {"", ".BAK", ""},
#ifdef _WIN32
        {"C:\\my.dir\\Report", "C:\\my.dir\\Report.BAK", "Report"},
        {"C:Report.log", "C:Report.BAK", "Report.log"},
        {"C:/f/Report.log", "C:/f/Report.BAK", "Report.log"},
#else
        {"/f/back\\slash.x", "/f/back\\slash.BAK", "back\\slash.x"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BackupPath(c.path), c.backup);
        EXPECT_EQ(FileNamePart(c.path), c.name);
    }
}

class EditorSave : public ::testing::Test {
  protected:
    std::string Read(const std::string& name) { return common::ReadFileBytes(dir.File(name)); }
    void Write(const std::string& name, const std::string& bytes) {
        common::ReplaceFileWhole(dir.File(name), bytes);
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Each row of a table starts from an empty folder, so that what one row
    // leaves behind cannot fail the next.
    void EmptyFolder() {
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
    }
    common::ScratchFolder dir;
};

TEST_F(EditorSave, KeepsThePreviousVersionAsItsBackup) {
    Write("Report.log", "old\r\n");
    Write("Report.BAK", "older\r\n");
    SaveDocument(dir.File("Report.log"), {"new", "text"});
    EXPECT_EQ(Read("Report.log"), "new\r\ntext\r\n");
    EXPECT_EQ(Read("Report.BAK"), "old\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK", "Report.log"}));

    // An emptied editor empties the file.
    SaveDocument(dir.File("Report.log"), {});
    EXPECT_EQ(Read("Report.log"), "");
    EXPECT_EQ(Read("Report.BAK"), "new\r\ntext\r\n");
}

TEST_F(EditorSave, ANewFileDropsTheBackupItWouldShare) {
    Write("Report.BAK", "backup of Report.log\r\n");
    SaveDocument(dir.File("Report.txt"), {"first"});
    EXPECT_EQ(Read("Report.txt"), "first\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Report.txt"}));
}

TEST_F(EditorSave, ABackupFileIsRewrittenInPlace) {
    Write("Report.BAK", "old\r\n");
    SaveDocument(dir.File("Report.BAK"), {"new"});
    EXPECT_EQ(Read("Report.BAK"), "new\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK"}));

    // Should the write fail, the file keeps what it held instead of being
    // deleted first.
    fs::permissions(dir.File("Report.BAK"), fs::perms::owner_read);
    EXPECT_THAT(
        [&] { SaveDocument(dir.File("Report.BAK"), {"newer"}); },
        ThrowsMessage<common::RuntimeError>(StrEq("Cannot create file " + dir.File("Report.BAK"))))
        << "a read-only file was written";
    EXPECT_EQ(Read("Report.BAK"), "new\r\n");
}

TEST_F(EditorSave, AFailedWriteLeavesTheFileAndItsBackup) {
    Write("Report.log", "old\r\n");
    Write("Report.BAK", "older\r\n");
    fs::permissions(dir.File("Report.log"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(SaveDocument(dir.File("Report.log"), {"new"}), common::RuntimeError);
    EXPECT_EQ(Read("Report.log"), "old\r\n");
    EXPECT_EQ(Read("Report.BAK"), "older\r\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK", "Report.log"}));

    const std::string gone = dir.File("gone") + "/Report.log";
    EXPECT_THAT([&] { SaveDocument(gone, {"new"}); },
                ThrowsMessage<common::RuntimeError>(StrEq("Cannot create file " + gone)))
        << "wrote into a missing folder";
}

TEST_F(EditorSave, LoadsWhatItSaved) {
    const common::Lines lines = {"caf\xe9 \xa0nbsp", "", "\ttab"};
    SaveDocument(dir.File("r.log"), lines);
    EXPECT_EQ(LoadDocument(dir.File("r.log")), lines);
    EXPECT_THAT(
        [&] { LoadDocument(dir.File("missing.log")); },
        ThrowsMessage<common::RuntimeError>(StrEq("Cannot open file " + dir.File("missing.log"))))
        << "read a missing file";
}

TEST_F(EditorSave, LoadsEveryBytePastANul) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        common::Lines lines;
    };
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    const Case cases[] = {
        {"\0"s, {"\0"s}},
        {"a\0b\r\nc"s, {"a\0b"s, "c"}},
        {"x\r\0\n\0"s, {"x", "\0"s, "\0"s}},
        // In order, 10 and 13 stand alone: a lone LF and a lone CR.
        {everyByte, {everyByte.substr(0, 10), everyByte.substr(11, 2), everyByte.substr(14)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        Write("r.log", c.bytes);
        EXPECT_EQ(LoadDocument(dir.File("r.log")), c.lines);
    }
}

#ifndef _WIN32
namespace {

// A report of about `bytes` bytes whose every line is `fill`, so a cut or mixed
// file is told from a whole one.
common::Lines Version(char fill, std::size_t bytes) {
    return common::Lines(bytes / 80, std::string(78, fill));
}

using Versions = std::vector<std::pair<std::string, std::string>>;

// Which of `versions` the file holds, by name, so that a failure shows that
// rather than megabytes of text; "none" when it is missing or none of them.
std::string Holds(const std::string& file, const Versions& versions) {
    std::string bytes;
    try {
        bytes = common::ReadFileBytes(file);
    } catch (const common::RuntimeError&) {
        return "none (missing)";
    }
    for (const auto& [name, text] : versions)
        if (bytes == text) return name;
    return "none (" + std::to_string(bytes.size()) + " bytes)";
}

std::size_t EntriesIn(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// Runs `save` in a child process as the unprivileged user 65534 and returns the
// text of the error it raised, empty when it raised none.
std::string SaveAsSecondUser(const std::function<void()>& save) {
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string message;
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            message = "setuid failed";
        } else {
            try {
                save();
            } catch (const common::RuntimeError& e) {
                message = e.what();
            }
        }
        if (::write(out[1], message.data(), message.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(out[1]);
    std::string message;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        message.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

// A folder on another file system than the scratch folder (shared memory), or
// none when there is no such file system.
class OtherDiskFolder {
  public:
    explicit OtherDiskFolder(const std::string& beside) {
        std::error_code ec;
        path_ = fs::path("/dev/shm") / ("velmara-test-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(std::random_device{}()));
        struct stat here {
        }, there{};
        if (!fs::create_directory(path_, ec) || ::stat(beside.c_str(), &here) != 0 ||
            ::stat(path_.c_str(), &there) != 0 || here.st_dev == there.st_dev) {
            fs::remove(path_, ec);
            path_.clear();
        }
    }
    ~OtherDiskFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    OtherDiskFolder(const OtherDiskFolder&) = delete;
    OtherDiskFolder& operator=(const OtherDiskFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

}  // namespace

// One rule for every writer: a file with no write bit, or one the system does
// not let this user write, is refused and nothing changes.
TEST_F(EditorSave, EveryWriterRefusesAReadOnlyFile) {
    struct Writer {
        const char* name;
        void (*save)(const std::string&, const common::Lines&);
    };
    const Writer writers[] = {
        {"SaveLines", [](const std::string& path,
                         const common::Lines& lines) { common::SaveLines(path, lines); }},
        {"SaveDocument", SaveDocument}};
    using P = fs::perms;
    struct Case {
        const char* what;
        fs::perms mode;
        bool secondUser;
    };
    const Case cases[] = {
        {"no write bit", P::owner_read | P::group_read | P::others_read, false},
        {"another user's file", P::owner_read | P::owner_write | P::group_read | P::others_read,
         true},
    };
    // The folder lets anyone make files, so only the file's own rights refuse.
    fs::permissions(dir.Path(), P::all);
    const std::string path = dir.File("Report.log");
    for (const auto& w : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.what);
            if (c.secondUser && ::geteuid() != 0) continue;  // cannot become another user
            EmptyFolder();
            Write("Report.log", "old\r\n");
            Write("Report.BAK", "older\r\n");
            fs::permissions(path, c.mode);
            const auto save = [&] { w.save(path, {"new"}); };
            const std::string refused = "Cannot create file " + path;
            if (c.secondUser)
                EXPECT_EQ(SaveAsSecondUser(save), refused);
            else
                EXPECT_THAT(save, ThrowsMessage<common::RuntimeError>(StrEq(refused)));
            EXPECT_EQ(Read("Report.log"), "old\r\n");
            EXPECT_EQ(Read("Report.BAK"), "older\r\n");
            EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK", "Report.log"}));
        }
    }
}

// A full disk, as a file-size limit makes it: keeping the old file as the
// backup takes no room of its own, and new text that does not fit changes
// neither file.
TEST_F(EditorSave, AFullDiskCutsNeitherTheFileNorItsBackup) {
    struct Case {
        const char* what;
        std::size_t oldSize;
        std::size_t newSize;
        const char* error;  // empty: the save succeeds
    };
    const Case cases[] = {
        {"an old file larger than the room left", 160000, 100000, ""},
        {"new text larger than the room left", 10000, 160000, "Stream write error"},
    };
    const std::string path = dir.File("Report.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        const common::Lines text = Version('n', c.newSize);
        const Versions versions = {{"older", common::JoinLines(Version('p', 8000))},
                                   {"old", common::JoinLines(Version('o', c.oldSize))},
                                   {"new", common::JoinLines(text)}};
        Write("Report.BAK", versions[0].second);
        Write("Report.log", versions[1].second);
        // Checked once the limit is lifted: a failure reported under it could not
        // reach a log file.
        std::string message;
        {
            common::FileSizeLimit room(128 * 1024);
            ASSERT_TRUE(room.Applied());
            try {
                SaveDocument(path, text);
            } catch (const common::RuntimeError& e) {
                message = e.what();
            }
        }
        EXPECT_EQ(message, c.error);
        EXPECT_EQ(Holds(path, versions), message.empty() ? "new" : "old");
        EXPECT_EQ(Holds(dir.File("Report.BAK"), versions), message.empty() ? "old" : "older");
        EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK", "Report.log"}));
    }
}

// Saves killed at any moment, over and over: each name holds one whole version
// after every kill, and the next save clears what they left.
TEST_F(EditorSave, AKilledSaveLeavesWholeVersions) {
    std::vector<common::Lines> texts;
    Versions versions;
    for (char fill : {'a', 'b', 'c', 'd'}) {
        texts.push_back(Version(fill, 4 << 20));
        versions.emplace_back(std::string(1, fill), common::JoinLines(texts.back()));
    }
    const std::string path = dir.File("Report.log");
    const std::string backup = dir.File("Report.BAK");
    Write("Report.log", versions[0].second);
    Write("Report.BAK", versions[1].second);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::size_t i = 0;; ++i) {
                try {
                    SaveDocument(path, texts[i % texts.size()]);
                } catch (...) {
                    ::_exit(1);
                }
            }
        }
        // Kill times spread over several saves' length.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + (round * 7919) % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save failed on its own";
        EXPECT_EQ(Holds(path, versions).rfind("none", 0), std::string::npos)
            << Holds(path, versions);
        EXPECT_EQ(Holds(backup, versions).rfind("none", 0), std::string::npos)
            << Holds(backup, versions);
    }
    // What the killed saves left (their scratch files) goes with the next save.
    SaveDocument(path, texts[0]);
    EXPECT_EQ(Holds(path, versions), "a");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK", "Report.log"}));
}

// Through a link the file it names gets the new text; the backup goes beside
// the name the pilot chose, and is a copy where the file lies on another disk.
TEST_F(EditorSave, SavingThroughALinkKeepsTheBackupBesideTheLink) {
    OtherDiskFolder otherDisk(dir.Path());
    struct Case {
        const char* what;
        std::string folder;  // where the file the link names lies
    };
    const Case cases[] = {
        {"same disk", dir.File("data")},
        {"another disk", otherDisk.Path()},
    };
    const std::string path = dir.File("Report.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder.empty()) continue;  // no second file system here
        EmptyFolder();
        fs::create_directory(dir.File("data"));
        const std::string real = c.folder + "/real.log";
        fs::create_symlink(real, path);
        common::ReplaceFileWhole(real, "old\r\n");
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
        Write("Report.BAK", "older\r\n");

        SaveDocument(path, {"new"});

        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(common::ReadFileBytes(real), "new\r\n");
        EXPECT_EQ(Read("Report.BAK"), "old\r\n");
        EXPECT_FALSE(fs::is_symlink(dir.File("Report.BAK")));
        EXPECT_EQ(fs::status(dir.File("Report.BAK")).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(EntriesIn(c.folder), 1u);
        EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK", "Report.log", "data"}));
    }
}

// A backup that has to be copied and does not fit: the save fails and both
// names keep what they held.
TEST_F(EditorSave, ABackupCopyThatDoesNotFitChangesNothing) {
    OtherDiskFolder otherDisk(dir.Path());
    if (!otherDisk.Made()) GTEST_SKIP() << "no second file system to put the file on";
    const std::string path = dir.File("Report.log");
    const Versions versions = {{"old", common::JoinLines(Version('o', 160000))},
                               {"older", "older\r\n"}};
    common::ReplaceFileWhole(otherDisk.File("real.log"), versions[0].second);
    fs::create_symlink(otherDisk.File("real.log"), path);
    Write("Report.BAK", versions[1].second);
    // Checked once the limit is lifted: a failure reported under it could not
    // reach a log file.
    std::string message;
    {
        common::FileSizeLimit room(128 * 1024);
        ASSERT_TRUE(room.Applied());
        try {
            SaveDocument(path, {"new"});
        } catch (const common::RuntimeError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(Holds(path, versions), "old");
    EXPECT_EQ(Holds(dir.File("Report.BAK"), versions), "older");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Report.BAK", "Report.log"}));
    EXPECT_EQ(EntriesIn(otherDisk.Path()), 1u);
}
#endif

}  // namespace workbench
