#include "recorder/core/Recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/tests/MemorySettingsStore.h"
#include "common/tests/ScratchFolder.h"
#include "common/tests/UnwrittenFifo.h"
#include "recorder/tests/FakeConnectionView.h"
#include "recorder/tests/FakeIpcLink.h"

namespace recorder {

namespace fs = std::filesystem;

// A FIFO left at the log's name, or at the end of its link, is no log to
// resume: the resume fails as for an unreadable log, at once, and Disconnect
// leaves it where it was.
TEST(RecorderResume, AFifoForTheLogStallsAtOnce) {
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "a link to a FIFO" : "a FIFO");
        common::ScratchFolder scratch;
        const std::string log = scratch.File("FS98.log");
        common::UnwrittenFifo fifo(throughLink ? scratch.File("pipe") : log);
        if (throughLink) fs::create_symlink("pipe", log);
        FakeIpcLink link;
        FakeConnectionView view;
        common::MemorySettingsStore store;
        store.Write(common::settings::kRoot, common::settings::kFlightDir, scratch.Path());
        Recorder rec{link, view, common::Locale{}};
        rec.FormCreate(store);

        view.answerYes = true;
        rec.LConnettiClick();
        EXPECT_EQ(view.errors, std::vector<std::string>{"Cannot open file " + log});
        EXPECT_EQ(rec.GetState(), Recorder::State::Stalled);
        EXPECT_FALSE(fifo.ReaderWaited()) << "the resume waited for a writer";

        rec.LChiudiClick();
        EXPECT_EQ(rec.GetState(), Recorder::State::Idle);
        EXPECT_TRUE(fs::is_fifo(log));
        EXPECT_EQ(fs::is_symlink(log), throughLink);
    }
}

}  // namespace recorder
