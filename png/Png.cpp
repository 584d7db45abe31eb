// PNG files through libpng: 8-bit RGB or RGBA out, any PNG in as 0xAARRGGBB pixels.
#include "png/Png.h"

#include <png.h>

#include <cstdio>

namespace korvane {

bool writePng(const std::string& path, int width, int height, const uint32_t* argb, bool withAlpha) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure at any later step lands
    // here and frees what was made. A failed create leaves info null and takes the same path.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    const int channels = withAlpha ? 4 : 3;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer is reused for every row.
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            png_byte* out = &row[static_cast<size_t>(x) * channels];
            // 0x80FF8000 is written as the bytes FF 80 00, followed by 80 when alpha is kept.
            out[0] = static_cast<png_byte>(p >> 16);
            out[1] = static_cast<png_byte>(p >> 8);
            out[2] = static_cast<png_byte>(p);
            if (withAlpha) out[3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may still be written at close, so its result decides success.
    return std::fclose(file) == 0;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // libpng converts whatever the file stores into this layout.
    image.format = PNG_FORMAT_BGRA;  // little-endian words read back as 0xAARRGGBB
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    argb.assign(static_cast<size_t>(width) * height, 0);
    // A row stride of 0 means rows packed at the image width. On failure the image is freed here.
    if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace korvane
