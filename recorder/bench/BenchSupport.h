#pragma once

#include <string>

#include "common/tests/MemorySettingsStore.h"
#include "common/tests/ScratchFolder.h"
#include "recorder/core/Recorder.h"
#include "recorder/tests/FakeConnectionView.h"
#include "recorder/tests/FakeIpcLink.h"

namespace recorder {

// A recorder on a fake link, with a flight folder of its own that holds a
// log of `lines` typical waypoint lines.
struct BenchRecorder {
    explicit BenchRecorder(std::size_t lines) {
        const std::string line =
            "14:5,91,5000,12.5,1013,270,12,15,100,Few 2/8,013.5mi,3,2,ALPHA---->BRAVO,120,510,360,"
            "540";
        log.assign(lines, line);
        store.Write(common::settings::kRoot, common::settings::kFlightDir, folder.Path());
        recorder.FormCreate(store);
        common::SaveLines(recorder.LogPath(), log);
        view.answerYes = true;
    }

    common::ScratchFolder folder;
    common::Lines log;
    common::MemorySettingsStore store;
    FakeIpcLink link;
    FakeConnectionView view;
    Recorder recorder{link, view, common::Locale{}};
};

}  // namespace recorder
