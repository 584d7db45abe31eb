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

// The canonical 44-byte header of an 8000 Hz mono 16-bit file holding `dataBytes` bytes of samples.
std::vector<uint8_t> waveHeader(uint32_t dataBytes);
// Appends one sample as a file holds it, low byte first.
void putSample(std::vector<uint8_t>& bytes, int16_t sample);

}  // namespace korvane
