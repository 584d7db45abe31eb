// Fonts: widths, tab stops, glyph runs, blending, shadow, clipping, malformed files, the generated fonts.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "tests/text/FontFiles.h"

namespace korvane {
namespace {

constexpr uint32_t kBackground = 0x11204060;
// Full alpha byte, so a fully opaque pixel copies kInk exactly.
constexpr uint32_t kInk = 0xFFE0C0A0;

// 'A': 4 wide, one run of 16 full pixels. 'B': 3 empty, then 1 full. 'C': 3 wide, runs of coverage
// 1, 15 and 7 that wrap across rows. 'D': no data.
std::vector<test::TestGlyph> testGlyphs() {
    return {{4, {0x0F}}, {4, {0x30, 0x1F}}, {3, {0x21, 0x2F, 0x57}}, {0, {}}};
}

class VfontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary directory is created before resetRuntime and removed in TearDown.
        m_host.m_directory = test::makeTempDirectory();
        resetRuntime();
        m_font = load(test::fontFile(4, 6, 'A', testGlyphs()));
        m_pixels.assign(kSize * kSize, kBackground);
    }
    void TearDown() override { std::filesystem::remove_all(m_host.m_directory); }

    Ref<Vfont> load(const std::vector<uint8_t>& bytes, bool* loaded = nullptr) {
        return test::loadFontBytes(m_host.m_directory, "font.bin", bytes, loaded);
    }
    void draw(int32_t code, int32_t x, int32_t y, int32_t alpha, int32_t l = 0, int32_t t = 0, int32_t r = kSize,
              int32_t b = kSize) {
        // Positions are shifted left by 15 into 17.15 fixed point; an alpha of 0x8000 is fully
        // opaque.
        m_font->drawChar(code, m_pixels.data(), kSize, kSize, l, t, r, b, x << 15, y << 15, kInk, alpha);
    }
    uint32_t at(int32_t x, int32_t y) const { return m_pixels[y * kSize + x]; }
    int32_t changedPixels() const {
        int32_t n = 0;
        for (uint32_t p : m_pixels) n += p != kBackground;
        return n;
    }

    static constexpr int32_t kSize = 8;
    test::FakeHost m_host;
    Ref<Vfont> m_font;
    std::vector<uint32_t> m_pixels;
};

TEST_F(VfontTest, WidthsOfGlyphsSpaceAndMissingCodes) {
    EXPECT_EQ(m_font->charWidth('A'), 4);
    EXPECT_EQ(m_font->charWidth('C'), 3);
    EXPECT_EQ(m_font->charWidth(' '), 4) << "space lies outside first..last but has its width";
    EXPECT_EQ(m_font->charWidth('D'), 0);
    EXPECT_EQ(m_font->charWidth('E'), 0);
    EXPECT_EQ(m_font->charWidth('@'), 0);
    EXPECT_EQ(m_font->getLineHeight(), 6);
    // 'A' ends at 4, the tab runs on to the stop at 28 (7 spaces of 4) and 'C' adds 3, giving 31.
    EXPECT_EQ(m_font->stringWidth(literal("A\tC")), 28 + 3);
    EXPECT_EQ(m_font->stringWidth(literal("AC A")), 4 + 3 + 4 + 4);
    // Glyphs without data, codes outside first to last, the space, and codes above 255 or below 0
    // all draw nothing.
    for (int32_t code : {int32_t{'D'}, int32_t{'E'}, int32_t{' '}, int32_t{'@'}, 300, -5}) draw(code, 1, 1, 0x8000);
    EXPECT_EQ(changedPixels(), 0);
}

TEST_F(VfontTest, TabStopsAreSevenSpacesApart) {
    // Stops lie every 28 pixels; the width reaches the next stop, so a pen standing exactly on a
    // stop (0, 28) advances a full 28, and 29 advances 27 to 56.
    const std::pair<int32_t, int32_t> cases[] = {{0, 28}, {27, 1}, {28, 28}, {29, 27}, {57, 27}};
    for (auto [x, width] : cases) EXPECT_EQ(m_font->tabWidth(x), width) << "x " << x;
}

TEST_F(VfontTest, FullRunFillsRowsAndCastsAShadow) {
    draw('A', 1, 1, 0x8000);
    // Each channel of the background is halved: the shift moves bits across channel borders and
    // the mask clears them, along with the alpha byte.
    const uint32_t half = (kBackground >> 1) & 0x7F7F7F;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const bool glyph = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            // 16 full pixels at width 4 make a 4 x 4 block at (1,1) to (4,4); the shadow is the
            // same block moved one down and one right, visible only where the glyph does not cover
            // it.
            const bool shadow = !glyph && x >= 2 && x <= 5 && y >= 2 && y <= 5;
            EXPECT_EQ(at(x, y), glyph ? kInk : shadow ? half : kBackground) << x << "," << y;
        }
    }
}

TEST_F(VfontTest, EmptyRunsOnlyAdvanceAndShadowStaysInsideTheClip) {
    // Three empty pixels put the one full pixel at x = 5; its shadow would land at (6,3), but the
    // clip ends at column 6, which is excluded.
    draw('B', 2, 2, 0x8000, 0, 0, 6, 6);
    EXPECT_EQ(at(5, 2), kInk);
    EXPECT_EQ(changedPixels(), 1) << "the shadow would fall on the clip's last column";
    draw('B', 0, 0, 0x8000);
    EXPECT_EQ(at(3, 0), kInk);
    // Drawn at (0,0), the full pixel lands at (3,0) and its shadow at (4,1).
    EXPECT_EQ(at(4, 1), (kBackground >> 1) & 0x7F7F7F);
}

TEST_F(VfontTest, HalfAlphaDropsFaintPixelsAndBlendsTheRest) {
    draw('C', 0, 0, 0x4000);
    // Half ink plus half background per channel, each halved with the same shift-and-mask trick.
    const uint32_t fifty = ((kInk >> 1) & 0x7F7F7F) + ((kBackground >> 1) & 0x7F7F7F);
    // Moves each channel 3/16 of the way from d toward c, rounding toward minus infinity, and
    // drops the alpha byte.
    auto level3 = [](uint32_t d, uint32_t c) {
        uint32_t out = 0;
        for (int s = 0; s <= 16; s += 8) {
            const int32_t dc = (d >> s) & 0xFF, cc = (c >> s) & 0xFF;
            out |= static_cast<uint32_t>(dc + ((3 * (cc - dc)) >> 4)) << s;
        }
        return out;
    };
    // At alpha 0x4000 the test expects coverage 1 to leave the background, coverage 15 to blend
    // half way, and coverage 7 to move 3/16 of the way, filling the 3-wide rows in order.
    const uint32_t expected[3][3] = {{kBackground, kBackground, fifty},
                                     {fifty, level3(kBackground, kInk), level3(kBackground, kInk)},
                                     {level3(kBackground, kInk), level3(kBackground, kInk), level3(kBackground, kInk)}};
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(at(x, y), expected[y][x]) << x << "," << y;
    }
    // Seven of the nine pixels change: the first two stay background, and no shadow is drawn below
    // full opacity.
    EXPECT_EQ(changedPixels(), 7) << "no shadow below full opacity";
}

TEST_F(VfontTest, ClippingKeepsWritesInsideTheRectangleAndTheBuffer) {
    // The glyph covers columns -2 to 1 and rows 5 to 8; the buffer and the clip leave only columns
    // 0 to 1, rows 5 to 7.
    draw('A', -2, 5, 0x8000, 0, 0, 3, kSize);
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const bool inside = x < 2 && y >= 5;
            EXPECT_EQ(at(x, y) == kInk, inside) << x << "," << y;
        }
    }
    // A clip larger than the buffer is cut to the buffer: the glyph reaches past column 7 and row
    // 7, yet only its in-buffer part is drawn.
    draw('A', 6, 6, 0x8000, -10, -10, 100, 100);
    EXPECT_EQ(at(7, 7), kInk);
}

// Glyphs are unpacked at loading; drawn from their runs instead (as a glyph too tall to unpack is), every
// pixel, blend and shadow comes out the same, whatever the position, clip and opacity.
TEST_F(VfontTest, UnpackedGlyphsDrawAsTheirRunsDo) {
    // Each call starts from a clean buffer and makes 27 draws, varying position, opacity and all
    // four clip edges with the counter n.
    const auto drawAll = [this] {
        m_pixels.assign(kSize * kSize, kBackground);
        int32_t n = 0;
        for (int32_t code : {'A', 'B', 'C'}) {
            for (int32_t alpha : {0x8000, 0x6000, 0x2800}) {
                for (int32_t x = -3; x <= 6; x += 3) {
                    ++n;
                    draw(code, x, n % 7 - 2, alpha, n % 3, n % 4, kSize - n % 5, kSize - n % 2);
                }
            }
        }
        return m_pixels;
    };
    // A start of 0 or more for 'C' shows it was unpacked at loading; the test needs that for the
    // first pass to take the unpacked path.
    ASSERT_GE(m_font->m_coverageStart['C' - 'A'], 0);
    const std::vector<uint32_t> unpacked = drawAll();
    // Marks every glyph as not unpacked, forcing the draw back onto the runs.
    for (int32_t i = 0; i < m_font->m_coverageStart.length(); ++i) m_font->m_coverageStart[i] = -1;
    EXPECT_EQ(drawAll(), unpacked);
    // Guards against a trivial pass: the draws must change some pixel.
    EXPECT_NE(unpacked, std::vector<uint32_t>(kSize * kSize, kBackground));
}

struct MalformedCase {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Builds a header by hand from base-128 numbers and appends raw bytes, so that fields can
// contradict each other in ways fontFile never writes.
std::vector<uint8_t> withNumbers(std::initializer_list<uint32_t> numbers, std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> out;
    for (uint32_t n : numbers) test::appendNumber(out, n);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

TEST_F(VfontTest, MalformedFilesLoadAsAnEmptyFont) {
    const std::vector<uint8_t> good = test::fontFile(4, 6, 'A', testGlyphs());
    std::vector<MalformedCase> cases = {
        {"data longer than its glyphs", withNumbers({4, 6, 0, 'A', 'A', 1, 4, 2}, {0x0F, 0x0F})},
        {"data shorter than its glyphs", withNumbers({4, 6, 0, 'A', 'A', 2, 4, 1}, {0x0F})},
        {"last before first", withNumbers({4, 6, 0, 'B', 'A', 0})},
        {"code above 255", withNumbers({4, 6, 0, 'A', 256, 0})},
        {"glyph with data but no width", withNumbers({4, 6, 0, 'A', 'A', 1, 0, 1}, {0x0F})},
        {"glyph wider than a row may be", withNumbers({4, 6, 0, 'A', 'A', 1, 300, 1}, {0x0F})},
        {"number that never ends", {0x84, 0x86, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"number beyond 31 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"huge data length", withNumbers({4, 6, 0, 'A', 'A', 1, 4, 0x7FFFFFF0}, {0x0F})},
    };
    // Every proper prefix of the good file, the empty one included, must fail to load.
    for (size_t n = 0; n < good.size(); ++n) {
        const std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
        cases.push_back({"truncated file", prefix});
    }
    for (const MalformedCase& c : cases) {
        // A good font is loaded first, so each failure must also clear what the previous load
        // left.
        m_font = load(good);
        Ref<Vfont> font = m_font;
        test::writeFile(m_host.m_directory + "font.bin", c.bytes);
        const bool loaded = font->loadFont(literal("font.bin"));
        EXPECT_FALSE(loaded) << c.what << " (" << c.bytes.size() << " bytes)";
        EXPECT_EQ(font->charWidth('A'), 0) << c.what;
        EXPECT_EQ(font->charWidth(' '), 0) << c.what;
        EXPECT_EQ(font->getLineHeight(), 0) << c.what;
        EXPECT_EQ(font->tabWidth(5), 0) << c.what;
        // A failed load keeps no file data.
        EXPECT_EQ(font->m_file, nullptr) << c.what;
        draw('A', 0, 0, 0x8000);
        EXPECT_EQ(changedPixels(), 0) << c.what;
    }
}

TEST_F(VfontTest, MissingFileIsReportedAndLeavesTheFontEmpty) {
    // A name the host cannot find makes loadFont return false.
    EXPECT_FALSE(m_font->loadFont(literal("/missing.bin")));
    EXPECT_EQ(m_font->charWidth('A'), 0);
}

TEST(GeneratedFonts, LoadWithEvenDigitsAndGrowingLines) {
    test::FakeHost host;
    host.m_directory = std::string(KORVANE_DATA_DIR) + "/";
    resetRuntime();
    int32_t previousHeight = 0;
    // The files are listed in order of size, so each line height must exceed the one before.
    for (const char* name : {"f10.bin", "f13.bin", "f16.bin"}) {
        Ref<Vfont> font = make<Vfont>();
        ASSERT_TRUE(font->loadFont(literal(name))) << name;
        EXPECT_GT(font->getLineHeight(), previousHeight) << name;
        previousHeight = font->getLineHeight();
        EXPECT_GT(font->m_spaceWidth, 0);
        for (int32_t code = '!'; code <= '~'; ++code) EXPECT_GT(font->charWidth(code), 0) << name << " " << code;
        // Every digit must be as wide as '0', so that numbers keep their width as they change.
        for (int32_t digit = '1'; digit <= '9'; ++digit) {
            EXPECT_EQ(font->charWidth(digit), font->charWidth('0')) << name;
        }
    }
}

}  // namespace
}  // namespace korvane
