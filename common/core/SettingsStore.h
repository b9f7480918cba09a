#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace common {

// The pilot's settings section, shared by both programs. Values live under
// the section's own key (subkey "") or under a subkey of it ("Files"). Every
// value is text, reaching the core in the kind settings::KindOf gives it;
// names compare without regard to case.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // nullopt when the key or the value is missing; an existing empty value is
    // "". A value that is not text fails with "Invalid data type for '%s'".
    virtual std::optional<std::string> ReadValue(const std::string& subkey,
                                                 const std::string& name) = 0;
    // Creates the key when missing. Fails with "Failed to create key %s" or
    // "Failed to set data for '%s'".
    virtual void Write(const std::string& subkey, const std::string& name,
                       const std::string& value) = 0;
    // Names and texts, written in this order.
    using Values = std::vector<std::pair<std::string, std::string>>;
    // Writes the values of one subkey as one change where the store can make
    // one: then a failure stores none of them. Elsewhere each is a write of
    // its own, and a failing one stops there, the writes before it made.
    virtual void WriteAll(const std::string& subkey, const Values& values) {
        for (const auto& [name, value] : values) Write(subkey, name, value);
    }
    // Removes the subkey and all its values; harmless when it is missing.
    virtual void DeleteSubkey(const std::string& subkey) = 0;

    // The default only when the key or the value is missing.
    std::string Read(const std::string& subkey, const std::string& name, const std::string& def) {
        auto v = ReadValue(subkey, name);
        return v ? *v : def;
    }
};

// Value and subkey names of the section.
namespace settings {
inline constexpr const char* kSection = "Quorvex2004";
inline constexpr const char* kRoot = "";
inline constexpr const char* kPilotName = "PilotName";
inline constexpr const char* kID = "ID";
inline constexpr const char* kNumber = "Number";
inline constexpr const char* kFlightDir = "FlightDir";
// The pilot dialog has always saved the flight folder under this spelling;
// readers find it as "FlightDir" because names ignore case.
inline constexpr const char* kFlightDirAsSaved = "Flightdir";
inline constexpr const char* kFS2k4dir = "FS2k4dir";
inline constexpr const char* kFont = "Font";
inline constexpr const char* kFilesSubkey = "Files";

// How a value's characters become the bytes of the core's strings. The store
// holds what a person would type; each value crosses in the one kind that
// KindOf gives it, so a value is read the way it was written.
enum class ValueKind {
    // Latin-1, one byte per character: the texts a report is made of.
    Text,
    // The platform's encoding for file names, so a folder with any characters
    // in it is found, shown and stored back as it was.
    Name,
};

// The folders, the recent files and the editor's font are names the system
// gives; the pilot's name, identifier and number are texts of the report.
ValueKind KindOf(const std::string& subkey, const std::string& name);
}  // namespace settings

bool SameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace common
