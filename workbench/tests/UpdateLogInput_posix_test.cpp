#include "workbench/core/UpdateLogInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/core/RuntimeError.h"
#include "common/tests/ScratchFolder.h"
#include "common/tests/UnwrittenFifo.h"
#include "workbench/tests/UpdateLogFixture.h"

namespace workbench {

using testing::StrEq;
using testing::ThrowsMessage;

// A FIFO at the log's name is a log that cannot be opened, found at once.
TEST(ReadFlightLog, AFifoForTheLogCannotBeOpened) {
    common::ScratchFolder folder;
    const std::string log = folder.File(kFlightLogName);
    common::UnwrittenFifo fifo(log);
    common::Locale locale;
    flight::FakePage page;
    EXPECT_THAT([&] { ReadFlightLog(folder.Path(), locale, page); },
                ThrowsMessage<common::RuntimeError>(StrEq("Cannot open file " + log)));
    EXPECT_FALSE(fifo.ReaderWaited()) << "Update Log waited for a writer";
    EXPECT_EQ(page.caption, "Report.log");
}

}  // namespace workbench
