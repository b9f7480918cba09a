#include "common/core/LineFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

#include "common/core/RuntimeError.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// <windows.h> names its own ReplaceFile.
#undef ReplaceFile
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

namespace fs = std::filesystem;

Lines SplitLines(std::string_view text) {
    return SplitLinesToEnd(text.substr(0, text.find('\0')));
}

Lines SplitLinesToEnd(std::string_view text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLines(const Lines& lines) {
    std::size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

const std::string& LineAt(const Lines& lines, long long index) {
    if (index < 0 || index >= static_cast<long long>(lines.size()))
        throw errors::ListIndexOutOfBounds(index);
    return lines[static_cast<std::size_t>(index)];
}

std::string& LineAt(Lines& lines, long long index) {
    return const_cast<std::string&>(LineAt(std::as_const(lines), index));
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::u8path(path), ec);
}

namespace {

std::string ReadBytes(const fs::path& file, const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in || fs::is_directory(file)) throw errors::CannotOpenFile(shown);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw errors::CannotOpenFile(shown);
    return bytes;
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    return ReadBytes(fs::u8path(path), path);
}

Lines LoadLines(const std::string& path) {
    return SplitLines(ReadFileBytes(path));
}

namespace {

// Creates `p` for writing, failing with EEXIST when it already exists. The
// Windows C runtime ignores fopen's "x" and would empty an existing file, so
// there the exclusive create is asked of _wopen itself.
std::FILE* OpenNew(const fs::path& p) {
#ifdef _WIN32
    const int fd =
        _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
    return f;
#else
    return std::fopen(p.c_str(), "wbx");
#endif
}

// A name beside `file` that a save of its own may take; the caller makes it
// with a call that refuses a name that already exists.
fs::path NameBeside(const fs::path& file) {
    static std::mt19937_64 rng{std::random_device{}()};
    fs::path name = file;
    name += ".~" + std::to_string(rng() % 100000000ULL) + ".tmp";
    return name;
}

constexpr int kNameTries = 16;

// A file of this save's own that goes when the save fails, or is renamed into
// place.
class Temporary {
  public:
    Temporary() = default;
    explicit Temporary(fs::path path) : path_(std::move(path)) {}
    Temporary(Temporary&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        std::error_code ec;
        if (!path_.empty()) fs::remove(path_, ec);
    }

    // Puts the file in place of `target` in one step, replacing what is there.
    void RenameOnto(const fs::path& target) {
#ifdef _WIN32
        const bool moved = ::MoveFileExW(path_.c_str(), target.c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
        const bool moved = ::rename(path_.c_str(), target.c_str()) == 0;
#endif
        if (!moved) throw errors::StreamWrite();
        path_.clear();
    }

    // Puts the file back at `target`, if this holds one, as well as it can:
    // the caller is already failing with an error of its own.
    void RestoreOnto(const fs::path& target) noexcept {
        if (path_.empty()) return;
        try {
            RenameOnto(target);
        } catch (const RuntimeError&) {
        }
    }

  private:
    fs::path path_;
};

bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return ::fsync(fileno(f)) == 0;
#endif
}

// The new file takes over the rights of the one it replaces, and its owner
// where this program may give a file away: an administrator may, anyone else
// may at least keep the group of a file they share.
void TakeOverRights([[maybe_unused]] std::FILE* f, [[maybe_unused]] const fs::path& made,
                    const fs::path& from) {
#ifdef _WIN32
    std::error_code ec;
    const auto status = fs::status(from, ec);
    if (!ec) fs::permissions(made, status.permissions(), ec);
#else
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) return;
    const int fd = fileno(f);
    // A change of owner clears the set-id bits, so the mode comes after it.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither may be changed: the file stays this user's.
    }
    if (::fchmod(fd, st.st_mode & 07777) != 0) {
        // The rights this user's files get by default stay.
    }
#endif
}

// Writes `bytes` whole to a new file beside `file`, with the rights of
// `rightsOf` when that is given. "Cannot create file %s" (`shown`) when no
// such file can be made, "Stream write error" when the bytes do not all reach
// the disk; either way no file is left.
Temporary WriteBeside(const fs::path& file, std::string_view bytes, const fs::path* rightsOf,
                      const std::string& shown) {
    fs::path made;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < kNameTries && !f; ++attempt) {
        made = NameBeside(file);
        f = OpenNew(made);
        if (!f && errno != EEXIST) break;
    }
    if (!f) throw errors::CannotCreateFile(shown);
    Temporary temp(made);
    if (rightsOf) TakeOverRights(f, made, *rightsOf);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = FlushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw errors::StreamWrite();
    return temp;
}

// The file at the end of a chain of symbolic links, which need not exist yet;
// `path` itself when it is no link. A chain too long to be anything but a loop
// is "Cannot create file %s", as opening it would be.
fs::path FileNamedBy(const std::string& path) {
    fs::path file = fs::u8path(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec))) return file;
        const fs::path to = fs::read_symlink(file, ec);
        if (ec) break;
        // The system resolves a relative link from the folder that holds it.
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    throw errors::CannotCreateFile(path);
}

// A file the pilot made read-only is not replaced behind their back. Its mode
// bits decide for an administrator too, whom the system would let write
// anything; for anyone else the system's answer counts as well.
bool IsReadOnly(const fs::path& file, fs::perms perms) {
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & anyWrite) == fs::perms::none) return true;
#ifdef _WIN32
    return _waccess(file.c_str(), 2) != 0 && errno == EACCES;
#else
    return ::access(file.c_str(), W_OK) != 0 && errno == EACCES;
#endif
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

// Whether a rename can take the file's place. Only Windows can tell beforehand:
// there another program that holds the file open without letting it be
// deleted (an editor, a viewer) makes the rename fail, and a second name made
// for the file meanwhile could not be removed again while it is held.
bool MayTakeThePlaceOf([[maybe_unused]] const fs::path& file) {
#ifdef _WIN32
    const HANDLE h =
        ::CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError() != ERROR_SHARING_VIOLATION;
    ::CloseHandle(h);
#endif
    return true;
}

// A second name for an existing file, without copying it; none where the file
// is missing or the file system has no links.
Temporary SecondName(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return Temporary();
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const fs::path name = NameBeside(file);
        fs::create_hard_link(file, name, ec);
        if (!ec) return Temporary(name);
        if (ec != std::errc::file_exists) break;
    }
    return Temporary();
}

// The old file under a new name beside `backup`: a second link to it costs no
// room, so a full disk cannot cut it; where the file system has no links, or
// the file lies on another one, a copy.
Temporary SecondCopy(const fs::path& file, const fs::path& backup, const std::string& shown,
                     const std::string& shownBackup) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const fs::path name = NameBeside(backup);
        std::error_code ec;
        fs::create_hard_link(file, name, ec);
        if (!ec) return Temporary(name);
        if (ec != std::errc::file_exists) break;
    }
    return WriteBeside(backup, ReadBytes(file, shown), &file, shownBackup);
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& backup) {
    const fs::path target = FileNamedBy(path);
    std::error_code ec;
    const auto existing = fs::status(target, ec);
    const bool replacing = !ec && fs::exists(existing);
    if (replacing && (fs::is_directory(existing) || IsReadOnly(target, existing.permissions())))
        throw errors::CannotCreateFile(path);
    Temporary text = WriteBeside(target, bytes, replacing ? &target : nullptr, path);
    if (backup.empty() || (replacing && SameFile(target, fs::u8path(backup)))) {
        text.RenameOnto(target);
        return;
    }
    const fs::path backupPath = fs::u8path(backup);
    if (replacing && !MayTakeThePlaceOf(target)) throw errors::StreamWrite();
    if (!replacing) {
        text.RenameOnto(target);
        // An older backup would pass for the one of a file that never was.
        fs::remove(backupPath, ec);
        return;
    }
    // The previous backup keeps a second name until the new text is in place,
    // so a last step that fails can put it back.
    const bool hadBackup = fs::exists(fs::symlink_status(backupPath, ec));
    Temporary previous = SecondName(backupPath);
    Temporary old = SecondCopy(target, backupPath, path, backup);
    try {
        old.RenameOnto(backupPath);
    } catch (const RuntimeError&) {
        // A backup name that cannot be replaced (a read-only file or a folder
        // there) keeps the previous backup; the save itself goes on.
    }
    try {
        text.RenameOnto(target);
    } catch (const RuntimeError&) {
        if (hadBackup)
            previous.RestoreOnto(backupPath);
        else
            fs::remove(backupPath, ec);
        throw;
    }
}

void SaveLines(const std::string& path, const Lines& lines) {
    ReplaceFile(path, JoinLines(lines));
}

}  // namespace common
