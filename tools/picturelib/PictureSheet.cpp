// Contact sheet of the picture library: every picture decoded by Vilib, drawn with blit on a
// checkerboard (so transparency shows) with its index under it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "image/Vilib.h"
#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "tools/common/Png.h"

namespace {

using korvane::Ref;
using korvane::Vilib;
using korvane::Vpicture;

constexpr int kSheetWidth = 1100;
constexpr int kGap = 8;
constexpr int kLabelHeight = 14;
constexpr int kDigitScale = 2;

// 3 x 5 digit patterns, one row per 3 bits, top row first.
constexpr uint16_t kDigits[10] = {075557, 026227, 071747, 071717, 055711, 074717, 074757, 071111, 075757, 075717};

// `pixels` holds width * height ARGB values, row by row. `height` is filled in by layOut before
// any drawing happens.
struct Sheet {
    int width;
    int height;
    std::vector<uint32_t> pixels;

    // The rectangle is clipped to the sheet, so parts of it that lie off the sheet are skipped.
    void fill(int x0, int y0, int w, int h, uint32_t colour) {
        for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) pixels[static_cast<size_t>(y) * width + x] = colour;
        }
    }
    void checkerboard(int x0, int y0, int w, int h) {
        for (int y = 0; y < h; ++y) {
            // The squares are 8 pixels wide and alternate between two greys. They are drawn
            // through fill so that they are clipped.
            for (int x = 0; x < w; ++x) fill(x0 + x, y0 + y, 1, 1, ((x / 8 + y / 8) & 1) ? 0xFF9C9C9Cu : 0xFFD0D0D0u);
        }
    }
    // `value` must not be negative, because each character indexes kDigits as c - '0'.
    void number(int x, int y, int value) {
        const std::string text = std::to_string(value);
        for (char c : text) {
            const uint16_t pattern = kDigits[c - '0'];
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    // Row 0, column 0 is bit 14, and row 4, column 2 is bit 0. Each lit bit
                    // becomes a kDigitScale square.
                    if ((pattern >> ((4 - row) * 3 + (2 - col))) & 1) {
                        fill(x + col * kDigitScale, y + row * kDigitScale, kDigitScale, kDigitScale, 0xFF000000u);
                    }
                }
            }
            // Each digit advances by 4 columns: 3 columns of the digit plus a 1-column gap.
            x += 4 * kDigitScale;
        }
    }
};

struct Cell {
    int index, x, y, w, h;
};

// Places the pictures left to right in rows of at most kSheetWidth pixels.
std::vector<Cell> layOut(Vilib& library, int& height) {
    std::vector<Cell> cells;
    int x = kGap, y = kGap, rowHeight = 0;
    for (int i = 0; i < library.count(); ++i) {
        Ref<Vpicture> p = library.getPicture(i);
        // Cells are at least 24 pixels wide even when the picture is narrower.
        const int w = std::max<int>(p->m_width, 24), h = p->m_height;
        // A row is only wrapped when it already holds a cell, so a picture wider than the sheet
        // sits alone on its own row.
        if (x + w + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kLabelHeight + kGap;
            rowHeight = 0;
        }
        cells.push_back({i, x, y, w, h});
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    // The total height covers the last row, its label and a final gap.
    height = y + rowHeight + kLabelHeight + kGap;
    return cells;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvane;
    // Exit code 2 means wrong usage and 1 means failure.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT.png\n", argv[0]);
        return 2;
    }
    // The runtime is reset and the host points at DATA_DIR before the library is constructed, so
    // "app" is loaded from that directory.
    resetRuntime();
    DirectoryHost host(argv[1]);
    setHost(&host);
    // The library is opened with the name "app" from DATA_DIR.
    Ref<Vilib> library = make<Vilib>(nullptr, "app");
    if (library->count() == 0) {
        std::fprintf(stderr, "picture sheet: no pictures in %s\n", argv[1]);
        return 1;
    }
    Sheet sheet{kSheetWidth, 0, {}};
    const std::vector<Cell> cells = layOut(*library, sheet.height);
    // The background can only be allocated after layOut, because that is when the height becomes
    // known.
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFF606468u);
    for (const Cell& c : cells) {
        // The checkerboard goes under each picture, so transparent pixels let it show through.
        sheet.checkerboard(c.x, c.y, c.w, c.h);
        // Depth 255 everywhere lets every picture pass the depth test.
        library->drawPicture(c.index, sheet.pixels.data(), sheet.width, sheet.height, c.x, c.y, c.x + c.w, c.y + c.h,
                             c.x << 15, c.y << 15, 0x8000, 0, 0x8000);
        // The label starts 2 pixels below the picture. A digit is 5 * 2 = 10 pixels tall, so 2 +
        // 10 = 12 fits inside kLabelHeight of 14.
        sheet.number(c.x, c.y + c.h + 2, c.index);
    }
    // A failed write is reported and gives exit code 1.
    if (!tools::writePng(argv[2], sheet.width, sheet.height, sheet.pixels.data())) {
        std::fprintf(stderr, "picture sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
