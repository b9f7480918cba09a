#pragma once

#include <cstdio>
#include <filesystem>
#include <system_error>

// What a save asks of the system; the rest of the save is the same
// everywhere. One file for each platform defines these.
namespace common::platform {

// Makes `path` as a new file open for binary writing; nullptr with errno set
// (EEXIST when the name is taken) when it cannot.
std::FILE* OpenNew(const std::filesystem::path& path);

bool SyncFile(std::FILE* file, const std::filesystem::path& name);

// Renames `from` onto `to`, replacing what stands there, in one step.
std::error_code SystemRename(const std::filesystem::path& from, const std::filesystem::path& to);

void SyncFolder(const std::filesystem::path& folder);

// Gives `made`, open as `file`, what it may of the rights of `from`.
void TakeOverRights(std::FILE* file, const std::filesystem::path& made,
                    const std::filesystem::path& from);

bool SystemRefusesWrite(const std::filesystem::path& file);

// Whether another program holds `file` open so that it cannot be replaced.
bool HeldOpenElsewhere(const std::filesystem::path& file);

unsigned long ThisProcess();
bool ProcessIsAlive(unsigned long pid);

}  // namespace common::platform
