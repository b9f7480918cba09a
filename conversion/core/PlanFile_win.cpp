#include "conversion/core/PlanFileOpen.h"

namespace conversion {

std::FILE* OpenPlanFile(const std::filesystem::path& name) {
    // The wide name keeps a folder outside the ANSI code page.
    return ::_wfopen(name.c_str(), L"wb");
}

}  // namespace conversion
