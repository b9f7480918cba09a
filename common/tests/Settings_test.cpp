/*
 * Checks the SettingsStore reading rules and the loading and saving of PilotSettings against the
 * in-memory store. The write log fixes the order and spelling of saved names, and a store set to
 * hold a non-text value or refuse a name drives the failure paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/core/PilotSettings.h"
#include "common/core/RuntimeError.h"
#include "common/core/SettingsStore.h"
#include "common/tests/MemorySettingsStore.h"

using testing::StrEq;
using testing::ThrowsMessage;

namespace common {

TEST(SettingsStore, DefaultOnlyWhenMissingAndNamesIgnoreCase) {
    MemorySettingsStore store;
    EXPECT_EQ(store.Read("", "Font", "Courier"), "Courier");
    store.Write("", "Flightdir", "D:\\Flights");
    EXPECT_EQ(store.Read("", "FlightDir", "C:\\"), "D:\\Flights");
    store.Write("", "FLIGHTDIR", "");
    EXPECT_EQ(store.Read("", "flightdir", "C:\\"), "") << "an empty value is not missing";
    // The second write, spelled "FLIGHTDIR", kept the entry's first spelling.
    EXPECT_EQ(store.ValueNames(""), std::vector<std::string>{"Flightdir"});

    store.Write("Files", "H0", "a.txt");
    // The lower-cased subkey still deletes "Files".
    store.DeleteSubkey("files");
    EXPECT_FALSE(store.HasSubkey("Files"));
    EXPECT_EQ(store.Read("Files", "H0", "-"), "-");

    store.PutNonText("", "ID");
    // The message quotes the name as the read asked for it, "id", not as stored.
    EXPECT_THAT([&] { store.Read("", "id", "None"); },
                ThrowsMessage<RuntimeError>(StrEq("Invalid data type for 'id'")));
}

TEST(PilotSettings, FirstStartGivesTheDefaults) {
    MemorySettingsStore store;
    PilotSettings s;
    // The last argument is the default for both folders; the other fields fall back to "None".
    LoadPilotSettings(store, s, "C:\\");
    EXPECT_EQ(s.PilotName, "None");
    EXPECT_EQ(s.ID, "None");
    EXPECT_EQ(s.Number, "None");
    EXPECT_EQ(s.FlightDir, "C:\\");
    EXPECT_EQ(s.FS2k4dir, "C:\\");
    EXPECT_TRUE(store.WriteLog().empty()) << "reading creates nothing";
}

TEST(PilotSettings, SaveWritesInOrderAndTheNextLoadReadsItBack) {
    MemorySettingsStore store;
    PilotSettings current;
    LoadPilotSettings(store, current, "C:\\");
    const PilotSettings edited{"ANNA ROSSI", "VLM042", "42", "/home/anna/Flights", ""};
    // Saving writes all five fields under the root subkey, hence the leading "/", and the folder
    // under the name "Flightdir"; afterwards current holds the edited values.
    SavePilotSettings(store, edited, current);
    const std::vector<std::string> expected = {"/PilotName=ANNA ROSSI", "/ID=VLM042", "/Number=42",
                                               "/Flightdir=/home/anna/Flights", "/FS2k4dir="};
    EXPECT_EQ(store.WriteLog(), expected);
    EXPECT_EQ(current.FlightDir, "/home/anna/Flights");

    PilotSettings next;
    LoadPilotSettings(store, next, "C:\\");
    EXPECT_EQ(next.PilotName, "ANNA ROSSI");
    EXPECT_EQ(next.FlightDir, "/home/anna/Flights");
    EXPECT_EQ(next.FS2k4dir, "");
    EXPECT_EQ(ReadFlightDir(store, "C:\\"), "/home/anna/Flights");
}

// Number holds a value of another type, so loading throws there.
TEST(PilotSettings, LoadStopsAtAValueOfAnotherType) {
    MemorySettingsStore store;
    store.Write("", "PilotName", "ANNA");
    store.Write("", "ID", "V1");
    store.PutNonText("", "Number");
    store.Write("", "FlightDir", "/f");
    PilotSettings s;
    s.FS2k4dir = "stale";
    // The test expects the fields read before Number to keep their values, and Number with every
    // field after it to be empty, even FS2k4dir that held "stale".
    EXPECT_THROW(LoadPilotSettings(store, s, "C:\\"), RuntimeError);
    EXPECT_EQ(s.PilotName, "ANNA");
    EXPECT_EQ(s.ID, "V1");
    EXPECT_EQ(s.Number, "");
    EXPECT_EQ(s.FlightDir, "");
    EXPECT_EQ(s.FS2k4dir, "");
}

TEST(PilotSettings, AFailingWriteStopsTheRestAndKeepsTheSettings) {
    MemorySettingsStore store;
    // The name is refused in any case, and refused writes throw with the name quoted.
    store.RefuseWritesOf("Number");
    PilotSettings current{"OLD", "OLDID", "1", "/old", "/oldplans"};
    const PilotSettings before = current;
    EXPECT_THAT(
        [&] {
            SavePilotSettings(store, {"NEW", "NEWID", "2", "/new", "/plans"}, current);
        },
        ThrowsMessage<RuntimeError>(StrEq("Failed to set data for 'Number'")));
    // The two writes before the refused one stay in the store, while current keeps its old values.
    EXPECT_EQ(store.WriteLog(), (std::vector<std::string>{"/PilotName=NEW", "/ID=NEWID"}));
    EXPECT_EQ(current.PilotName, before.PilotName);
    EXPECT_EQ(current.FlightDir, before.FlightDir);
}

}  // namespace common
