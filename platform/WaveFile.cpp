// The sound file reader: the header's data size and sample width, then the data, never more than the
// file holds.
#include "platform/WaveFile.h"

#include <algorithm>
#include <cstdio>

#include "platform/DataFile.h"
#include "runtime/Diagnostic.h"

namespace korvane {

namespace {

constexpr size_t kHeaderBytes = 44;
constexpr size_t kDataSizeAt = 40;
constexpr size_t kBitsAt = 34;
// Lengths are counted in signed 32 bits, and 8-bit data doubles when widened.
constexpr uint32_t kMostDataBytes = 0x3FFFFFFE;

uint32_t littleEndian32(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Reads up to `wanted` bytes, growing the block only as far as the file goes.
std::vector<uint8_t> readUpTo(std::FILE* file, uint32_t wanted) {
    std::vector<uint8_t> data;
    uint8_t chunk[8192];
    while (data.size() < wanted) {
        const size_t ask = std::min<size_t>(sizeof chunk, wanted - data.size());
        const size_t got = std::fread(chunk, 1, ask, file);
        data.insert(data.end(), chunk, chunk + got);
        if (got < ask) break;
    }
    return data;
}

// Sample u of an 8-bit file becomes (u - 128) * 256: low byte 0, high byte u - 128.
std::vector<uint8_t> widen(const std::vector<uint8_t>& narrow) {
    std::vector<uint8_t> wide(narrow.size() * 2);
    for (size_t i = 0; i < narrow.size(); ++i) {
        wide[2 * i] = 0;
        wide[2 * i + 1] = static_cast<uint8_t>(narrow[i] - 128);
    }
    return wide;
}

}  // namespace

// The file's problems are named once each time it is loaded (the sound system keeps what it loaded).
std::vector<uint8_t> loadWave(const std::string& path) {
    std::string problem;
    std::FILE* file = openDataFile(path, problem);
    if (file == nullptr) {
        report("sound file %s: %s", path.c_str(), problem.c_str());
        return {};
    }
    uint8_t header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file) < kHeaderBytes) {
        std::fclose(file);
        report("sound file %s: its header is shorter than %zu bytes", path.c_str(), kHeaderBytes);
        return {};
    }
    const uint32_t dataSize = std::min(littleEndian32(header + kDataSizeAt), kMostDataBytes);
    std::vector<uint8_t> data = readUpTo(file, dataSize);
    std::fclose(file);
    if (data.size() < dataSize) {
        report("sound file %s: holds %zu of its %u data bytes", path.c_str(), data.size(), dataSize);
    }
    if (header[kBitsAt] == 8) return widen(data);
    // A last odd byte is half a sample.
    data.resize(data.size() & ~size_t{1});
    return data;
}

namespace {

void putLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int32_t size) {
    for (int32_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putText(std::vector<uint8_t>& bytes, const char* text) {
    for (; *text != 0; ++text) bytes.push_back(static_cast<uint8_t>(*text));
}

}  // namespace

std::vector<uint8_t> waveHeader(uint32_t dataBytes) {
    std::vector<uint8_t> header;
    putText(header, "RIFF");
    putLittleEndian(header, 36 + dataBytes, 4);
    putText(header, "WAVEfmt ");
    putLittleEndian(header, 16, 4);     // format chunk size
    putLittleEndian(header, 1, 2);      // PCM
    putLittleEndian(header, 1, 2);      // mono
    putLittleEndian(header, 8000, 4);   // samples a second
    putLittleEndian(header, 16000, 4);  // bytes a second
    putLittleEndian(header, 2, 2);      // block alignment
    putLittleEndian(header, 16, 2);     // bits per sample
    putText(header, "data");
    putLittleEndian(header, dataBytes, 4);
    return header;
}

void putSample(std::vector<uint8_t>& bytes, int16_t sample) { putLittleEndian(bytes, static_cast<uint16_t>(sample), 2); }

}  // namespace korvane
