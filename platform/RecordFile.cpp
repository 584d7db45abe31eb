// Reading and the atomic replacement of the saved record.
#include "platform/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/DataFile.h"

namespace korvane {

namespace {

// Writes every byte, retrying short writes and interruptions.
bool writeAll(int fd, const uint8_t* bytes, int32_t length) {
    while (length > 0) {
        const ssize_t done = write(fd, bytes, static_cast<size_t>(length));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        length -= static_cast<int32_t>(done);
    }
    return true;
}

bool fail(std::string& error, const std::string& step) {
    error = step + ": " + std::strerror(errno);
    return false;
}

// The directory entry of the rename reaches the disk only when the directory itself is synced.
bool syncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

}  // namespace

int32_t readRecordFile(const std::string& path, uint8_t* bytes, int32_t capacity, std::string* problem) {
    std::string why;
    const int fd = openDataFileDescriptor(path, why);
    if (fd < 0) {
        // A missing or empty record is a first start, nothing to mention.
        if (problem != nullptr && why != "missing" && why != "empty") *problem = why;
        return 0;
    }
    // One byte more than a record, to tell a longer file from a record.
    std::vector<uint8_t> read(static_cast<size_t>(capacity) + 1);
    int32_t got = 0;
    while (got <= capacity) {
        const ssize_t done = ::read(fd, read.data() + got, static_cast<size_t>(capacity + 1 - got));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        got += static_cast<int32_t>(done);
    }
    close(fd);
    if (got > capacity) {
        if (problem != nullptr) *problem = "longer than " + std::to_string(capacity) + " bytes, not a saved game";
        return 0;
    }
    std::memcpy(bytes, read.data(), static_cast<size_t>(got));
    return got;
}

namespace {

// Where a save goes: the record itself, or, when the record is a symbolic link, the file it points to, so
// the link the player made (the record kept on another disk, in a synced folder) stays. A link to nothing
// is refused: following it could create a file anywhere.
bool resolveRecord(const std::string& path, std::string& directory, std::string& name, std::string& error) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    char* target = realpath(path.c_str(), nullptr);
    if (target == nullptr) {
        error = "the record " + path + " is a link to nothing (" + std::strerror(errno) + ")";
        return false;
    }
    const std::string resolved = target;
    std::free(target);
    const size_t slash = resolved.rfind('/');
    directory = resolved.substr(0, slash + 1);
    name = resolved.substr(slash + 1);
    return true;
}

}  // namespace

bool writeRecordFile(const std::string& saveDirectory, const char* recordName, const uint8_t* bytes, int32_t length,
                     std::string& error) {
    std::string directory = saveDirectory;
    std::string name = recordName;
    if (!resolveRecord(saveDirectory + recordName, directory, name, error)) return false;
    const std::string path = directory + name;
    // One game per save directory (the instance lock), so one fixed temporary name serves; a file left by
    // a crash is replaced, never written through.
    const std::string temporary = path + ".tmp";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create the temporary file " + temporary);
    if (!writeAll(fd, bytes, length) || fsync(fd) != 0) {
        fail(error, "cannot write the temporary file " + temporary);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    if (close(fd) != 0) {
        fail(error, "cannot write the temporary file " + temporary);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        fail(error, "cannot replace the record " + path);
        unlink(temporary.c_str());
        return false;
    }
    if (!syncDirectory(directory)) return fail(error, "cannot sync the save directory " + directory);
    return true;
}

}  // namespace korvane
