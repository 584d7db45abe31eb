// Reading a sound file: the canonical 44-byte header, then 16-bit or 8-bit mono samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// The file's samples as 16-bit little-endian bytes, 8-bit samples widened. A missing file or a header
// shorter than 44 bytes gives none (the sound plays as silence); a data size larger than the file is cut
// to what the file holds.
std::vector<uint8_t> loadWave(const std::string& path);

}  // namespace korvane
