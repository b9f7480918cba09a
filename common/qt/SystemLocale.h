#pragma once

#include <QLocale>

#include "common/core/Locale.h"

namespace common {

// The formats of the user's regional settings, read once at start-up.
Locale LocaleFrom(const QLocale& locale);
inline Locale SystemLocale() {
    return LocaleFrom(QLocale::system());
}

}  // namespace common
