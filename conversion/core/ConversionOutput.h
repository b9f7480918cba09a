#pragma once

#include <cstdint>
#include <string>

namespace conversion {

// The file the last conversion wrote to the temporary folder, and its kind,
// which is also the index (from 1) of its filter in the page's save dialog.
struct ConversionOutput {
    std::string OutFile;
    std::int16_t OutKind = 0;
};

inline constexpr std::int16_t kFsnPlanKind = 3;
inline constexpr std::int16_t kFs2000PlanKind = 4;

inline void SetConversionOutput(ConversionOutput& output, const std::string& file,
                                std::int16_t kind) {
    output.OutFile = file;
    output.OutKind = kind;
}

}  // namespace conversion
