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
    store.Write(kRoot, kPilotName, edited.PilotName);
    store.Write(kRoot, kID, edited.ID);
    store.Write(kRoot, kNumber, edited.Number);
    store.Write(kRoot, kFlightDirAsSaved, edited.FlightDir);
    store.Write(kRoot, kFS2k4dir, edited.FS2k4dir);
    current = edited;
}

std::string ReadFlightDir(SettingsStore& store, const std::string& defaultFolder) {
    return store.Read(settings::kRoot, settings::kFlightDir, defaultFolder);
}

}  // namespace common
