#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

// What a save asks of the system; the rest of the save is the same
// everywhere. One file for each platform defines these.
namespace common::platform {

// Something a save keeps open on each of its scratch files while it runs, so
// that another save can tell a scratch file in use from one that a save which
// died left behind. Process numbers cannot tell them apart: they are reused,
// and under Wine every first process has the same one.
using Hold = std::intptr_t;
constexpr Hold kNoHold = -1;

// Makes `path` as a new file that only this user may open, open for binary
// writing, and holds it in `hold`; nullptr with errno set (EEXIST when the name
// is taken) when it cannot.
std::FILE* OpenNew(const std::filesystem::path& path, Hold& hold);

enum class HoldResult { kHeld, kGone, kCannotHold };
// Holds `path`, a second name just made for a file. kGone when the name went
// to a save that removes the scratch files of dead ones before it was held;
// kCannotHold when nobody could (a symbolic link, a file this user may not
// open), so nobody takes it for a dead one's either.
HoldResult HoldName(const std::filesystem::path& path, Hold& hold);
void Release(Hold hold);

// Removes the scratch file `path` unless some save holds it.
void RemoveUnlessHeld(const std::filesystem::path& path);

// A second name `name` for `file`; an error where the save should copy instead.
std::error_code SystemLink(const std::filesystem::path& file, const std::filesystem::path& name);

bool SyncFile(std::FILE* file, const std::filesystem::path& name);

// Renames `from` onto `to`, replacing what stands there, in one step.
std::error_code SystemRename(const std::filesystem::path& from, const std::filesystem::path& to);

// An error only where the folder's entries may not have reached the disk; a
// folder that cannot be flushed at all is no error.
std::error_code SyncFolder(const std::filesystem::path& folder);

// Gives `made`, open as `file`, what it may of the rights of `from`; with no
// `from`, the rights a new file of this user gets.
void TakeOverRights(std::FILE* file, const std::filesystem::path& made,
                    const std::filesystem::path* from);

bool SystemRefusesWrite(const std::filesystem::path& file);

// Whether another program holds `file` open so that it cannot be replaced.
bool HeldOpenElsewhere(const std::filesystem::path& file);

// The longest name, in the units of the platform's names, that the file system
// of `folder` takes.
std::size_t LongestName(const std::filesystem::path& folder);

}  // namespace common::platform
