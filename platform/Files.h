// Where the game's files live: the resource directory, the save directory and the single-instance lock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// The directory of the running program file, ending with '/'; empty when it cannot be found.
std::string executableDirectory();

// The resource directory: `dataDir` when given, else data/ beside the program, else ../share/korvane/
// beside it (installed); always ending with '/'.
std::string resourceDirectory(const std::string& dataDir, const std::string& programDir);

// Whether the resource directory is the installed one, ../share/korvane/ beside the program (however it
// was named): the game never writes under its install prefix, as root or not.
bool isInstalledResourceDirectory(const std::string& resourceDir, const std::string& programDir);

// The save directory: `saveDir` when given; the resource directory when it is writable (pass an empty one
// for an installed game); else $XDG_DATA_HOME/korvane/ when that variable is an absolute path; else
// ~/.local/share/korvane/. Ends with '/'. `xdgDataHome` and `home` may be null; without a usable home (see
// usableHome) there is none: "".
std::string saveDirectory(const std::string& saveDir, const std::string& resourceDir, const char* xdgDataHome,
                          const char* home);

// A home directory the game may save under: an absolute path other than the filesystem's root (where
// ".local" would land at the top of the system).
bool usableHome(const char* home);
// `home` ($HOME) when usable, else the user's home in the password database when usable, else null.
const char* homeDirectory(const char* home);

// Creates the directory and its parents; false when it cannot.
bool makeDirectories(const std::string& path);

// Whether the resource directory holds any of the game's files (pictures, fonts, models, map, help).
bool holdsGameData(const std::string& resourceDir);

// A lock on a file in the save directory, held while the object lives.
enum class LockResult { acquired, heldByAnother, unavailable };

class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // heldByAnother when another process holds it; unavailable when the lock file cannot be made.
    LockResult acquire(const std::string& directory);

private:
    int m_fd = -1;
};

// Writes an 8000 Hz mono 16-bit WAV of `ms` milliseconds: the samples, then silence to the end; false
// when it cannot.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int64_t ms);

}  // namespace korvane
