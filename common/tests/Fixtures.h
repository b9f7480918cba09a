#pragma once

#include <string>

namespace common {

// A file kept in the fixtures folder beside the suite that includes this: the
// build names that folder VELMARA_TEST_FIXTURES (velmara_test_fixtures). The
// suites that cross folders (tests/) have the whole tree for theirs and name
// a file from the top, as an include does.
inline std::string FixturePath(const std::string& name) {
    return std::string(VELMARA_TEST_FIXTURES) + "/" + name;
}

}  // namespace common
