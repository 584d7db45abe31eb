// The saved record on disk: read whole or in part, and replaced all or nothing, so a crash or a power cut
// during a save leaves the complete old record or the complete new one.
#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// The record's file name in the save directory.
constexpr const char* kRecordFileName = "korvane";

// Reads the file into `bytes`: the count read (a short file gives what it holds); 0 when it is missing or
// empty, and 0 with the reason in `problem` when it cannot be read, is no regular file (a FIFO is never
// waited on) or is longer than `capacity` (not a record).
int32_t readRecordFile(const std::string& path, uint8_t* bytes, int32_t capacity, std::string* problem = nullptr);

// Writes the bytes to a new temporary file in `directory` (ending with '/'), syncs it, renames it over
// `name` and syncs the directory. False with the reason in `error` when any step fails; the old record
// is then left as it was.
bool writeRecordFile(const std::string& directory, const char* name, const uint8_t* bytes, int32_t length,
                     std::string& error);

}  // namespace korvane
