#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/core/Dialogs.h"
#include "common/core/FileServices.h"
#include "common/core/LineFile.h"
#include "common/core/Locale.h"
#include "common/core/PilotSettings.h"
#include "workbench/core/NavigationLogReport.h"

namespace workbench {

// Prepare Log: turns the flight planner's navigation-log export into
// "Report.log" in the flight folder.
//
// One object lives as long as the Create Flight page and keeps what a run
// leaves for the next: the notes of the clearance chain, the departure, the
// date, the working file, and the two templates, which the first run stamps
// with the pilot's name, identifier and number (a later change of the pilot's
// settings reaches the report only after a restart).
class ReportPreparation {
  public:
    static constexpr int kNoteCount = 100;
    static constexpr const char* kNoFileMessage = "Oops no file loaded or unknown";
    static constexpr const char* kReportFileName = "Report.log";

    ReportPreparation(common::Dialogs& dialogs, common::FileServices& files);

    // One run over the page's two texts: `shown` is what the page shows (its
    // first line must begin with "Flightplanner"), `working` the copy of the
    // export that is read. At the end both hold the report written to the
    // flight folder. An error stops the run where it stands; both texts and
    // the working file then keep what the run had done, and "Report.log" is
    // untouched. False when the page held no export (the pilot is told).
    bool Flightplanner(common::Lines& shown, common::Lines& working,
                       const common::PilotSettings& settings, const common::Locale& locale,
                       const common::Date& today);

    // The date and the clearance chain, written with the page's text into TempFile.
    void AddDateAndClearance(const common::Lines& shown, const common::Locale& locale,
                             const common::Date& today);
    // The aircraft and the take-off time, written with the page's text into TempFile.
    void AddAircraftAndTakeoffTime(const common::Lines& shown, const std::string& takeoffTime,
                                   const std::string& aircraft);

    // Note 1 is at index 0. Checkpoints past the hundredth keep their rows but
    // add no note.
    std::array<std::string, kNoteCount> ClearanceNotes;
    std::string DepartureIdent;
    std::string DateText;
    std::string TempFile;
    common::Lines Testa = report::Testa();
    common::Lines Coda = report::Coda();

  private:
    struct RunValues;

    // The steps of Flightplanner, in the order it takes them.
    void ReadDeparture(const common::Lines& working, RunValues& run);
    static void ReadMarkers(const common::Lines& working, char separator, RunValues& run);
    void AppendTesta(common::Lines& shown, const std::string& pilotName);
    static void StartTable(char separator, RunValues& run);
    void AppendRows(common::Lines& shown, const common::Lines& working,
                    const common::Locale& locale, RunValues& run);
    void AppendCheckpoint(common::Lines& shown, const std::string& line, std::size_t lineIndex,
                          const common::Locale& locale, RunValues& run);
    static void AppendTotals(common::Lines& shown, const common::Locale& locale, RunValues& run);
    void AppendCoda(common::Lines& shown, const common::PilotSettings& settings);

    void SaveWorkingFile(const common::Lines& lines) const;

    common::Dialogs& dialogs_;
    common::FileServices& files_;
};

}  // namespace workbench
