// Assembles picture records into the library stream (header with base-128 numbers) and its part files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/Art.h"
#include "tools/common/Base128.h"

namespace korvane::picturelib {

constexpr int kPartSize = 32768;

// The library header and records use the same numbers as the font files.
using tools::appendNumber;

struct Record {
    std::string name;
    std::vector<uint8_t> bytes;  // type, size, hot spot (and alpha length) numbers, then the data
    int dataSize = 0;            // bytes after the numbers: what must fit in the buffer
    std::vector<uint32_t> expected;  // run-length records: exact decoded pixels without run counts
};

// Records in index order; JPEG records after the first keep only what follows the shared headers.
// Fails (empty, with `error` set) when a JPEG record does not share record 0's headers.
std::vector<Record> makeRecords(const std::vector<art::Picture>& pictures, std::string& error);

// Header and records as one stream.
std::vector<uint8_t> makeLibrary(const std::vector<Record>& records);

// Writes DIR/NAME0.bin, NAME1.bin, ... of kPartSize bytes (the last shorter) and removes stale higher
// parts; false when a file cannot be written.
bool writeParts(const std::vector<uint8_t>& stream, const std::string& directory, const std::string& name);

}  // namespace korvane::picturelib
