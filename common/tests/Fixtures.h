#pragma once

#include <string>

namespace common {

// A file kept in the fixtures folder beside the suite that includes this: the
// build names that folder VELMARA_TEST_FIXTURES.
inline std::string FixturePath(const std::string& name) {
    return std::string(VELMARA_TEST_FIXTURES) + "/" + name;
}

}  // namespace common
