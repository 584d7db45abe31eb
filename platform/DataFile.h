// Opening a file the game only reads (data files, the saved record, scripts) without being stopped or
// misled by what stands in its place: a FIFO or a device would block the open or the read for ever, a
// directory reads as nothing, and a huge file would be read for minutes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace korvane {

// No file the game reads comes near this: the largest, the map, is a few hundred kilobytes.
constexpr int64_t kMostDataFileBytes = int64_t{64} << 20;

// A regular file of 1 to kMostDataFileBytes bytes opened for reading (descriptor or stream), or -1 / null
// with what was wrong ("missing", "empty", "a directory, not a file", ...) in `problem`.
int openDataFileDescriptor(const std::string& path, std::string& problem);
std::FILE* openDataFile(const std::string& path, std::string& problem);

}  // namespace korvane
