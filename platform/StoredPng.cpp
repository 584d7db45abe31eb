// PNG chunks, a zlib stream of stored blocks, CRC-32 and Adler-32.
#include "platform/StoredPng.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>

namespace korvane {

namespace {

// A stored deflate block holds at most this many bytes.
constexpr size_t kStoredBlockLimit = 65535;

// Uses the reflected polynomial 0xEDB88320 that PNG chunks require. The 256-entry table is built
// once, on the first call, and the register starts and ends inverted with all ones.
uint32_t crc32(const uint8_t* bytes, size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Both sums are reduced modulo 65521 at every byte, so neither can overflow. For the bytes {1, 2}:
// a=2, b=2, then a=4, b=6, giving 0x00060004.
uint32_t adler32(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Writes the most significant byte first, as PNG lengths and CRCs require.
void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length field counts only the data, and the CRC covers the four type bytes and the data but
// not the length. `type` must point to at least four characters.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    // The two header bytes give 0x7801 = 30721 = 31 × 991, which passes zlib's check that the
    // header is a multiple of 31.
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t offset = 0;
    // The do-while writes one final block even for empty input. Each block starts with one byte
    // whose BFINAL bit is set only on the last block. LEN and its complement NLEN follow, each
    // little-endian. For example, 70000 bytes become a 65535-byte block and then a final 4465-byte
    // block.
    do {
        const size_t length = std::min(kStoredBlockLimit, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(offset),
                   raw.begin() + static_cast<ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // The stream ends with the Adler-32 of the uncompressed bytes, big-endian.
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

std::vector<uint8_t> encodeStoredPng(int32_t width, int32_t height, const uint32_t* rgb) {
    std::vector<uint8_t> raw;
    // Each row holds one filter byte plus three bytes per pixel. A 2×1 image gives 7 bytes.
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = rgb[static_cast<size_t>(y) * width + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter method, not interlaced
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    // IEND has no data, so its CRC covers only the type.
    putChunk(png, "IEND", {});
    return png;
}

bool writeStoredPng(const std::string& path, int32_t width, int32_t height, const uint32_t* rgb) {
    const std::vector<uint8_t> png = encodeStoredPng(width, height, rgb);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The result of fclose counts too, because buffered bytes can still fail to reach the file
    // when it closes.
    return std::fclose(file) == 0 && written;
}

}  // namespace korvane
