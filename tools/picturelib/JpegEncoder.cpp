// libjpeg compression into memory with settings fixed for the whole library.
#include "tools/picturelib/JpegEncoder.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "image/PictureCodec.h"

namespace korvane::picturelib {

namespace {

// One quality for every picture gives every picture the same quantisation tables, which
// sharesHeaders depends on.
constexpr int kQuality = 88;

}  // namespace

std::vector<uint8_t> encodeJpeg(const uint32_t* argb, int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // libjpeg's standard error handler ends the process on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer; it is copied out and then released with free.
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    // With optimisation off, the standard Huffman tables are used rather than per-image ones,
    // keeping the headers identical.
    info.optimize_coding = FALSE;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            // Alpha is dropped: red comes from bits 16 to 23, green from 8 to 15 and blue from 0
            // to 7.
            row[x * 3] = static_cast<JSAMPLE>(p >> 16);
            row[x * 3 + 1] = static_cast<JSAMPLE>(p >> 8);
            row[x * 3 + 2] = static_cast<JSAMPLE>(p);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> stream(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return stream;
}

bool sharesHeaders(const std::vector<uint8_t>& reference, const std::vector<uint8_t>& stream) {
    // Compares the first kSharedJpegHeader bytes of both streams, skipping the four at
    // kJpegSizeOffset.
    const size_t n = kSharedJpegHeader;
    if (reference.size() < n || stream.size() < n) return false;
    // The shared part must end with the start-of-scan header (12 bytes after its marker).
    if (stream[n - 14] != 0xFF || stream[n - 13] != 0xDA) return false;
    for (size_t i = 0; i < n; ++i) {
        const bool size = i >= static_cast<size_t>(kJpegSizeOffset) && i < static_cast<size_t>(kJpegSizeOffset) + 4;
        if (!size && reference[i] != stream[i]) return false;
    }
    return true;
}

}  // namespace korvane::picturelib
