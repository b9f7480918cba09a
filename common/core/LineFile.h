#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Replaces (or creates) the file through a temporary file in the same folder
// renamed over the target, so the target holds either its old contents or the
// whole new ones, never a short file. A temporary that cannot be made is
// "Cannot create file %s" (the target's path); a failed write or rename is
// "Stream write error"; in both cases the old file is left as it was. A target
// that is read-only or a folder is "Cannot create file %s" and stays as it is;
// a replaced file keeps its permissions.
void ReplaceFile(const std::string& path, std::string_view bytes);
void SaveLines(const std::string& path, const Lines& lines);
