#pragma once

#include <cstdint>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace common {

// A full disk as this process sees it: while the limit lives no file grows past
// `bytes`, root's files too, and a write that would fails instead of ending the
// process. Windows has no such limit: there it is never applied, and the tests
// that need it skip.
class FileSizeLimit {
  public:
    explicit FileSizeLimit([[maybe_unused]] std::uint64_t bytes) {
#ifndef _WIN32
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = static_cast<rlim_t>(bytes);
        applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
#endif
    }
    ~FileSizeLimit() {
#ifndef _WIN32
        if (applied_) setrlimit(RLIMIT_FSIZE, &old_);
#endif
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Applied() const {
        return applied_;
    }

  private:
#ifndef _WIN32
    rlimit old_{};
#endif
    bool applied_ = false;
};

}  // namespace common
