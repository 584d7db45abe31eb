// Opens without blocking, then looks at what was opened before a byte is read.
#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvane {

namespace {

// What stands at the path instead of a file that can be read, or "" when it is one.
std::string kindProblem(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return "a directory, not a file";
    if (S_ISFIFO(status.st_mode)) return "a pipe, not a file";
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    if (status.st_size == 0) return "empty";
    if (status.st_size > kMostDataFileBytes) return "larger than 64 MiB";
    return "";
}

}  // namespace

int openDataFileDescriptor(const std::string& path, std::string& problem) {
    // Non-blocking, so a FIFO with no writer cannot hold the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem = errno == ENOENT ? "missing" : std::string("cannot be opened (") + std::strerror(errno) + ")";
        return -1;
    }
    struct stat status {};
    problem = fstat(fd, &status) != 0 ? std::string("cannot be examined (") + std::strerror(errno) + ")"
                                      : kindProblem(status);
    if (!problem.empty()) {
        close(fd);
        return -1;
    }
    // A regular file: reads block as usual from here on.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE* openDataFile(const std::string& path, std::string& problem) {
    const int fd = openDataFileDescriptor(path, problem);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        problem = std::string("cannot be opened (") + std::strerror(errno) + ")";
        close(fd);
    }
    return file;
}

}  // namespace korvane
