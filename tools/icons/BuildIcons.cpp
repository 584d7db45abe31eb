// The game's desktop icon: the tank at sunset cut square from the title picture, as PNGs in the sizes
// desktops ask for, and a small BMP the window shows.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/Generators.h"
#include "tools/common/Files.h"
#include "tools/common/Png.h"

namespace {

using korvane::art::Picture;

// The square of the title picture around the tank and the sun behind it.
constexpr int kCropLeft = 40, kCropTop = 86, kCropSide = 172;
// Each size gets its own ICON_DIR/NxN/apps folder holding a PNG named after ICON_NAME.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kWindowIconSide = 64;

// Coordinates past the edge repeat the edge pixel, which bilinear taps at the crop border can
// reach; alpha is forced opaque.
uint32_t pixel(const Picture& p, int x, int y) {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    return p.argb[static_cast<size_t>(y) * p.width + x] | 0xFF000000u;
}

// Each output pixel averages the crop's area under it (with bilinear steps when enlarging).
std::vector<uint32_t> resample(const Picture& title, int side) {
    std::vector<uint32_t> out(static_cast<size_t>(side) * side);
    // Source pixels per output pixel, and taps per axis: side 16 gives scale 10.75 and 21 x 21
    // taps, side 256 gives 0.672 and the minimum 2 x 2.
    const double scale = static_cast<double>(kCropSide) / side;
    const int taps = std::max(2, static_cast<int>(scale * 2));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double sum[3] = {0, 0, 0};
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    // Taps sit evenly inside the output pixel's footprint in the crop; the 0.5
                    // shifts to pixel-centre coordinates, and as the result stays positive the int
                    // cast floors it.
                    const double sx = kCropLeft + (x + (i + 0.5) / taps) * scale - 0.5;
                    const double sy = kCropTop + (y + (j + 0.5) / taps) * scale - 0.5;
                    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                    const double fx = sx - x0, fy = sy - y0;
                    for (int c = 0; c < 3; ++c) {
                        // Channel c takes red, green and blue at shifts 16, 8 and 0.
                        auto at = [&](int px, int py) { return (pixel(title, px, py) >> (16 - 8 * c)) & 255; };
                        sum[c] += (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                                  (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
                    }
                }
            uint32_t argb = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                argb |= static_cast<uint32_t>(std::clamp(sum[c] / (taps * taps) + 0.5, 0.0, 255.0)) << (16 - 8 * c);
            out[static_cast<size_t>(y) * side + x] = argb;
        }
    return out;
}

void put32(std::vector<uint8_t>& bytes, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 24-bit BMP, bottom row first, as SDL reads it without further libraries.
std::vector<uint8_t> bmp(const std::vector<uint32_t>& argb, int side) {
    // Rows pad to a multiple of 4 bytes: side 22 needs 66 and pads to 68, side 64 needs 192 and
    // pads none.
    const uint32_t rowBytes = (static_cast<uint32_t>(side) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * side;
    std::vector<uint8_t> bytes = {'B', 'M'};
    // File size: 14-byte file header plus 40-byte info header, then pixels; the next two writes
    // are the reserved field and the pixel offset 54.
    put32(bytes, 54 + dataSize);
    put32(bytes, 0);
    put32(bytes, 54);
    put32(bytes, 40);
    put32(bytes, side);
    // A positive height marks bottom-up rows, which the loop below writes.
    put32(bytes, side);
    put32(bytes, 1 | (24 << 16));  // planes, bits per pixel
    put32(bytes, 0);
    put32(bytes, dataSize);
    // Resolution in pixels per metre, about 72 dpi; compression and palette counts stay 0.
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, 0);
    put32(bytes, 0);
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * side + x];
            // Each pixel is stored blue, green, red.
            bytes.push_back(static_cast<uint8_t>(p));
            bytes.push_back(static_cast<uint8_t>(p >> 8));
            bytes.push_back(static_cast<uint8_t>(p >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(side) * 3; pad < rowBytes; ++pad) bytes.push_back(0);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON_DIR DATA_DIR ICON_NAME\n", argv[0]);
        return 2;
    }
    const std::string iconDir = argv[1], dataDir = argv[2], iconFile = std::string(argv[3]) + ".png";
    const Picture title = korvane::art::makeTitle();
    // The crop square must fit inside the picture, or the icons would show clamped edge pixels.
    if (title.width < kCropLeft + kCropSide || title.height < kCropTop + kCropSide) {
        std::fprintf(stderr, "icons: the title picture is too small\n");
        return 1;
    }
    for (int side : kSizes) {
        const std::string folder = iconDir + "/" + std::to_string(side) + "x" + std::to_string(side) + "/apps";
        std::filesystem::create_directories(folder);
        const std::vector<uint32_t> icon = resample(title, side);
        if (!korvane::tools::writePng(folder + "/" + iconFile, side, side, icon.data())) {
            std::fprintf(stderr, "icons: cannot write %s/%s\n", folder.c_str(), iconFile.c_str());
            return 1;
        }
    }
    const std::string windowIcon = dataDir + "/icon.bmp";
    // The 64-pixel window icon samples at scale 2.6875 with 5 x 5 taps.
    if (!korvane::tools::writeBytes(windowIcon, bmp(resample(title, kWindowIconSide), kWindowIconSide))) {
        std::fprintf(stderr, "icons: cannot write %s\n", windowIcon.c_str());
        return 1;
    }
    return 0;
}
