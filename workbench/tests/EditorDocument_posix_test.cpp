#include "workbench/core/EditorDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/core/RuntimeError.h"
#include "common/tests/ScratchFolder.h"
#include "common/tests/UnwrittenFifo.h"

namespace workbench {

using testing::StrEq;
using testing::ThrowsMessage;

// Any name can be typed in the open dialog: a FIFO, or a link to one, cannot
// be opened, and the editor does not wait for a writer.
TEST(EditorDocument, AFifoCannotBeOpened) {
    common::ScratchFolder dir;
    common::UnwrittenFifo fifo(dir.File("pipe.log"));
    std::filesystem::create_symlink("pipe.log", dir.File("Report.log"));
    for (const std::string name : {"pipe.log", "Report.log"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(
            [&] { LoadDocument(dir.File(name)); },
            ThrowsMessage<common::RuntimeError>(StrEq("Cannot open file " + dir.File(name))));
    }
    EXPECT_FALSE(fifo.ReaderWaited()) << "the editor waited for a writer";
}

}  // namespace workbench
