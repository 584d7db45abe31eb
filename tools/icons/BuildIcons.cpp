// The game's desktop icon: the tank at sunset cut square from the title picture, as PNGs in the sizes
// desktops ask for, a small BMP the window shows, and the web page's icons: its favicon, the touch and
// installed-app icons, and a maskable one whose tank keeps inside the circle a launcher may cut.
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

// A square of the title picture.
struct Crop {
    int left, top, side;
};

// Around the tank and the sun behind it.
constexpr Crop kIconCrop = {40, 86, 172};
// The same centre with a fifth more around it: launchers may keep only the middle 80% of a maskable icon.
constexpr Crop kMaskableCrop = {19, 65, 215};
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};
constexpr int kWindowIconSide = 64;
constexpr int kWebSizes[] = {32, 192, 512};
constexpr int kMaskableSide = 512;

uint32_t pixel(const Picture& p, int x, int y) {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    return p.argb[static_cast<size_t>(y) * p.width + x] | 0xFF000000u;
}

// Each output pixel averages the crop's area under it (with bilinear steps when enlarging).
std::vector<uint32_t> resample(const Picture& title, int side, const Crop& crop = kIconCrop) {
    std::vector<uint32_t> out(static_cast<size_t>(side) * side);
    const double scale = static_cast<double>(crop.side) / side;
    const int taps = std::max(2, static_cast<int>(scale * 2));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double sum[3] = {0, 0, 0};
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    const double sx = crop.left + (x + (i + 0.5) / taps) * scale - 0.5;
                    const double sy = crop.top + (y + (j + 0.5) / taps) * scale - 0.5;
                    const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
                    const double fx = sx - x0, fy = sy - y0;
                    for (int c = 0; c < 3; ++c) {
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
    const uint32_t rowBytes = (static_cast<uint32_t>(side) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * side;
    std::vector<uint8_t> bytes = {'B', 'M'};
    put32(bytes, 54 + dataSize);
    put32(bytes, 0);
    put32(bytes, 54);
    put32(bytes, 40);
    put32(bytes, side);
    put32(bytes, side);
    put32(bytes, 1 | (24 << 16));  // planes, bits per pixel
    put32(bytes, 0);
    put32(bytes, dataSize);
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, 0);
    put32(bytes, 0);
    for (int y = side - 1; y >= 0; --y) {
        for (int x = 0; x < side; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * side + x];
            bytes.push_back(static_cast<uint8_t>(p));
            bytes.push_back(static_cast<uint8_t>(p >> 8));
            bytes.push_back(static_cast<uint8_t>(p >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(side) * 3; pad < rowBytes; ++pad) bytes.push_back(0);
    }
    return bytes;
}

bool writeIcon(const std::string& path, const std::vector<uint32_t>& icon, int side) {
    if (korvane::tools::writePng(path, side, side, icon.data())) return true;
    std::fprintf(stderr, "icons: cannot write %s\n", path.c_str());
    return false;
}

bool inside(const Picture& title, const Crop& crop) {
    return crop.left >= 0 && crop.top >= 0 && title.width >= crop.left + crop.side &&
           title.height >= crop.top + crop.side;
}

// icon-SIDE.png and icon-maskable-512.png for the web page.
bool writeWebIcons(const Picture& title, const std::string& webDir) {
    std::filesystem::create_directories(webDir);
    for (int side : kWebSizes) {
        if (!writeIcon(webDir + "/icon-" + std::to_string(side) + ".png", resample(title, side), side)) return false;
    }
    return writeIcon(webDir + "/icon-maskable-" + std::to_string(kMaskableSide) + ".png",
                     resample(title, kMaskableSide, kMaskableCrop), kMaskableSide);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ICON_DIR DATA_DIR ICON_NAME WEB_ICON_DIR\n", argv[0]);
        return 2;
    }
    const std::string iconDir = argv[1], dataDir = argv[2], iconFile = std::string(argv[3]) + ".png";
    const std::string webDir = argv[4];
    const Picture title = korvane::art::makeTitle();
    if (!inside(title, kIconCrop) || !inside(title, kMaskableCrop)) {
        std::fprintf(stderr, "icons: the title picture is too small\n");
        return 1;
    }
    for (int side : kSizes) {
        const std::string folder = iconDir + "/" + std::to_string(side) + "x" + std::to_string(side) + "/apps";
        std::filesystem::create_directories(folder);
        if (!writeIcon(folder + "/" + iconFile, resample(title, side), side)) return 1;
    }
    if (!writeWebIcons(title, webDir)) return 1;
    const std::string windowIcon = dataDir + "/icon.bmp";
    if (!korvane::tools::writeBytes(windowIcon, bmp(resample(title, kWindowIconSide), kWindowIconSide))) {
        std::fprintf(stderr, "icons: cannot write %s\n", windowIcon.c_str());
        return 1;
    }
    return 0;
}
