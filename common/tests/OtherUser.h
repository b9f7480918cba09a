#pragma once

// A second local user on the same machine, for the cases where the kit must
// hold its own against one. Acting as that user needs root (the suites run
// as root in the build's container); the cases skip otherwise. POSIX only.

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace common::testing {

// "nobody", whose files and processes are none of ours.
inline constexpr uid_t kOtherUser = 65534;

// A child process that runs as the other user. `setUp` runs first; when it
// succeeds, `serve` (if any) runs on until this object ends the process.
// The child is a fork of the suite: only plain system calls there, and names
// made before the fork.
class OtherUserProcess {
  public:
    explicit OtherUserProcess(const std::function<bool()>& setUp,
                              const std::function<void()>& serve = {}) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const bool ok = ::setgroups(0, nullptr) == 0 &&
                            ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
                            ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0 && setUp();
            const char answer = ok ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            ::close(ready[1]);
            if (ok && serve) serve();
            ::_exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        char answer = 'n';
        started_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~OtherUserProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    // Whether the set-up ran as the other user and succeeded.
    bool Started() const { return started_; }

  private:
    pid_t pid_ = -1;
    bool started_ = false;
};

// Runs `act` as the other user and waits for it; whether it succeeded.
inline bool AsOtherUser(const std::function<bool()>& act) {
    return OtherUserProcess(act).Started();
}

}  // namespace common::testing
