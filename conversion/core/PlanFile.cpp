/*
 * Wraps a C stdio file for writing a plan. The constructor opens it through the platform's
 * OpenPlanFile and Write appends. Size and WriteAt let a caller patch bytes written earlier. Close
 * reports a failed close, while the destructor closes silently.
 */
#include "conversion/core/PlanFile.h"

#include <filesystem>

#include "common/core/RuntimeError.h"
#include "conversion/core/PlanFileOpen.h"

namespace conversion {

PlanFile::PlanFile(const std::string& path) {
    // u8path reads the name as UTF-8.
    file_ = OpenPlanFile(std::filesystem::u8path(path));
    if (!file_) throw common::errors::CannotCreateFile(path, common::errors::ErrnoCause());
}

PlanFile::~PlanFile() {
    if (file_) std::fclose(file_);
}

void PlanFile::Write(std::string_view bytes) {
    // An empty view is skipped; a short fwrite count counts as a failure.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        throw common::errors::StreamWrite(common::errors::ErrnoCause());
}

void PlanFile::WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
}

std::uint64_t PlanFile::Size() {
    // Flushing first makes a write error still held in the buffer show up here.
    if (std::fflush(file_) != 0) throw common::errors::StreamWrite(common::errors::ErrnoCause());
    const long position = std::ftell(file_);
    if (position < 0) throw common::errors::StreamWrite(common::errors::ErrnoCause());
    return static_cast<std::uint64_t>(position);
}

void PlanFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (std::fflush(file_) != 0 || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
        throw common::errors::StreamWrite(common::errors::ErrnoCause());
    Write(bytes);
}

void PlanFile::Close() {
    std::FILE* f = file_;
    // Cleared before fclose so the destructor never closes the same FILE again, even when this
    // throws.
    file_ = nullptr;
    if (f && std::fclose(f) != 0) throw common::errors::StreamWrite(common::errors::ErrnoCause());
}

}  // namespace conversion
