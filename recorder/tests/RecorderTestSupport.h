#pragma once

#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "FakeIpcLink.h"
#include "SimSnapshot.h"

// Puts a sample where the simulator serves it.
inline void PutSnapshot(FakeIpcLink& link, const SimSnapshot& s) {
    link.Put(offsets::kClockHour, s.ClockHour);
    link.Put(offsets::kClockMinute, s.ClockMinute);
    link.Put(offsets::kHeading, s.HeadingRaw);
    link.Put(offsets::kVisibility, s.VisibilityRaw);
    link.Put(offsets::kQnh, s.QnhRaw);
    link.Put(offsets::kWindDirection, s.WindDirectionRaw);
    link.Put(offsets::kWindSpeed, s.WindSpeedRaw);
    link.Put(offsets::kVariation, s.VariationRaw);
    link.Put(offsets::kTemperature, s.TemperatureRaw);
    link.Put(offsets::kCloudCover, s.CloudCoverRaw);
    link.Put(offsets::kFuelTanks, s.FuelTanks);
    link.Put(offsets::kAltitudeFraction, s.AltitudeFraction);
    link.Put(offsets::kAltitudeMetres, s.AltitudeMetres);
    link.Put(offsets::kGpsDistance, s.GpsDistance6048);
    link.Put(offsets::kGpsIdent6081, s.GpsIdent6081);
    link.Put(offsets::kGpsIdent60A4, s.GpsIdent60A4);
    link.Put(offsets::kGps60E4, s.GpsValue60E4);
    link.Put(offsets::kGps60E8, s.GpsValue60E8);
    link.Put(offsets::kGps6120, s.GpsValue6120);
    link.Put(offsets::kGps616C, s.GpsValue616C);
    link.Put(offsets::kGps6198, s.GpsValue6198);
    link.Put(offsets::kGps619C, s.GpsValue619C);
}

// A fresh folder per test, removed afterwards; ctest runs tests side by side.
class ScratchFolder {
  public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "quorlink-";
        name += info ? info->name() : "bench";
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() /
                (name + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
