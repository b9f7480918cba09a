/*
 * Writes each field of a SimSnapshot into a FakeIpcLink's memory at the offset the recorder reads
 * it from. A registration's sample read then returns exactly that snapshot.
 */
#pragma once

#include "common/tests/ScratchFolder.h"
#include "recorder/core/SimSnapshot.h"
#include "recorder/tests/FakeIpcLink.h"

namespace recorder {

// Puts a sample where the simulator serves it.
inline void PutSnapshot(FakeIpcLink& link, const SimSnapshot& s) {
    // Put copies sizeof the field, so each value lands with its own width. Fields left at their
    // defaults are written too, overwriting anything a test placed at those offsets earlier.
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

}  // namespace recorder
