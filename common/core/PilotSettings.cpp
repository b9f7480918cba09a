#include "common/core/PilotSettings.h"

namespace common {

void LoadPilotSettings(SettingsStore& store, PilotSettings& loaded,
                       const std::string& defaultFolder) {
    loaded = PilotSettings{};
    using namespace settings;
    loaded.PilotName = store.Read(kRoot, kPilotName, "None");
    loaded.ID = store.Read(kRoot, kID, "None");
    loaded.Number = store.Read(kRoot, kNumber, "None");
    loaded.FlightDir = store.Read(kRoot, kFlightDir, defaultFolder);
    loaded.FS2k4dir = store.Read(kRoot, kFS2k4dir, defaultFolder);
}

void SavePilotSettings(SettingsStore& store, const PilotSettings& edited, PilotSettings& current) {
    using namespace settings;
    // One change: a save cut short (the program killed, the disk full) must
    // not leave the pilot with one half of the old settings and one of the new.
    store.WriteAll(kRoot, {{kPilotName, edited.PilotName},
                           {kID, edited.ID},
                           {kNumber, edited.Number},
                           {kFlightDirAsSaved, edited.FlightDir},
                           {kFS2k4dir, edited.FS2k4dir}});
    current = edited;
}

std::string ReadFlightDir(SettingsStore& store, const std::string& defaultFolder) {
    return store.Read(settings::kRoot, settings::kFlightDir, defaultFolder);
}

}  // namespace common
