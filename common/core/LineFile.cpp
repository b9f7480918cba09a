#include "common/core/LineFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "common/core/FileCalls.h"
#include "common/core/FileReading.h"
#include "common/core/LineFilePlatform.h"
#include "common/core/RuntimeError.h"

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
    std::optional<std::string> bytes = platform::ReadRegularFile(file);
    if (!bytes) throw errors::CannotOpenFile(shown);
    return std::move(*bytes);
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
    return ReadBytes(fs::u8path(path), path);
}

Lines LoadLines(const std::string& path) {
    return SplitLines(ReadFileBytes(path));
}

namespace {

std::error_code SystemLink(const fs::path& file, const fs::path& name) {
    std::error_code ec;
    fs::create_hard_link(file, name, ec);
    return ec;
}

}  // namespace

FileCalls& SaveFileCalls() {
    static FileCalls calls{platform::SystemRename, SystemLink, platform::SyncFile,
                           platform::SyncFolder};
    return calls;
}

namespace {

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Scratch names carry the number of the process that made them, so that a
// later save can tell what a save that died left behind (killed, or the
// machine switched off mid-way) from the files of a save still under way in
// another process. The caller makes the file with a call that refuses a name
// that already exists.
fs::path NameBeside(const fs::path& file) {
    static std::mt19937_64 rng{std::random_device{}()};
    fs::path name = file;
    name += ".~" + std::to_string(platform::ThisProcess()) + "." +
            std::to_string(rng() % 100000000ULL) + ".tmp";
    return name;
}

// The process that made `entry`, when that is a scratch name beside `file`.
std::optional<unsigned long> ScratchOwner(const fs::path& entry, const fs::path& file) {
    using Text = fs::path::string_type;
    const Text name = entry.filename().native();
    const Text prefix = file.filename().native() + fs::path(".~").native();
    const Text suffix = fs::path(".tmp").native();
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    // What stands between is "<process>.<number>".
    const Text middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    unsigned long pid = 0;
    std::size_t i = 0;
    for (; i < middle.size() && middle[i] >= '0' && middle[i] <= '9'; ++i) {
        pid = pid * 10 + static_cast<unsigned long>(middle[i] - '0');
        if (pid > 0x7FFFFFFFUL) return std::nullopt;
    }
    if (pid == 0 || i + 1 >= middle.size() || middle[i] != '.') return std::nullopt;
    for (++i; i < middle.size(); ++i)
        if (middle[i] < '0' || middle[i] > '9') return std::nullopt;
    return pid;
}

// Removes the scratch files that saves of `file` left when they died; those of
// a save still under way stay.
void RemoveLeftoversBeside(const fs::path& file) {
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const auto owner = ScratchOwner(it->path(), file);
        std::error_code removed;
        if (owner && !platform::ProcessIsAlive(*owner)) fs::remove(it->path(), removed);
    }
}

constexpr int kNameTries = 16;

// A file of this save's own that goes when the save fails, or is moved into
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

    bool Holds() const { return !path_.empty(); }

    // Puts the file in place of `target` in one step, replacing what is there.
    std::error_code MoveOnto(const fs::path& target) {
        if (const std::error_code ec = SaveFileCalls().rename(path_, target)) return ec;
        // A rename between two names of one file (another save may just have
        // linked the same file there) succeeds and does nothing: the scratch
        // name would stay for good.
        std::error_code ec;
        fs::remove(path_, ec);
        path_.clear();
        return {};
    }

  private:
    fs::path path_;
};

// Writes `bytes` whole to a new file beside `file`, with the rights of
// `rightsOf` when that is given. "Cannot create file %s" (`shown`) when no
// such file can be made, "Stream write error" when the bytes do not all reach
// the disk (or, cached, the system); either way no file is left.
Temporary WriteBeside(const fs::path& file, std::string_view bytes, const fs::path* rightsOf,
                      const std::string& shown, Durability durability) {
    fs::path made;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < kNameTries && !f; ++attempt) {
        made = NameBeside(file);
        f = platform::OpenNew(made);
        if (!f && errno != EEXIST) break;
    }
    if (!f) throw errors::CannotCreateFile(shown);
    Temporary temp(made);
    if (rightsOf) platform::TakeOverRights(f, made, *rightsOf);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // A text smaller than the stream's buffer first meets a full disk here.
    ok = std::fflush(f) == 0 && ok;
    if (durability == Durability::kFlushed) ok = SaveFileCalls().syncFile(f, made) && ok;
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
    return (perms & anyWrite) == fs::perms::none || platform::SystemRefusesWrite(file);
}

// Whether two names are one entry: one file under two names, or one symbolic
// link, which counts as an entry of its own and not as the file it names.
bool SameEntry(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool aIsLink = fs::is_symlink(fs::symlink_status(a, ec));
    if (aIsLink != fs::is_symlink(fs::symlink_status(b, ec))) return false;
    const bool same =
        aIsLink ? a.filename() == b.filename() && fs::equivalent(FolderOf(a), FolderOf(b), ec)
                : fs::equivalent(a, b, ec);
    return !ec && same;
}

// A second name beside `other` for `file`, without copying it; none where the
// file system has no links or the two lie on different ones.
Temporary LinkBeside(const fs::path& file, const fs::path& other) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const fs::path name = NameBeside(other);
        const std::error_code ec = SaveFileCalls().link(file, name);
        if (!ec) return Temporary(name);
        if (ec != std::errc::file_exists) break;
    }
    return Temporary();
}

// The backup that stands now under a second name, so that a last step that
// fails can put it back: a link, else a copy; none where no file stands there.
Temporary KeepAside(const fs::path& backup, const std::string& shownBackup, Durability durability) {
    std::error_code ec;
    const auto status = fs::symlink_status(backup, ec);
    if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return Temporary();
    if (Temporary link = LinkBeside(backup, backup); link.Holds()) return link;
    if (!fs::is_regular_file(status)) return Temporary();
    return WriteBeside(backup, ReadBytes(backup, shownBackup), &backup, shownBackup, durability);
}

// The old file under a new name beside `backup`: a second link to it costs no
// room, so a full disk cannot cut it; where the file system has no links, or
// the file lies on another one, a copy.
Temporary SecondCopy(const fs::path& file, const fs::path& backup, const std::string& shown,
                     const std::string& shownBackup, Durability durability) {
    if (Temporary link = LinkBeside(file, backup); link.Holds()) return link;
    return WriteBeside(backup, ReadBytes(file, shown), &file, shownBackup, durability);
}

// A backup name that a rename could not replace may keep what it holds when
// that is a folder or a file the pilot made read-only.
bool KeepsItsOwn(const fs::path& backup) {
    std::error_code ec;
    const auto status = fs::symlink_status(backup, ec);
    return fs::is_directory(status) ||
           (fs::is_regular_file(status) && IsReadOnly(backup, status.permissions()));
}

// The last step of a save: the new text takes the file's place and, so that
// the new name outlives a power cut, the folder's entry reaches the disk too.
void PutInPlace(Temporary& text, const fs::path& target, const std::string& shown,
                Durability durability) {
    if (const std::error_code ec = text.MoveOnto(target)) {
        // Another program took hold of the file while the text was written.
        if (platform::HeldOpenElsewhere(target)) throw errors::CannotCreateFile(shown);
        throw errors::StreamWrite();
    }
    if (durability == Durability::kFlushed) SaveFileCalls().syncFolder(FolderOf(target));
}

}  // namespace

void ReplaceFileWhole(const std::string& path, std::string_view bytes, const std::string& backup,
                      Durability durability) {
    const fs::path target = FileNamedBy(path);
    std::error_code ec;
    const auto existing = fs::status(target, ec);
    const bool replacing = !ec && fs::exists(existing);
    if (replacing && (fs::is_directory(existing) || IsReadOnly(target, existing.permissions()) ||
                      platform::HeldOpenElsewhere(target)))
        throw errors::CannotCreateFile(path);
    const fs::path backupPath = fs::u8path(backup);
    // A backup that is the file itself keeps nothing.
    const bool keepsBackup =
        !backup.empty() &&
        !(replacing && (SameEntry(backupPath, fs::u8path(path)) || SameEntry(backupPath, target)));
    RemoveLeftoversBeside(target);
    if (keepsBackup) RemoveLeftoversBeside(backupPath);

    Temporary text = WriteBeside(target, bytes, replacing ? &target : nullptr, path, durability);
    if (!keepsBackup) {
        PutInPlace(text, target, path, durability);
        return;
    }
    if (!replacing) {
        PutInPlace(text, target, path, durability);
        // An older backup would pass for the one of a file that never was.
        fs::remove(backupPath, ec);
        return;
    }
    const bool hadBackup = fs::exists(fs::symlink_status(backupPath, ec));
    Temporary previous = KeepAside(backupPath, backup, durability);
    Temporary old = SecondCopy(target, backupPath, path, backup, durability);
    if (old.MoveOnto(backupPath) && !KeepsItsOwn(backupPath)) throw errors::StreamWrite();
    try {
        PutInPlace(text, target, path, durability);
    } catch (const RuntimeError&) {
        if (!hadBackup)
            fs::remove(backupPath, ec);
        else if (previous.Holds() && previous.MoveOnto(backupPath)) {
            // The save already fails with an error of its own.
        }
        throw;
    }
}

void SaveLines(const std::string& path, const Lines& lines, Durability durability) {
    ReplaceFileWhole(path, JoinLines(lines), {}, durability);
}

}  // namespace common
