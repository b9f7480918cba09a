#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EditorDocument.h"
#include "RuntimeError.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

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
    std::string Read(const std::string& name) { return ReadFileBytes(dir.File(name)); }
    void Write(const std::string& name, const std::string& bytes) {
        ReplaceFile(dir.File(name), bytes);
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchFolder dir;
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
    try {
        SaveDocument(dir.File("Report.BAK"), {"newer"});
        FAIL() << "a read-only file was written";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.File("Report.BAK"));
    }
    EXPECT_EQ(Read("Report.BAK"), "new\r\n");
}

TEST_F(EditorSave, AFailedWriteLeavesTheFileAndItsBackup) {
    Write("Report.log", "old\r\n");
    fs::permissions(dir.File("Report.log"), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(SaveDocument(dir.File("Report.log"), {"new"}), RuntimeError);
    EXPECT_EQ(Read("Report.log"), "old\r\n");
    EXPECT_EQ(Read("Report.BAK"), "old\r\n");

    const std::string gone = dir.File("gone") + "/Report.log";
    try {
        SaveDocument(gone, {"new"});
        FAIL() << "wrote into a missing folder";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + gone);
    }
}

TEST_F(EditorSave, LoadsWhatItSaved) {
    const Lines lines = {"caf\xe9 \xa0nbsp", "", "\ttab"};
    SaveDocument(dir.File("r.log"), lines);
    EXPECT_EQ(LoadDocument(dir.File("r.log")), lines);
    try {
        LoadDocument(dir.File("missing.log"));
        FAIL() << "read a missing file";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.File("missing.log"));
    }
}

TEST_F(EditorSave, LoadsEveryBytePastANul) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        Lines lines;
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
