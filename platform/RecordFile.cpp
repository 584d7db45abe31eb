// Reading and the atomic replacement of the saved record.
#include "platform/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

bool fail(std::string& error, const char* step) {
    error = std::string(step) + ": " + std::strerror(errno);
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

int32_t readRecordFile(const std::string& path, uint8_t* bytes, int32_t capacity) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    int32_t got = 0;
    while (got < capacity) {
        const ssize_t done = read(fd, bytes + got, static_cast<size_t>(capacity - got));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        got += static_cast<int32_t>(done);
    }
    close(fd);
    return got;
}

bool writeRecordFile(const std::string& directory, const char* name, const uint8_t* bytes, int32_t length,
                     std::string& error) {
    const std::string path = directory + name;
    // One game per save directory (the instance lock), so one fixed temporary name serves; a file left by
    // a crash is replaced, never written through.
    const std::string temporary = path + ".tmp";
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create the temporary file");
    if (!writeAll(fd, bytes, length) || fsync(fd) != 0) {
        fail(error, "cannot write the temporary file");
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    if (close(fd) != 0) {
        fail(error, "cannot write the temporary file");
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        fail(error, "cannot replace the record");
        unlink(temporary.c_str());
        return false;
    }
    if (!syncDirectory(directory)) return fail(error, "cannot sync the save directory");
    return true;
}

}  // namespace korvane
