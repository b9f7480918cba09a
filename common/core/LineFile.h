#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// 8-bit text files read and written whole, one byte one character.
//
// Reading: a line ends at CR LF, a lone CR or a lone LF; a final break makes
// no extra empty line; a NUL byte ends the text.
// Writing: CR LF after every line, the last one too.
using Lines = std::vector<std::string>;

Lines SplitLines(std::string_view text);
// The same for a text whose every byte counts: a NUL is a character like any
// other, for an editor that shows a file whole.
Lines SplitLinesToEnd(std::string_view text);
std::string JoinLines(const Lines& lines);

// Line `index`, counted from 0; "List index out of bounds (%d)" when the
// lines have none of that number.
const std::string& LineAt(const Lines& lines, long long index);
std::string& LineAt(Lines& lines, long long index);

bool FileExists(const std::string& path);

// Throws "Cannot open file %s" when the file cannot be read.
std::string ReadFileBytes(const std::string& path);
Lines LoadLines(const std::string& path);

// How far a save waits for the disk. A file that must outlive a crash or a
// power cut reaches the disk, and so does the folder entry that names it; a
// scratch file that only this run reads back is left to the system's cache.
enum class Durability { kFlushed, kCached };

// Replaces (or creates) the file through a temporary file renamed over it, so
// the file holds either its old contents or the whole new ones, never a short
// file. Through a symbolic link, or a chain of them, the file the link names is
// replaced, or made when it does not exist yet; the temporary goes into that
// file's folder. A replaced file keeps its permissions, and its owner where
// this program may set it.
//
// With a `backup` path the file being replaced becomes that backup in the same
// step: only once the new text is whole does the old file get a second name
// (a hard link, else a copy; always a copy on Windows, where a second name of
// a held file is held too) under a temporary name renamed onto `backup`, and
// then the new file goes into place. So at every instant each of the two names
// holds a whole version. Where there was no file to replace, `backup` is
// removed; a backup that is the file itself keeps nothing. The backup is the
// name `backup` itself: a link there is replaced, not followed.
//
// A temporary that cannot be made is "Cannot create file %s" (the path of the
// file or of its backup); a failed write, flush or rename is "Stream write
// error". A target that is read-only (no write bit at all, or one the system
// does not let this user write), a folder, or a file another program holds open
// without letting it be deleted is "Cannot create file %s"; one held by a
// program that lets it be deleted (a virus scanner) still cannot be replaced
// there, and is "Stream write error". After any of these
// both names hold what they held. A backup name that cannot be replaced because
// a read-only file or a folder stands there keeps what it held and the file is
// saved; any other failure to make the backup fails the save.
//
// The scratch files beside the file and its backup are made owner-only, under
// names that fit wherever the file's own name does, and are held open while
// their save runs; a save removes those that saves of the same file left when
// they died, and leaves those of a live one alone. A target that cannot be
// looked at (an error other than "no such file") or that is not a file (a
// device, a pipe) is "Cannot create file %s"; a folder entry that may not have
// reached the disk after the rename is "Stream write error", with the new text
// in place and the old one in the backup.
void ReplaceFileWhole(const std::string& path, std::string_view bytes,
                      const std::string& backup = {}, Durability durability = Durability::kFlushed);
void SaveLines(const std::string& path, const Lines& lines,
               Durability durability = Durability::kFlushed);

// A write past the system's limit on file sizes would end the process without
// a word; after this it fails, and the save with it, with "Stream write error".
// Each program calls it once at start.
void LetWritesPastTheSizeLimitFail();

}  // namespace common
