// File-system rules of the game: resource and save directories, the instance lock, the silent WAV.
#include "platform/Files.h"

#include "platform/WaveFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace korvane {

namespace {

// Appends '/' only when the path lacks a trailing one, so every directory this file returns can be
// joined with a bare file name; an empty path becomes "/".
std::string withSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool isDirectory(const std::string& path) {
    // The error code is discarded so that a missing or unreadable path yields false instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// access checks the process's real user and group, so this reports whether the game may create its
// save files there, not just whether the directory exists.
bool isWritableDirectory(const std::string& path) { return isDirectory(path) && access(path.c_str(), W_OK) == 0; }

}  // namespace

std::string executableDirectory() {
    std::error_code error;
    // /proc/self/exe links to the running program's file; where it cannot be read the result is
    // empty, and callers then append "data" and so on to "", which resolves against the current
    // directory (for example resourceDirectory gives "data/").
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return withSeparator(program.parent_path().string());
}

std::string resourceDirectory(const std::string& dataDir, const std::string& programDir) {
    // The order is: an explicit directory, then the installed tree only when no data/ sits beside
    // the program, else data/ beside it even if absent, which holdsGameData catches later.
    if (!dataDir.empty()) return withSeparator(dataDir);
    // A program in /usr/bin/ gives /usr/bin/../share/korvane/.
    const std::string installed = programDir + "../share/korvane/";
    if (!isDirectory(programDir + "data") && isDirectory(installed)) return installed;
    return programDir + "data/";
}

bool isInstalledResourceDirectory(const std::string& resourceDir, const std::string& programDir) {
    if (programDir.empty()) return false;
    std::error_code error, otherError;
    // canonical resolves "..", "." and symlinks, so /usr/bin/../share/korvane/ and
    // /usr/share/korvane compare equal; it fails for a path that does not exist, and any failure
    // answers false.
    const std::filesystem::path installed = std::filesystem::canonical(programDir + "../share/korvane", error);
    const std::filesystem::path resources = std::filesystem::canonical(resourceDir, otherError);
    return !error && !otherError && installed == resources;
}

std::string saveDirectory(const std::string& saveDir, const std::string& resourceDir, const char* xdgDataHome,
                          const char* home) {
    if (!saveDir.empty()) return withSeparator(saveDir);
    if (isWritableDirectory(resourceDir)) return withSeparator(resourceDir);
    // A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules require, and the lookup
    // falls through to the home directory.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return withSeparator(xdgDataHome) + "korvane/";
    if (!usableHome(home)) return {};
    return withSeparator(home) + ".local/share/korvane/";
}

bool usableHome(const char* home) { return home != nullptr && home[0] == '/' && std::strcmp(home, "/") != 0; }

const char* homeDirectory(const char* home) {
    if (usableHome(home)) return home;
    // The password entry points into storage that later password-database calls may overwrite, so
    // the returned pointer is to be used before any such call.
    const passwd* user = getpwuid(getuid());
    return user != nullptr && usableHome(user->pw_dir) ? user->pw_dir : nullptr;
}

bool holdsGameData(const std::string& resourceDir) {
    for (const char* name : {"app0.bin", "f10.bin", "f13.bin", "f16.bin", "p3d.bin", "layout", "help.txt"}) {
        // One readable file is enough; the search stops at the first.
        if (access((resourceDir + name).c_str(), R_OK) == 0) return true;
    }
    return false;
}

bool makeDirectories(const std::string& path) {
    std::error_code error;
    // The error is ignored because success is judged by whether the directory exists afterwards,
    // so an already existing directory also returns true.
    std::filesystem::create_directories(path, error);
    return isDirectory(path);
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor releases the flock, so the lock lasts exactly as long as this object.
    if (m_fd >= 0) close(m_fd);
}

LockResult InstanceLock::acquire(const std::string& directory) {
    // A second call on a held lock succeeds without opening the file again.
    if (m_fd >= 0) return LockResult::acquired;
    const std::string path = withSeparator(directory) + "korvane.lock";
    // O_CLOEXEC keeps processes started by the game from inheriting the descriptor and with it the
    // lock; the file is never truncated or removed.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return LockResult::unavailable;
    // LOCK_NB makes a held lock fail at once instead of waiting; flock locks belong to the open
    // file, so a second InstanceLock in the same process also finds it held.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? LockResult::heldByAnother : LockResult::unavailable;
    }
    m_fd = fd;
    return LockResult::acquired;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int64_t ms) {
    // A WAV counts its bytes in 32 bits: about 74 hours at most.
    const int64_t limitMs = 268000000;
    // At 8000 samples a second, each millisecond is 8 samples; the cap gives 2,144,000,000 samples
    // and 4,288,000,000 data bytes, just under 2^32. A negative length writes an empty data chunk.
    const uint32_t count = static_cast<uint32_t>(ms < 0 ? 0 : (ms < limitMs ? ms : limitMs) * 8);
    const uint32_t dataBytes = count * 2;
    const std::vector<uint8_t> header = waveHeader(dataBytes);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    std::vector<uint8_t> chunk;
    // Samples go out in blocks of at most 8000, so 1500 ms, 12000 samples, is written as 8000 then
    // 4000; indexes past the vector write zeros, and samples past the count are dropped.
    for (uint32_t at = 0; ok && at < count;) {
        const uint32_t n = std::min<uint32_t>(count - at, 8000);
        chunk.clear();
        for (uint32_t i = at; i < at + n; ++i) putSample(chunk, i < samples.size() ? samples[i] : 0);
        ok = std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
        at += n;
    }
    // The file is closed even after a failed write, and both the writes and the close must
    // succeed.
    return std::fclose(file) == 0 && ok;
}

}  // namespace korvane
