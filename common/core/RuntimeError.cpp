#include "common/core/RuntimeError.h"

namespace common {

namespace errors {
RuntimeError CannotOpenFile(const std::string& path) {
    return RuntimeError("Cannot open file " + path);
}
RuntimeError CannotCreateFile(const std::string& path) {
    return RuntimeError("Cannot create file " + path);
}
RuntimeError NotValidInteger(const std::string& text) {
    return RuntimeError("'" + text + "' is not a valid integer value");
}
RuntimeError NotValidTime(const std::string& text) {
    return RuntimeError("'" + text + "' is not a valid time");
}
RuntimeError ListIndexOutOfBounds(long long index) {
    return RuntimeError("List index out of bounds (" + std::to_string(index) + ")");
}
RuntimeError RangeCheck() {
    return RuntimeError("Range check error");
}
RuntimeError StreamWrite() {
    return RuntimeError("Stream write error");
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
