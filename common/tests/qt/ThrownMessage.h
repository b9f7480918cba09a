#pragma once

#include <QString>

#include "common/core/RuntimeError.h"

namespace common {

// The message of the error that `run` throws, for a Qt test to compare; a run
// that throws nothing gives a text no error has, so the comparison fails and
// says why.
template <typename Run>
QString ThrownMessage(Run&& run) {
    try {
        run();
    } catch (const RuntimeError& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("(nothing thrown)");
}

}  // namespace common
