#include "common/core/LineFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <type_traits>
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

fs::file_status SystemStatus(const fs::path& file, bool followLinks, std::error_code& ec) {
    return followLinks ? fs::status(file, ec) : fs::symlink_status(file, ec);
}

}  // namespace

FileCalls& SaveFileCalls() {
    static FileCalls calls{SystemStatus,         platform::OpenNew,  platform::SystemRename,
                           platform::SystemLink, platform::SyncFile, platform::SyncFolder};
    return calls;
}

namespace {

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// What stands at `file`; not_found where nothing does. Any other failure to
// look (a disk or a network folder that does not answer) is no answer at all,
// and the save stops before it changes anything: "Cannot create file %s".
fs::file_status Look(const fs::path& file, bool followLinks, const std::string& shown) {
    std::error_code ec;
    const fs::file_status status = SaveFileCalls().status(file, followLinks, ec);
    if (!ec) return status;
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
        return fs::file_status(fs::file_type::not_found);
    throw errors::CannotCreateFile(shown, ec);
}

using NameText = fs::path::string_type;

// Scratch names are "<stem>.~<number>.tmp" beside the file, the stem being the
// file's name cut short where the whole would pass the longest name the file
// system takes.
const NameText& ScratchMark() {
    static const NameText mark = fs::path(".~").native();
    return mark;
}
const NameText& ScratchEnd() {
    static const NameText end = fs::path(".tmp").native();
    return end;
}
constexpr std::size_t kNumberDigits = 16;

// How much of `name` starts its scratch names in `folder`. The limit is
// counted both in the units of the platform's names and in bytes of UTF-8, in
// which some file systems (and Wine's) store names that Windows counts in
// UTF-16; a cut never splits a character written in several units.
std::size_t StemLength(const NameText& name, const fs::path& folder) {
    using Unit = std::make_unsigned_t<NameText::value_type>;
    const std::size_t added = ScratchMark().size() + kNumberDigits + ScratchEnd().size();
    const std::size_t longest = platform::LongestName(folder);
    const std::size_t room = longest > added ? longest - added : 1;
    const auto continues = [](Unit unit) {
        // A UTF-8 continuation byte, or the second half of a UTF-16 pair.
        return sizeof(Unit) == 1 ? (unit & 0xC0U) == 0x80U : (unit & 0xFC00U) == 0xDC00U;
    };
    std::size_t bytes = 0;
    std::size_t stem = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint32_t unit = static_cast<Unit>(name[i]);
        const bool surrogate = unit >= 0xD800U && unit < 0xE000U;
        bytes += sizeof(Unit) == 1 || unit < 0x80U ? 1 : unit < 0x800U || surrogate ? 2 : 3;
        if (i + 1 > room || bytes > room) break;
        if (i + 1 == name.size() || !continues(static_cast<Unit>(name[i + 1]))) stem = i + 1;
    }
    return std::max<std::size_t>(stem, 1);
}

fs::path NameBeside(const fs::path& file) {
    static std::mt19937_64 rng{std::random_device{}()};
    const NameText name = file.filename().native();
    char number[kNumberDigits + 1];
    std::snprintf(number, sizeof number, "%016llx", static_cast<unsigned long long>(rng()));
    fs::path scratch = FolderOf(file) / name.substr(0, StemLength(name, FolderOf(file)));
    scratch += ScratchMark();
    scratch += number;
    scratch += ScratchEnd();
    return scratch;
}

// Whether `entry` is a scratch name of `file`: its stem as the save makes it,
// then a number, in hexadecimal, or as "<process>.<number>" in the names of
// older saves.
bool IsScratchOf(const fs::path& entry, const fs::path& file) {
    const NameText name = entry.filename().native();
    const NameText own = file.filename().native();
    const std::size_t stem = StemLength(own, FolderOf(file));
    const std::size_t mark = name.rfind(ScratchMark());
    const std::size_t end = name.size() - std::min(name.size(), ScratchEnd().size());
    if (mark == NameText::npos || mark < stem || mark + ScratchMark().size() >= end ||
        name.compare(end, NameText::npos, ScratchEnd()) != 0 ||
        name.compare(0, mark, own, 0, mark) != 0)
        return false;
    for (std::size_t i = mark + ScratchMark().size(); i < end; ++i) {
        const auto c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '.')) return false;
    }
    return true;
}

// Removes the scratch files that saves of `file` left when they died; those
// that a save under way holds stay.
void RemoveLeftoversBeside(const fs::path& file) {
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec))
        if (IsScratchOf(it->path(), file)) platform::RemoveUnlessHeld(it->path());
}

constexpr int kNameTries = 16;

// A file of this save's own that goes when the save fails, or is moved into
// place. It is held while it lives.
class Temporary {
  public:
    Temporary() = default;
    Temporary(fs::path path, platform::Hold hold) : path_(std::move(path)), hold_(hold) {}
    Temporary(Temporary&& other) noexcept
        : path_(std::exchange(other.path_, {})),
          hold_(std::exchange(other.hold_, platform::kNoHold)) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        std::error_code ec;
        if (!path_.empty()) fs::remove(path_, ec);
        platform::Release(hold_);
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
        platform::Release(std::exchange(hold_, platform::kNoHold));
        return {};
    }

  private:
    fs::path path_;
    platform::Hold hold_ = platform::kNoHold;
};

// Writes `bytes` whole to a new file beside `file`, with the rights of
// `rightsOf` when that is given and those of a new file otherwise. "Cannot
// create file %s" (`shown`) when no such file can be made, "Stream write error"
// when the bytes do not all reach the disk (or, cached, the system); either way
// no file is left.
Temporary WriteBeside(const fs::path& file, std::string_view bytes, const fs::path* rightsOf,
                      const std::string& shown, Durability durability) {
    fs::path made;
    platform::Hold hold = platform::kNoHold;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < kNameTries && !f; ++attempt) {
        made = NameBeside(file);
        f = SaveFileCalls().create(made, hold);
        if (!f && errno != EEXIST) break;
    }
    if (!f) throw errors::CannotCreateFile(shown, errors::ErrnoCause());
    Temporary temp(made, hold);
    platform::TakeOverRights(f, made, rightsOf);
    // The first step that fails tells why, for the log.
    std::error_code cause;
    const auto step = [&cause](bool done) {
        if (!done && !cause) cause = errors::ErrnoCause();
        return done;
    };
    bool ok = step(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    // A text smaller than the stream's buffer first meets a full disk here.
    ok = step(std::fflush(f) == 0) && ok;
    if (durability == Durability::kFlushed) ok = step(SaveFileCalls().syncFile(f, made)) && ok;
    ok = step(std::fclose(f) == 0) && ok;
    if (!ok) throw errors::StreamWrite(cause);
    return temp;
}

// The file at the end of a chain of symbolic links, which need not exist yet;
// `path` itself when it is no link. A chain too long to be anything but a loop
// is "Cannot create file %s", as opening it would be.
fs::path FileNamedBy(const std::string& path) {
    fs::path file = fs::u8path(path);
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(Look(file, false, path))) return file;
        std::error_code ec;
        const fs::path to = fs::read_symlink(file, ec);
        if (ec) throw errors::CannotCreateFile(path, ec);
        // The system resolves a relative link from the folder that holds it.
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    throw errors::CannotCreateFile(path,
                                   std::make_error_code(std::errc::too_many_symbolic_link_levels));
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
        if (ec == std::errc::file_exists) continue;
        if (ec) break;
        platform::Hold hold = platform::kNoHold;
        switch (platform::HoldName(name, hold)) {
            case platform::HoldResult::kHeld:
                return Temporary(name, hold);
            case platform::HoldResult::kCannotHold:
                return Temporary(name, platform::kNoHold);
            case platform::HoldResult::kGone:
                break;
        }
    }
    return Temporary();
}

// The backup that stands now under a second name, so that a last step that
// fails can put it back: a link, else a copy; none where no file stands there.
Temporary KeepAside(const fs::path& backup, fs::file_status status, const std::string& shownBackup,
                    Durability durability) {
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

// Whether the file system refuses `name` for its length: nothing stands there,
// and nothing can be put there.
bool NameTooLong(const fs::path& name) {
    std::error_code ec;
    SaveFileCalls().status(name, false, ec);
    return ec == std::errc::filename_too_long;
}

// A backup name that a rename could not replace may keep what it holds when
// that is a folder or a file the pilot made read-only.
bool KeepsItsOwn(const fs::path& backup) {
    std::error_code ec;
    const auto status = fs::symlink_status(backup, ec);
    return fs::is_directory(status) ||
           (fs::is_regular_file(status) && IsReadOnly(backup, status.permissions()));
}

// The new text takes the file's place.
void PutInPlace(Temporary& text, const fs::path& target, const std::string& shown) {
    if (const std::error_code ec = text.MoveOnto(target)) {
        // Another program took hold of the file while the text was written.
        if (platform::HeldOpenElsewhere(target)) throw errors::CannotCreateFile(shown, ec);
        throw errors::StreamWrite(ec);
    }
}

// So that the new name outlives a power cut, the folder's entry reaches the
// disk too. When it may not have, the new text stands in the file all the same
// (and the old one in the backup), but the pilot is told that the save is not
// sure to last.
void FlushFolderOf(const fs::path& target, Durability durability) {
    if (durability != Durability::kFlushed) return;
    if (const std::error_code ec = SaveFileCalls().syncFolder(FolderOf(target)))
        throw errors::StreamWrite(ec);
}

}  // namespace

void ReplaceFileWhole(const std::string& path, std::string_view bytes, const std::string& backup,
                      Durability durability) {
    const fs::path target = FileNamedBy(path);
    const auto existing = Look(target, true, path);
    const bool replacing = fs::exists(existing);
    // Only a file is replaced: a rename over a device or a pipe would put a
    // file in its place, not write to it.
    if (replacing &&
        (!fs::is_regular_file(existing) || IsReadOnly(target, existing.permissions()) ||
         platform::HeldOpenElsewhere(target)))
        throw errors::CannotCreateFile(path);
    const fs::path backupPath = fs::u8path(backup);
    // A backup that is the file itself keeps nothing, nor does a name too long
    // for any file: the save goes on without one.
    const bool keepsBackup =
        !backup.empty() && !NameTooLong(backupPath) &&
        !(replacing && (SameEntry(backupPath, fs::u8path(path)) || SameEntry(backupPath, target)));
    const auto backupStatus =
        keepsBackup ? Look(backupPath, false, backup) : fs::file_status(fs::file_type::not_found);
    RemoveLeftoversBeside(target);
    if (keepsBackup) RemoveLeftoversBeside(backupPath);

    Temporary text = WriteBeside(target, bytes, replacing ? &target : nullptr, path, durability);
    if (!keepsBackup || !replacing) {
        PutInPlace(text, target, path);
        // An older backup would pass for the one of a file that never was.
        std::error_code ec;
        if (keepsBackup) fs::remove(backupPath, ec);
        FlushFolderOf(target, durability);
        return;
    }
    Temporary previous = KeepAside(backupPath, backupStatus, backup, durability);
    Temporary old = SecondCopy(target, backupPath, path, backup, durability);
    if (const std::error_code ec = old.MoveOnto(backupPath); ec && !KeepsItsOwn(backupPath))
        throw errors::StreamWrite(ec);
    try {
        PutInPlace(text, target, path);
    } catch (const RuntimeError&) {
        std::error_code ec;
        if (!fs::exists(backupStatus))
            fs::remove(backupPath, ec);
        else if (previous.Holds() && previous.MoveOnto(backupPath)) {
            // The save already fails with an error of its own.
        }
        throw;
    }
    FlushFolderOf(target, durability);
}

void SaveLines(const std::string& path, const Lines& lines, Durability durability) {
    ReplaceFileWhole(path, JoinLines(lines), {}, durability);
}

}  // namespace common
