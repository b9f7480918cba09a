#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace conversion {

// A converted plan, written in place in the temporary folder. Not through a
// temporary and a rename: a conversion that stops half-way leaves what it
// wrote so far, and the next conversion of the same kind simply replaces it.
class PlanFile {
  public:
    // Creates or empties the file; "Cannot create file %s" on failure, and
    // for a symbolic link at the name.
    explicit PlanFile(const std::string& path);
    ~PlanFile();
    PlanFile(const PlanFile&) = delete;
    PlanFile& operator=(const PlanFile&) = delete;

    // Every failure to write is "Stream write error".
    void Write(std::string_view bytes);
    // The line and CR LF.
    void WriteLine(std::string_view line);
    // Bytes written so far.
    std::uint64_t Size();
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    // Flushes and closes; a failure is "Stream write error". The destructor
    // closes a file left open by an error without reporting anything more.
    void Close();

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace conversion
