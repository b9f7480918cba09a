#include "conversion/core/PlanFileOpen.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace conversion {

std::FILE* OpenPlanFile(const std::filesystem::path& name) {
    // Never through a link at the name: it would carry the plan into
    // whatever file the link names.
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // The caller reports why fdopen failed, not how the close went.
        const int reason = errno;
        ::close(fd);
        errno = reason;
    }
    return file;
}

}  // namespace conversion
