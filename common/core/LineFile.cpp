#include "LineFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <utility>

#include "RuntimeError.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

Lines SplitLines(std::string_view text) {
    if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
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

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in || fs::is_directory(fs::u8path(path))) throw errors::CannotOpenFile(path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw errors::CannotOpenFile(path);
    return bytes;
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

// Opens a new file beside the target that nobody else can be writing.
std::FILE* CreateSibling(const fs::path& target, fs::path& made) {
    static std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path candidate = target;
        candidate += ".~" + std::to_string(rng() % 100000000ULL) + ".tmp";
        if (std::FILE* f = OpenNew(candidate)) {
            made = candidate;
            return f;
        }
        if (errno != EEXIST) break;
    }
    return nullptr;
}

bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return ::fsync(fileno(f)) == 0;
#endif
}

// A file the pilot made read-only is not replaced behind their back, just as
// opening it for writing would have failed.
bool IsReadOnly(const fs::path& target) {
#ifdef _WIN32
    return _waccess(target.c_str(), 2) != 0 && errno == EACCES;
#else
    return ::access(target.c_str(), W_OK) != 0 && errno == EACCES;
#endif
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    const fs::path target = fs::u8path(path);
    std::error_code ec;
    const auto existing = fs::status(target, ec);
    const bool replacing = !ec && fs::exists(existing);
    if (replacing && (fs::is_directory(existing) || IsReadOnly(target)))
        throw errors::CannotCreateFile(path);
    fs::path temp;
    std::FILE* f = CreateSibling(target, temp);
    if (!f) throw errors::CannotCreateFile(path);
    // The new file keeps the permissions the old one had.
    if (replacing) fs::permissions(temp, existing.permissions(), ec);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = FlushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        throw errors::StreamWrite();
    }
}

void SaveLines(const std::string& path, const Lines& lines) {
    ReplaceFile(path, JoinLines(lines));
}
