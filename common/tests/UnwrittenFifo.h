#pragma once

// POSIX only: the FIFO a pilot could leave where a file is expected.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace common {

// A FIFO at `path` that no program writes to. A reader that waits for a writer
// to open it would hang the test; after a few seconds this lets such a reader
// go, opening the FIFO for writing and closing it at once, so that the reader
// finds it empty and the test fails instead of hanging.
class UnwrittenFifo {
  public:
    explicit UnwrittenFifo(std::string path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::system_error(errno, std::generic_category(), "mkfifo " + path_);
        guard_ = std::thread([this] { Guard(); });
    }
    ~UnwrittenFifo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        guard_.join();
    }
    UnwrittenFifo(const UnwrittenFifo&) = delete;
    UnwrittenFifo& operator=(const UnwrittenFifo&) = delete;

    // Whether a reader waited on the FIFO long enough to be let go.
    bool ReaderWaited() const { return readerWaited_; }

  private:
    void Guard() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(3), [this] { return done_; })) return;
        while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
            // Without a reader at the other end this open fails at once.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            readerWaited_ = true;
            ::close(fd);
        }
    }

    std::string path_;
    std::atomic<bool> readerWaited_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread guard_;
};

}  // namespace common
