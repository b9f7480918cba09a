#include "common/qt/SystemLocale.h"

#include <QRegularExpression>

#include "common/qt/Latin1.h"

namespace common {

namespace {

// The time separator is whatever stands between the hour and the minute of
// the locale's short time format. Quoted words there ("HH 'h' mm") are no
// one character, so such a locale keeps the colon.
char TimeSeparatorOf(const QString& format) {
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    for (qsizetype i = hour < 0 ? 0 : hour; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('h') || c == QLatin1Char('H')) continue;
        if (c.isLetter() || c == QLatin1Char('\'')) break;
        if (c.unicode() < 256 && !c.isSpace()) return static_cast<char>(c.unicode());
    }
    return ':';
}

}  // namespace

Locale LocaleFrom(const QLocale& locale) {
    Locale out;
    out.timeSeparator = TimeSeparatorOf(locale.timeFormat(QLocale::ShortFormat));
    out.shortDateFormat = ToLatin1(locale.dateFormat(QLocale::ShortFormat));
    // The long format may name the time zone ("t"), which a clock time read
    // back from a day fraction does not have.
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    longTime.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    longTime.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    out.longTimeFormat = ToLatin1(longTime.trimmed());
    for (int m = 1; m <= 12; ++m) {
        out.shortMonthNames[m - 1] = ToLatin1(locale.monthName(m, QLocale::ShortFormat));
        out.longMonthNames[m - 1] = ToLatin1(locale.monthName(m, QLocale::LongFormat));
    }
    for (int d = 1; d <= 7; ++d) {
        out.shortDayNames[d - 1] = ToLatin1(locale.dayName(d, QLocale::ShortFormat));
        out.longDayNames[d - 1] = ToLatin1(locale.dayName(d, QLocale::LongFormat));
    }
    return out;
}

}  // namespace common
