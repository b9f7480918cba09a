#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conversion/core/PlanFile.h"
#include "conversion/tests/ConversionTestKit.h"

using testing::StrEq;
using testing::ThrowsMessage;

namespace conversion {

namespace {

// Windows gives every user a temporary folder of their own and links there need
// rights a pilot does not have, so only elsewhere can a link wait at the name.
#ifndef _WIN32
// A link at a plan's fixed name is refused, whether its target exists or not,
// and the file the link names is left exactly as it was.
TEST(PlanFile, NeverWritesThroughALink) {
    struct Case {
        const char* why;
        std::string target;  // relative to the row's folder
    };
    const Case cases[] = {
        {"a link to an existing file", "logbook.txt"},
        {"a dangling link", "created-through-the-link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        common::ScratchFolder scratch;
        const std::string logbook = scratch.File("logbook.txt");
        common::SaveLines(logbook, {"the pilot's logbook"});
        const std::string plan = scratch.File("FS98.pln");
        std::filesystem::create_symlink(scratch.File(c.target), plan);
        EXPECT_THAT([&] { PlanFile file(plan); },
                    ThrowsMessage<common::RuntimeError>(StrEq("Cannot create file " + plan)));
        EXPECT_TRUE(std::filesystem::is_symlink(plan));
        EXPECT_EQ(common::ReadFileBytes(logbook), "the pilot's logbook\r\n");
        EXPECT_FALSE(std::filesystem::exists(scratch.File("created-through-the-link")));
    }
}
#endif

}  // namespace

}  // namespace conversion
