#pragma once

#include <stdexcept>
#include <string>

namespace common {

// The one error type of the kit. Its text is what the pilot sees in the
// application's error box, so every text is built by one helper below and
// matches the wording the pilots already know.
class RuntimeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace errors {
RuntimeError CannotOpenFile(const std::string& path);
RuntimeError CannotCreateFile(const std::string& path);
// A quoted `text` longer than 64 characters shows its first 64 and "...".
RuntimeError NotValidInteger(const std::string& text);
RuntimeError NotValidTime(const std::string& text);
RuntimeError ListIndexOutOfBounds(long long index);
RuntimeError RangeCheck();
RuntimeError StreamWrite();
RuntimeError InvalidDataType(const std::string& name);
RuntimeError FailedToCreateKey(const std::string& key);
RuntimeError FailedToSetData(const std::string& name);
RuntimeError DivisionByZero();
RuntimeError InvalidFloatOperation();
}  // namespace errors

}  // namespace common
