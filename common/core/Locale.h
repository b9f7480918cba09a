#pragma once

#include <string>

// The pieces of the user's regional settings that the kit formats with. The
// shell fills it once from the system locale at start-up; tests pass their own.
//
// Patterns use these tokens, everything else is copied as it stands:
//   date: d dd M MM yy yyyy
//   time: h hh (12-hour when the pattern holds AP or ap), H HH, m mm, s ss, AP ap
// Text between single quotes is literal.
struct Locale {
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/MM/yyyy";
    std::string longTimeFormat = "hh:mm:ss";
};

struct Date {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// Today's date on this machine's clock, in local time.
Date Today();
