#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace common {

// Sets environment variables for the life of the object, then puts back what
// was there, however the test ends; `kept` are put back too, for a test that
// changes them itself.
class EnvironmentScope {
  public:
    EnvironmentScope() = default;
    EnvironmentScope(std::initializer_list<const char*> kept) {
        for (const char* name : kept) Remember(name);
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;
    void Set(const char* name, const QByteArray& value) {
        Remember(name);
        qputenv(name, value);
    }
    void Unset(const char* name) {
        Remember(name);
        qunsetenv(name);
    }
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? qputenv(it->first, *it->second) : qunsetenv(it->first);
    }

  private:
    void Remember(const char* name) {
        saved_.push_back({name, qEnvironmentVariableIsSet(name)
                                    ? std::optional<QByteArray>(qgetenv(name))
                                    : std::nullopt});
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

}  // namespace common
