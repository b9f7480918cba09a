#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace common::testing {

// Restores an environment variable when the test ends, however it ends.
struct EnvironmentGuard {
    const char* name;
    QByteArray old = qgetenv(name);
    bool had = qEnvironmentVariableIsSet(name);
    ~EnvironmentGuard() { had ? qputenv(name, old) : qunsetenv(name); }
};

}  // namespace common::testing
