#pragma once

#include <string>

#include "common/core/SettingsStore.h"

namespace common {

// The pilot's five settings as every page of the workbench reads them.
struct PilotSettings {
    std::string PilotName;
    std::string ID;
    std::string Number;
    std::string FlightDir;
    std::string FS2k4dir;
};

// Where the flight and plan folders point before the pilot names one: the
// drive root on Windows, the user's home folder elsewhere.
std::string DefaultFolder();

// Reads the five values in order, each with its default. A value that fails
// stops the load with its error: the ones read before it keep their values,
// it and the later ones are left empty.
void LoadPilotSettings(SettingsStore& store, PilotSettings& loaded,
                       const std::string& defaultFolder = DefaultFolder());

// Writes the five texts in order ("Flightdir" as the flight folder's name) as
// one change of the store, then takes them as the current settings. A failing
// write leaves `current` as it was; what the store then holds is what its
// WriteAll leaves (none of the five, or the writes before the failing one).
void SavePilotSettings(SettingsStore& store, const PilotSettings& edited, PilotSettings& current);

// Reads only the flight folder, as the recorder does at its start.
std::string ReadFlightDir(SettingsStore& store, const std::string& defaultFolder = DefaultFolder());

}  // namespace common
