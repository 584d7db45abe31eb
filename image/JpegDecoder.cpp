// libjpeg glue: a memory source that never reads past the stream and an error manager that jumps back.
#include "image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "runtime/Array.h"
#include "runtime/String.h"

namespace korvane {

namespace {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void printJpegMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX + 16] = "jpegDecode: ";
    (*info->err->format_message)(info, text + 12);
    printLine(text);
}

[[noreturn]] void jumpBack(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

void initSource(j_decompress_ptr) {}

// Past the end of the data the decoder sees an end-of-image marker, so truncated data ends cleanly.
boolean fillInput(j_decompress_ptr info) {
    static const JOCTET endOfImage[2] = {0xFF, JPEG_EOI};
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = endOfImage;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = info->src;
    if (static_cast<size_t>(count) > src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

// Copies one decoded RGB row into the first `width` pixels of `out`.
void expandRow(const uint8_t* rgb, int32_t width, uint32_t* out) {
    for (int32_t x = 0; x < width; ++x, rgb += 3) {
        out[x] = 0xFF000000u | static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
    }
}

// Everything after the error jump target: whatever it allocates is owned by the caller's objects.
bool decodeRows(jpeg_decompress_struct& info, int32_t width, int32_t height, uint32_t* out, ByteArray& row) {
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1;
    if (info.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
        info.image_height > static_cast<JDIMENSION>(kMaxPictureSide)) {
        printLine("jpegDecode: picture too large");
        return false;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        printLine("jpegDecode: not a colour picture");
        return false;
    }
    const auto streamWidth = static_cast<int32_t>(info.output_width);
    const auto streamHeight = static_cast<int32_t>(info.output_height);
    if (streamWidth != width || streamHeight != height) printLine("jpegDecode width height mismatch");
    row = allocByte(streamWidth * 3);
    const int32_t copyWidth = streamWidth < width ? streamWidth : width;
    const int32_t rows = streamHeight < height ? streamHeight : height;
    for (int32_t y = 0; y < rows; ++y) {
        JSAMPROW line = row.data();
        if (jpeg_read_scanlines(&info, &line, 1) != 1) return false;
        expandRow(row.data(), copyWidth, out + static_cast<ptrdiff_t>(y) * width);
    }
    if (rows == streamHeight) jpeg_finish_decompress(&info);
    return true;
}

// The jump target lives in a frame of its own, with no local that changes between setjmp and longjmp.
bool decodeGuarded(jpeg_decompress_struct& info, ErrorJump& error, int32_t width, int32_t height, uint32_t* out,
                   ByteArray& row) {
    if (setjmp(error.back) != 0) return false;
    return decodeRows(info, width, height, out, row);
}

}  // namespace

bool jpegDecode(const uint8_t* stream, int32_t length, int32_t width, int32_t height, uint32_t* out) {
    jpeg_decompress_struct info{};
    ErrorJump error{};
    ByteArray row;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    error.manager.output_message = printJpegMessage;
    jpeg_source_mgr source{};
    source.init_source = initSource;
    source.fill_input_buffer = fillInput;
    source.skip_input_data = skipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
    source.next_input_byte = stream;
    source.bytes_in_buffer = length > 0 ? static_cast<size_t>(length) : 0;
    jpeg_create_decompress(&info);
    info.src = &source;
    const bool decoded = decodeGuarded(info, error, width, height, out, row);
    jpeg_destroy_decompress(&info);
    return decoded;
}

}  // namespace korvane
