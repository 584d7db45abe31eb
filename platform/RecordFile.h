// The saved record on disk: read whole or in part, and replaced all or nothing, so a crash or a power cut
// during a save leaves the complete old record or the complete new one.
#pragma once
#include <cstdint>
#include <string>

namespace korvane {

// The record's file name in the save directory.
constexpr const char* kRecordFileName = "korvane";

// Reads up to `capacity` bytes of the file; the count read, 0 when it is missing or unreadable.
int32_t readRecordFile(const std::string& path, uint8_t* bytes, int32_t capacity);

// Writes the bytes to a new temporary file in `directory` (ending with '/'), syncs it, renames it over
// `name` and syncs the directory. False with the reason in `error` when any step fails; the old record
// is then left as it was.
bool writeRecordFile(const std::string& directory, const char* name, const uint8_t* bytes, int32_t length,
                     std::string& error);

}  // namespace korvane
