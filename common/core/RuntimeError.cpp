#include "common/core/RuntimeError.h"

#include <cerrno>

namespace common {

namespace {
std::string CauseText(const std::error_code& cause) {
    if (!cause) return {};
    return cause.message() + " (" + cause.category().name() + " " + std::to_string(cause.value()) +
           ")";
}
}  // namespace

RuntimeError::RuntimeError(const std::string& text, const std::error_code& cause)
    : std::runtime_error(text), cause_(CauseText(cause)) {}

namespace errors {
std::error_code ErrnoCause() {
    return {errno, std::generic_category()};
}

namespace {

// A value quoted in an error box: a file can hold a field of any length, and a
// box of many megabytes would freeze the window that shows it. A longer one
// shows how it begins, with a mark that the rest is left out.
std::string Quoted(const std::string& value) {
    constexpr std::size_t kLongest = 64;
    if (value.size() <= kLongest) return "'" + value + "'";
    return "'" + value.substr(0, kLongest) + "...'";
}

}  // namespace

RuntimeError CannotOpenFile(const std::string& path) {
    return RuntimeError("Cannot open file " + path);
}
RuntimeError CannotCreateFile(const std::string& path, const std::error_code& cause) {
    return RuntimeError("Cannot create file " + path, cause);
}
RuntimeError NotValidInteger(const std::string& text) {
    return RuntimeError(Quoted(text) + " is not a valid integer value");
}
RuntimeError NotValidTime(const std::string& text) {
    return RuntimeError(Quoted(text) + " is not a valid time");
}
RuntimeError ListIndexOutOfBounds(long long index) {
    return RuntimeError("List index out of bounds (" + std::to_string(index) + ")");
}
RuntimeError RangeCheck() {
    return RuntimeError("Range check error");
}
RuntimeError StreamWrite(const std::error_code& cause) {
    return RuntimeError("Stream write error", cause);
}
RuntimeError InvalidDataType(const std::string& name) {
    return RuntimeError("Invalid data type for '" + name + "'");
}
RuntimeError FailedToCreateKey(const std::string& key) {
    return RuntimeError("Failed to create key " + key);
}
RuntimeError FailedToSetData(const std::string& name) {
    return RuntimeError("Failed to set data for '" + name + "'");
}
RuntimeError DivisionByZero() {
    return RuntimeError("Floating point division by zero");
}
RuntimeError InvalidFloatOperation() {
    return RuntimeError("Invalid floating point operation");
}
}  // namespace errors

}  // namespace common
