#pragma once

#include <array>
#include <cstdint>

namespace recorder {

// The values of the last successful sampling exchange. Every field is read
// straight from the simulator's offset space, whose words are little-endian,
// so the fields keep the width the simulator serves them in.
struct SimSnapshot {
    std::uint8_t ClockHour = 0;
    std::uint8_t ClockMinute = 0;
    std::uint32_t HeadingRaw = 0;
    std::uint16_t VisibilityRaw = 0;
    std::uint16_t QnhRaw = 0;
    std::uint16_t WindDirectionRaw = 0;
    std::uint16_t WindSpeedRaw = 0;
    std::uint16_t VariationRaw = 0;
    std::uint16_t TemperatureRaw = 0;
    std::uint16_t CloudCoverRaw = 0;
    std::array<std::uint32_t, 15> FuelTanks{};
    std::uint32_t AltitudeFraction = 0;
    std::uint32_t AltitudeMetres = 0;
    double GpsDistance6048 = 0;
    std::array<char, 6> GpsIdent6081{};
    std::array<char, 6> GpsIdent60A4{};
    std::uint32_t GpsValue60E4 = 0;
    std::uint32_t GpsValue60E8 = 0;
    std::uint32_t GpsValue6120 = 0;
    std::uint32_t GpsValue616C = 0;
    std::uint32_t GpsValue6198 = 0;
    std::uint32_t GpsValue619C = 0;

    bool operator==(const SimSnapshot&) const = default;
};

// Where each value lives in the simulator's offset space. The clock's hour and
// minute are read as two bytes each, of which the first is the value.
namespace offsets {
inline constexpr std::uint32_t kClockHour = 0x023B;
inline constexpr std::uint32_t kClockMinute = 0x023C;
inline constexpr std::uint32_t kHeading = 0x0580;
inline constexpr std::uint32_t kVisibility = 0x0F8C;
inline constexpr std::uint32_t kQnh = 0x0EC6;
inline constexpr std::uint32_t kWindDirection = 0x0F74;
inline constexpr std::uint32_t kWindSpeed = 0x0F72;
inline constexpr std::uint32_t kVariation = 0x02A0;
inline constexpr std::uint32_t kTemperature = 0x0F42;
inline constexpr std::uint32_t kCloudCover = 0x0EA6;
inline constexpr std::uint32_t kFuelTanks = 0x0B74;
inline constexpr std::uint32_t kAltitudeFraction = 0x0570;
inline constexpr std::uint32_t kAltitudeMetres = 0x0574;
inline constexpr std::uint32_t kGpsDistance = 0x6048;
inline constexpr std::uint32_t kGpsIdent6081 = 0x6081;
inline constexpr std::uint32_t kGpsIdent60A4 = 0x60A4;
inline constexpr std::uint32_t kGps60E4 = 0x60E4;
inline constexpr std::uint32_t kGps60E8 = 0x60E8;
inline constexpr std::uint32_t kGps6120 = 0x6120;
inline constexpr std::uint32_t kGps616C = 0x616C;
inline constexpr std::uint32_t kGps6198 = 0x6198;
inline constexpr std::uint32_t kGps619C = 0x619C;

inline constexpr std::uint32_t kWaypointKeySlot = 0x3210;
inline constexpr std::uint32_t kEndKeySlot = 0x3214;
inline constexpr std::uint32_t kMessageText = 0x3380;
inline constexpr std::uint32_t kMessageControl = 0x32FA;
inline constexpr std::uint32_t kMessageTextSize = 128;
}  // namespace offsets

// Fuel words: a full tank's level, and the (level, capacity) word indexes of
// the five tanks that count, in the order their contents are added up:
// centre, left main, right main, left auxiliary, right auxiliary.
inline constexpr long double kFullTankLevel = 8388608.0L;
inline constexpr std::array<std::array<int, 2>, 5> kCountedTanks{
    {{0, 1}, {2, 3}, {8, 9}, {4, 5}, {10, 11}}};

}  // namespace recorder
