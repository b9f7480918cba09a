#pragma once

#include <array>
#include <string>

namespace common {

// The pieces of the user's regional settings that the kit formats with. The
// shell fills it once from the system locale at start-up; tests pass their own.
//
// Patterns use these tokens, everything else is copied as it stands:
//   date: d dd ddd dddd M MM MMM MMMM yy yyyy
//   time: h hh (12-hour when the pattern holds AP or ap), H HH, m mm, s ss, AP ap
// Text between single quotes is literal.
struct Locale {
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/MM/yyyy";
    std::string longTimeFormat = "hh:mm:ss";
    // Names for the ddd/dddd and MMM/MMMM tokens; days from Monday.
    std::array<std::string, 12> shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonthNames = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    std::array<std::string, 7> shortDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::array<std::string, 7> longDayNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                               "Friday", "Saturday", "Sunday"};
};

struct Date {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// Today's date on this machine's clock, in local time.
Date Today();

}  // namespace common
