/*
 * Tests for the recent-files list. Adding a path moves it to the top, matching case-insensitively
 * and keeping at most eight entries. Loading reads values H0, H1 and onward from the Files subkey
 * of a settings store, stopping at the first gap, and saving writes them back compactly. The menu
 * numbers each entry and ends with a Clear List item. The lists are built through Listing, so
 * these tests rely on Add's ordering throughout.
 */
#include <gtest/gtest.h>

#include "workbench/core/RecentFiles.h"

#include "common/tests/MemorySettingsStore.h"

namespace workbench {

using Entries = std::vector<std::string>;

namespace {
// Adds oldest first, so the first element of newestFirst ends up on top.
RecentFiles Listing(const Entries& newestFirst) {
    RecentFiles list;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) list.Add(*it);
    return list;
}
}  // namespace

TEST(RecentFiles, AddAndRemove) {
    struct Case {
        const char* what;
        Entries before;
        std::string add;
        std::string remove;
        Entries after;
    };
    const Entries eight = {"/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1"};
    // A path already in the list, in any case, moves to the top with its stored spelling; a ninth
    // entry pushes out the oldest; empty or all-blank paths change nothing.
    const Case cases[] = {
        {"first entry", {}, "/a", "", {"/a"}},
        {"newest on top", {"/a"}, "/b", "", {"/b", "/a"}},
        {"empty path ignored", {"/a"}, "", "", {"/a"}},
        {"blank path ignored", {"/a"}, " \t ", "", {"/a"}},
        {"known path moves up", {"/a", "/b", "/c"}, "/c", "", {"/c", "/a", "/b"}},
        {"top stays top", {"/a", "/b"}, "/a", "", {"/a", "/b"}},
        {"case keeps stored text", {"/a", "/R.log"}, "/r.LOG", "", {"/R.log", "/a"}},
        {"ninth drops oldest", eight, "/9", "", {"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        {"full list reorders", eight, "/1", "", {"/1", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        {"remove any case", {"/a", "/B", "/c"}, "", "/b", {"/a", "/c"}},
        {"remove unknown", {"/a"}, "", "/x", {"/a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecentFiles list = Listing(c.before);
        // Checks that Listing rebuilt the starting list before the step under test.
        ASSERT_EQ(list.Entries(), c.before);
        list.Add(c.add);
        // An empty remove means the case only adds; Remove matches in any case as well.
        if (!c.remove.empty()) list.Remove(c.remove);
        EXPECT_EQ(list.Entries(), c.after);
    }
}

TEST(RecentFiles, ReadsUpToTheFirstGapAndWritesBackCompact) {
    common::MemorySettingsStore store;
    store.Write("Files", "H0", "/zero");
    store.Write("Files", "H1", "/one");
    store.Write("Files", "H3", "/three");
    RecentFiles list;
    // H2 is missing, so reading stops after H1 and H3 is never read.
    list.Load(store);
    EXPECT_EQ(list.Entries(), (Entries{"/zero", "/one"}));

    list.Save(store);
    // Save writes the loaded entries under H0 and H1 and leaves no H3, so the gap is gone.
    EXPECT_EQ(store.ValueNames("Files"), (std::vector<std::string>{"H0", "H1"}));
    EXPECT_EQ(store.Read("Files", "H1", "?"), "/one");

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> values;
        Entries loaded;
    };
    // An empty H0 ends the list at once; value names match in any case; H8 lies past the
    // eight-entry cap.
    const Case cases[] = {
        {"no subkey", {}, {}},
        {"empty first value", {{"H0", ""}, {"H1", "/one"}}, {}},
        {"names ignore case", {{"h0", "/zero"}}, {"/zero"}},
        {"at most eight",
         {{"H0", "/0"},
          {"H1", "/1"},
          {"H2", "/2"},
          {"H3", "/3"},
          {"H4", "/4"},
          {"H5", "/5"},
          {"H6", "/6"},
          {"H7", "/7"},
          {"H8", "/8"}},
         {"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        common::MemorySettingsStore s;
        for (const auto& [name, value] : c.values) s.Write("Files", name, value);
        // Load replaces the existing contents: /stale must be gone in every case, even when the
        // store has no Files subkey.
        RecentFiles l = Listing({"/stale"});
        l.Load(s);
        EXPECT_EQ(l.Entries(), c.loaded);
    }
}

TEST(RecentFiles, AClearedListDeletesTheSubkey) {
    common::MemorySettingsStore store;
    store.Write("Files", "H0", "/zero");
    // A root value checks that deleting the subkey touches nothing outside it.
    store.Write("", "Font", "Courier");
    RecentFiles list;
    list.Load(store);
    list.Clear();
    list.Save(store);
    EXPECT_FALSE(store.HasSubkey("Files"));
    EXPECT_EQ(store.Read("", "Font", ""), "Courier");
}

TEST(RecentFiles, Menu) {
    using Kind = RecentFiles::MenuItem::Kind;
    // An empty list gives one disabled "(None)" item and nothing else.
    const auto none = RecentFiles().Menu();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].kind, Kind::None);
    EXPECT_EQ(none[0].caption, "(None)");
    EXPECT_FALSE(none[0].enabled);

    const auto items = Listing({"/f/Report.log", "/R&D/a.txt"}).Menu();
    ASSERT_EQ(items.size(), 4u);
    // Captions get an &-number accelerator; an '&' in the path is doubled for display, while path
    // keeps the raw text.
    EXPECT_EQ(items[0].caption, "&1 /f/Report.log");
    EXPECT_EQ(items[1].caption, "&2 /R&&D/a.txt");
    EXPECT_EQ(items[1].path, "/R&D/a.txt");
    EXPECT_EQ(items[2].kind, Kind::Separator);
    EXPECT_EQ(items[3].kind, Kind::ClearList);
    EXPECT_EQ(items[3].caption, "Clear List...");
    EXPECT_EQ(items[3].hint, "Clear recent files list");
}

}  // namespace workbench
