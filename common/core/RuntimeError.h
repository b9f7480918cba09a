#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace common {

// The one error type of the kit. Its text is what the pilot sees in the
// application's error box, so every text is built by one helper below and
// matches the wording the pilots already know. Beside it, where the system
// gave one, travels the system's own reason: the box keeps to the pilot's
// wording, and the program's log gets both, so a failed save can be traced.
class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(const std::string& text, const std::error_code& cause = {});

    // The system's reason in its own words with its code ("No space left on
    // device (generic 28)"); '' when none was given.
    const char* cause() const noexcept { return cause_.what(); }

  private:
    // A runtime_error only for its copy that cannot throw.
    std::runtime_error cause_;
};

namespace errors {
// The reason the C library or POSIX left in errno, for the helpers below.
std::error_code ErrnoCause();

RuntimeError CannotOpenFile(const std::string& path);
RuntimeError CannotCreateFile(const std::string& path, const std::error_code& cause = {});
// A quoted `text` longer than 64 characters shows its first 64 and "...".
RuntimeError NotValidInteger(const std::string& text);
RuntimeError NotValidTime(const std::string& text);
RuntimeError ListIndexOutOfBounds(long long index);
RuntimeError RangeCheck();
RuntimeError StreamWrite(const std::error_code& cause = {});
RuntimeError InvalidDataType(const std::string& name);
RuntimeError FailedToCreateKey(const std::string& key);
RuntimeError FailedToSetData(const std::string& name);
RuntimeError DivisionByZero();
RuntimeError InvalidFloatOperation();
}  // namespace errors

}  // namespace common
