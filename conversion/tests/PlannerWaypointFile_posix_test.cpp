#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/core/RuntimeError.h"
#include "common/tests/ScratchFolder.h"
#include "common/tests/UnwrittenFifo.h"
#include "conversion/core/PlannerWaypointFile.h"

namespace conversion {

using testing::StrEq;
using testing::ThrowsMessage;

// The page's file box takes any name: a FIFO there is a waypoint file that
// cannot be opened, found without waiting for a writer.
TEST(PlannerWaypointFile, AFifoCannotBeOpened) {
    common::ScratchFolder scratch;
    const std::string path = scratch.File("plan.wpt");
    common::UnwrittenFifo fifo(path);
    EXPECT_THAT([&] { PlannerWaypointFile::Load(path); },
                ThrowsMessage<common::RuntimeError>(StrEq("Cannot open file " + path)));
    EXPECT_FALSE(fifo.ReaderWaited()) << "the reading waited for a writer";
}

}  // namespace conversion
