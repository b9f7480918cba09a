// A whole flight over the Windows link: the recorder's core against
// simserver.exe playing the Linate to Lugano scenario on its own clock, as a
// pilot's simulator would. The log it writes is the one the same flight
// writes on Linux, byte for byte.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "common/core/LineFile.h"
#include "common/tests/Fixtures.h"
#include "common/tests/MemorySettingsStore.h"
#include "fsuipc/win/WindowsIpcLink.h"
#include "recorder/core/Recorder.h"
#include "recorder/tests/FakeConnectionView.h"
#include "tests/win/StandInProcess.h"

namespace ipc {

namespace {

TEST(WindowsFlightTest, TheLinateLuganoFlightLogsWhatItLogsOnLinux) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velmara-flight-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    StandInProcess standIn(
        {"--scenario", common::FixturePath("simulator/scenarios/linate_lugano.txt")});
    const auto link = ipc::MakeWindowsIpcLink();  // the recorder's own tries and waits
    recorder::FakeConnectionView view;
    common::MemorySettingsStore store;
    store.Write("", "FlightDir", folder.string());
    recorder::Recorder recorder(*link, view, common::Locale{});
    recorder.FormCreate(store);

    recorder.LConnettiClick();
    ASSERT_EQ(view.status, "Okay");
    // The scenario runs on the stand-in's clock from the opening: the end key
    // comes at second 31. Ticks come faster than the recorder's second so
    // that each key is seen well before the next values are set.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (view.timerActive && std::chrono::steady_clock::now() < until) {
        recorder.Timer1Timer();
        Sleep(200);
    }
    ASSERT_EQ(recorder.GetState(), recorder::Recorder::State::Ended);
    recorder.LChiudiClick();

    EXPECT_EQ(common::ReadFileBytes((folder / "FS98.log").string()),
              common::ReadFileBytes(common::FixturePath("tests/fixtures/FS98.log")));
    // What the simulator showed, one message a line.
    const common::Lines messages =
        common::LoadLines(common::FixturePath("tests/fixtures/FS98.messages"));
    EXPECT_EQ(standIn.Messages(messages.size()), messages);
    EXPECT_TRUE(view.errors.empty());
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace ipc
