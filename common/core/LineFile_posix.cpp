#include "common/core/LineFilePlatform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "common/core/LineFile.h"

namespace common::platform {

namespace fs = std::filesystem;

namespace {

// Whether `name` still names the file open as `fd`: a save that removes dead
// scratch files may have taken it between the making and the hold.
bool StillNames(const fs::path& name, int fd) {
    struct stat byName {};
    struct stat open {};
    return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// A save holds its scratch files with a shared lock, which any number of saves
// of the same file may hold at once; only one that would remove the file asks
// for it alone. The lock belongs to the open file, not to the process, so two
// saves in one process tell each other apart too. False when such a save has
// the file; where the file system has no locks at all nobody can tell, and no
// save removes the file.
bool TakeShared(int fd, const fs::path& name) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    return StillNames(name, fd);
}

// The umask can only be read by setting it, which would change it for a moment
// under the program's other threads; the system shows it here.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace

std::FILE* OpenNew(const fs::path& path, Hold& hold) {
    // Owner-only from the first instant: the rights of the file it replaces
    // come once it is this user's alone, before any of the text is written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    if (!TakeShared(fd, path)) {
        ::close(fd);
        // Another save takes the name away; the caller tries another.
        errno = EEXIST;
        return nullptr;
    }
    hold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::FILE* f = hold < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!f) {
        const int error = errno;
        Release(hold);
        hold = kNoHold;
        ::unlink(path.c_str());
        ::close(fd);
        errno = error;
    }
    return f;
}

namespace {

// Opens a scratch file to hold it or remove it, never waiting and never
// following a link; -1 when this user may not.
int OpenToHold(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(path.c_str(), O_RDONLY | flags);
    return fd >= 0 || errno != EACCES ? fd : ::open(path.c_str(), O_WRONLY | flags);
}

}  // namespace

HoldResult HoldName(const fs::path& path, Hold& hold) {
    const int fd = OpenToHold(path);
    if (fd < 0) return errno == ENOENT ? HoldResult::kGone : HoldResult::kCannotHold;
    if (!TakeShared(fd, path)) {
        ::close(fd);
        return HoldResult::kGone;
    }
    hold = fd;
    return HoldResult::kHeld;
}

void Release(Hold hold) {
    if (hold != kNoHold) ::close(static_cast<int>(hold));
}

void RemoveUnlessHeld(const fs::path& path) {
    const int fd = OpenToHold(path);
    if (fd < 0) return;
    // Held alone, the file is nobody's: a save that starts now finds the name
    // gone or cannot hold it, and takes another.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNames(path, fd)) ::unlink(path.c_str());
    ::close(fd);
}

std::error_code SystemLink(const fs::path& file, const fs::path& name) {
    std::error_code ec;
    fs::create_hard_link(file, name, ec);
    return ec;
}

bool SyncFile(std::FILE* file, const fs::path& /*name*/) {
    return ::fsync(fileno(file)) == 0;
}

std::error_code SystemRename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    return {errno, std::generic_category()};
}

std::error_code SyncFolder(const fs::path& folder) {
    // A folder this user may write but not read cannot be opened to flush.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    std::error_code ec;
    // Some file systems cannot flush a folder at all and say so; an error of
    // the disk is another matter.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
        ec.assign(errno, std::generic_category());
    ::close(fd);
    return ec;
}

// An administrator may give the new file the old one's owner; anyone else may
// at least keep the group of a file they share.
void TakeOverRights(std::FILE* file, const fs::path& /*made*/, const fs::path* from) {
    const int fd = fileno(file);
    if (!from) {
        if (::fchmod(fd, 0666 & ~CurrentUmask()) != 0) {
            // The file stays this user's alone.
        }
        return;
    }
    struct stat st {};
    if (::stat(from->c_str(), &st) != 0) return;
    // A change of owner clears the set-id bits, so the mode comes after it.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither may be changed: the file stays this user's.
    }
    if (::fchmod(fd, st.st_mode & 07777) != 0) {
        // The file stays this user's alone.
    }
}

bool SystemRefusesWrite(const fs::path& file) {
    return ::access(file.c_str(), W_OK) != 0 && errno == EACCES;
}

// Here a file that others hold open is replaced all the same.
bool HeldOpenElsewhere(const fs::path& /*file*/) {
    return false;
}

std::size_t LongestName(const fs::path& folder) {
    errno = 0;
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : 255;
}

}  // namespace common::platform

namespace common {

void LetWritesPastTheSizeLimitFail() {
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace common
