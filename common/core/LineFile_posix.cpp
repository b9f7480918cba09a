#include "common/core/LineFilePlatform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace common::platform {

namespace fs = std::filesystem;

std::FILE* OpenNew(const fs::path& path) {
    return std::fopen(path.c_str(), "wbx");
}

bool SyncFile(std::FILE* file, const fs::path& /*name*/) {
    return ::fsync(fileno(file)) == 0;
}

std::error_code SystemRename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    return {errno, std::generic_category()};
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) {
        // Some file systems cannot flush a folder; the rename stands either way.
    }
    ::close(fd);
}

// An administrator may give the new file the old one's owner; anyone else may
// at least keep the group of a file they share.
void TakeOverRights(std::FILE* file, const fs::path& /*made*/, const fs::path& from) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) return;
    const int fd = fileno(file);
    // A change of owner clears the set-id bits, so the mode comes after it.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither may be changed: the file stays this user's.
    }
    if (::fchmod(fd, st.st_mode & 07777) != 0) {
        // The rights this user's files get by default stay.
    }
}

bool SystemRefusesWrite(const fs::path& file) {
    return ::access(file.c_str(), W_OK) != 0 && errno == EACCES;
}

// Here a file that others hold open is replaced all the same.
bool HeldOpenElsewhere(const fs::path& /*file*/) {
    return false;
}

unsigned long ThisProcess() {
    return static_cast<unsigned long>(::getpid());
}

bool ProcessIsAlive(unsigned long pid) {
    // Signal 0 only asks; a process of another user answers EPERM.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace common::platform
