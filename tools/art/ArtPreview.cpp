// Writes every picture of the library "app" as a PNG into a folder, and sheets that show them together:
// ground tiled 3 x 3, the explosion, the campaign screen, the end picture with its overlay, everything.
#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/art/Art.h"
#include "tools/common/Png.h"

namespace {

using korvane::art::Picture;

// Opaque ARGB image the preview sheets are composed on, stored row by row with width pixels per
// row.
struct Image {
    int width, height;
    std::vector<uint32_t> argb;
};

// Straight-alpha source-over onto an opaque destination: each colour byte becomes (s*a +
// d*(255-a))/255, and the result alpha is always 255. Example: 0x80ff0000 over 0xff000000 gives
// red (255*128)/255 = 128, so 0xff800000.
uint32_t over(uint32_t src, uint32_t dst)
{
    const uint32_t a = src >> 24;
    uint32_t out = 0xff000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
        out |= ((s * a + d * (255 - a)) / 255) << shift;
    }
    return out;
}

// Draws p with its top-left corner at (left, top), enlarging each source pixel to zoom x zoom and
// tiling the picture repeat times each way; the % width and % height wrap back into the source.
// Only the right and bottom edges are checked, so left and top must not be negative.
void put(Image& image, const Picture& p, int left, int top, int zoom, int repeat)
{
    for (int y = 0; y < p.height * repeat * zoom; ++y)
        for (int x = 0; x < p.width * repeat * zoom; ++x) {
            const int tx = left + x, ty = top + y;
            if (tx >= image.width || ty >= image.height)
                continue;
            const uint32_t s = p.argb[static_cast<size_t>(y / zoom % p.height) * p.width + x / zoom % p.width];
            uint32_t& d = image.argb[static_cast<size_t>(ty) * image.width + tx];
            d = over(s, d);
        }
}

// Two greys in 8-pixel squares, so that transparent parts of the pictures stay visible.
Image checkerboard(int width, int height)
{
    Image image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.argb[static_cast<size_t>(y) * width + x] = ((x / 8 + y / 8) % 2) ? 0xff9a9aa0 : 0xff6a6a70;
    return image;
}

bool writeSheets(const std::string& folder, const std::vector<Picture>& pictures)
{
    // Each slot is 200 px wide, so a 3 x 3 tiling fits when a tile is at most 66 px across; larger
    // tiles run into the next slot.
    Image tiles = checkerboard(7 * 200, 2 * 200);
    for (int i = 0; i < 7; ++i) {
        // Row 0 shows pictures 0..6 and row 1 shows 10..16. These indices hold only as long as
        // makeAppPictures keeps its order.
        put(tiles, pictures[i], i * 200, 0, 1, 3);
        put(tiles, pictures[10 + i], i * 200, 200, 1, 3);
    }
    // Thirteen frames from index 17, each zoomed 3 times into a 100 px slot.
    Image frames = checkerboard(13 * 100, 100);
    for (int i = 0; i < 13; ++i)
        put(frames, pictures[17 + i], i * 100, 0, 3, 1);
    // The campaign screen as the game lays it out: map, grid lines and the capitals' flags.
    Image campaign = checkerboard(320, 240);
    put(campaign, pictures[42], 0, 0, 1, 1);
    // Grid lines every 20 px at 0x40 alpha, about a quarter white. Column 0 is drawn, but row 0 is
    // skipped by the y > 0 test.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (x % 20 == 0 || (y % 20 == 0 && y > 0)) {
                uint32_t& d = campaign.argb[static_cast<size_t>(y) * 320 + x];
                d = over(0x40ffffff, d);
            }
    put(campaign, pictures[32], 0, 80, 1, 1);
    put(campaign, pictures[30], 120, 80, 1, 1);
    put(campaign, pictures[31], 300, 20, 1, 1);
    Image victory = checkerboard(320, 240);
    // By makeAppPictures' order, index 42 is the map, so 43 and 44 are the end picture and its
    // victory overlay. Both are full-frame, so the overlay is laid straight on top.
    put(victory, pictures[43], 0, 0, 1, 1);
    put(victory, pictures[44], 0, 0, 1, 1);
    Image sheet = checkerboard(1400, 1100);
    // Shelf packing: pictures go left to right. When the next one would pass the 1400 px width, a
    // new row starts below the tallest picture so far, plus an 8 px gap. Pictures up to 64 px both
    // ways are shown at double size. Anything below 1100 px is clipped by put.
    int x = 0, y = 0, rowHeight = 0;
    for (const Picture& p : pictures) {
        const int zoom = (p.width <= 64 && p.height <= 64) ? 2 : 1;
        if (x + p.width * zoom > sheet.width) {
            x = 0;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        put(sheet, p, x, y, zoom, 1);
        x += p.width * zoom + 8;
        rowHeight = std::max(rowHeight, p.height * zoom);
    }
    // The && chain stops at the first file that fails to write, and the later sheets are not
    // attempted.
    return korvane::tools::writePng(folder + "/tiles.png", tiles.width, tiles.height, tiles.argb.data()) &&
           korvane::tools::writePng(folder + "/sheet.png", sheet.width, sheet.height, sheet.argb.data()) &&
           korvane::tools::writePng(folder + "/frames.png", frames.width, frames.height, frames.argb.data()) &&
           korvane::tools::writePng(folder + "/campaign.png", 320, 240, campaign.argb.data()) &&
           korvane::tools::writePng(folder + "/victory.png", 320, 240, victory.argb.data());
}

}  // namespace

// Exit status is 2 for wrong usage, 1 when any file cannot be written, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: art_preview FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<Picture> pictures = korvane::art::makeAppPictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        char number[24];  // not a literal + std::string, on which GCC 12 at -O3 warns (-Wrestrict)
        // %02zu pads the index to at least two digits, so the file names sort in library order up
        // to index 99.
        std::snprintf(number, sizeof number, "%02zu", i);
        const std::string path = folder + "/" + number + "_" + p.name + ".png";
        if (!korvane::tools::writePng(path, p.width, p.height, p.argb.data(), true)) {
            std::fprintf(stderr, "art_preview: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!writeSheets(folder, pictures)) {
        std::fprintf(stderr, "art_preview: cannot write the sheets into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
