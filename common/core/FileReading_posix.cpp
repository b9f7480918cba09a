#include "common/core/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace common::platform {

namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }

  private:
    int fd_;
};

// Whether `fd` is a regular file, whose reading ends. O_NONBLOCK only served
// the open, where a FIFO with no writer would have waited for one; it goes
// again, so that a file system that honours it on reads cannot cut the text
// short with EAGAIN.
bool ReadyToReadWhole(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

// The type is asked of the open descriptor, not of the name beforehand: the
// name could be made a FIFO between the two.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0 || !ReadyToReadWhole(fd.Get())) return std::nullopt;
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got == 0) return bytes;
        if (got > 0)
            bytes.append(chunk, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            return std::nullopt;
    }
}

}  // namespace common::platform
