// Drawing pictures into a frame: plain copy, blending by level and alpha, scaling, run skipping, depth test.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/Vpicture.h"

namespace korvane {
namespace {

// Fixed-point 1.0 with 15 fraction bits: positions, scale and alpha handed to blit are all in this
// unit, so kOne + kOne / 2 is 1.5 and kOne / 4 is a quarter.
constexpr int32_t kOne = 0x8000;

// Builds a picture by hand, without a library. `pixels` must hold at least w * h values; each is
// stored bit for bit. The tests put the pixel's level in its top nibble.
Ref<Vpicture> picture(int w, int h, const std::vector<uint32_t>& pixels, bool opaque) {
    Ref<Vpicture> p = make<Vpicture>();
    p->m_width = static_cast<int16_t>(w);
    p->m_height = static_cast<int16_t>(h);
    p->m_opaque = opaque ? 1 : 0;
    p->m_pixels = allocInt(w * h);
    for (int i = 0; i < w * h; ++i) p->m_pixels[i] = static_cast<int32_t>(pixels[i]);
    return p;
}

// A w x h frame buffer filled with one value. The top byte of each frame pixel serves as its
// depth, as the depth test below shows.
struct Frame {
    int w, h;
    std::vector<uint32_t> pixels;
    Frame(int width, int height, uint32_t fill) : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill) {}
    // Row-major lookup with the frame width as stride.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    // Passes the frame's width as stride, its height, and the whole frame (0, 0, w, h) as the clip
    // rectangle, then position, scale, depth and alpha.
    void draw(Vpicture& p, int32_t x, int32_t y, int32_t scale, int32_t depth, int32_t alpha) {
        p.blit(pixels.data(), w, h, 0, 0, w, h, x, y, scale, depth, alpha);
    }
};

// An opaque picture at full scale and alpha is copied pixel for pixel with its own top bytes. The
// frame's depth 0x05 is nearer than the requested 200, yet it is still overwritten, so this path
// makes no depth comparison.
TEST(BlitTest, PlainCopyRoundsThePositionUpAndKeepsTopBytes) {
    Ref<Vpicture> p = picture(2, 2, {0xFF000001u, 0xFE000002u, 0xF1000003u, 0xF0000004u}, true);
    Frame frame(5, 4, 0x05000000u);
    frame.draw(*p, kOne + kOne / 2, 1, kOne, 200, kOne);  // x 1.5 and y just above 0 round to 2 and 1
    EXPECT_EQ(frame.at(2, 1), 0xFF000001u);
    EXPECT_EQ(frame.at(3, 2), 0xF0000004u) << "no depth test, top byte copied";
    // The cells left of, right of and above the 2 x 2 block at (2..3, 1..2) keep the fill.
    EXPECT_EQ(frame.at(1, 1), 0x05000000u);
    EXPECT_EQ(frame.at(4, 2), 0x05000000u);
    EXPECT_EQ(frame.at(2, 0), 0x05000000u);
}

// Runs once at full alpha (the copy path) and once at half alpha (the mixing path), so that both
// paths are clipped the same way.
TEST(BlitTest, ClippedToTheRectangleAndTheFrameWidth) {
    std::vector<uint32_t> white(16, 0xFFFFFFFFu);
    Ref<Vpicture> p = picture(4, 4, white, true);
    for (int32_t alpha : {kOne, kOne / 2}) {
        Frame frame(6, 6, 0xFF000000u);
        // The clip is left 1, top 1, right 9, bottom 3, over a buffer of stride 4 and height 6.
        p->blit(frame.pixels.data(), 4, 6, 1, 1, 9, 3, 0, 0, kOne, 0, alpha);  // stride 4: r = 9 is cut to 4
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const size_t i = static_cast<size_t>(y) * 6 + x;
                // Here `inside` is in stride-4 coordinates: column i % 4 from 1 to 3 in rows 1 and
                // 2. That is indices 5 to 7 and 9 to 11. Every other index of the 36-pixel vector
                // must stay black.
                const bool inside = i % 4 >= 1 && i / 4 >= 1 && i / 4 < 3;
                EXPECT_EQ(frame.pixels[i] != 0xFF000000u, inside) << alpha << " at " << i;
            }
        }
    }
}

TEST(BlitTest, PartlyTransparentLevelsBlendWithTheFrame) {
    // Level 4 over grey keeps 12/16 of the frame and adds the premultiplied colour.
    Ref<Vpicture> p = picture(2, 1, {0x40100000u, 0xF0123456u}, false);
    Frame frame(2, 1, 0xFF808080u);
    // Depth 7 is nearer than the frame's 0xFF, so both pixels are drawn, and 7 becomes their top
    // byte. Red of pixel 0 is 0x10 + 0x80 * 12 / 16 = 0x70. Level 15 in pixel 1 replaces the
    // colour outright instead of keeping 1/16 of the frame.
    frame.draw(*p, 0, 0, kOne, 7, kOne);
    EXPECT_EQ(frame.at(0, 0), 0x07706060u);
    EXPECT_EQ(frame.at(1, 0), 0x07123456u);
}

TEST(BlitTest, BlendingSaturatesInsteadOfCarryingIntoTheNextChannel) {
    Ref<Vpicture> p = picture(1, 1, {0x10F0F0F0u}, false);  // level 1: the frame keeps 15/16
    Frame frame(1, 1, 0xFFFFFFFFu);
    // Each channel gives 0xF0 + 0xFF * 15 >> 4 = 240 + 239 = 479, which is held at 255. The
    // result's top byte 0 is the depth.
    frame.draw(*p, 0, 0, kOne, 0, kOne);
    EXPECT_EQ(frame.at(0, 0), 0x00FFFFFFu);
}

// Every level over every kind of channel: each channel adds its own share and stops at 255, whatever its
// neighbours do.
TEST(BlitTest, EachChannelBlendsAndSaturatesOnItsOwn) {
    // The values straddle the points where a sum can cross 255 (0xEF/0xF0, 0xFF) as well as the
    // middle (0x7F/0x80).
    const uint32_t values[] = {0x00, 0x01, 0x7F, 0x80, 0xEF, 0xF0, 0xFF};
    // The model blit must match: per channel, source plus destination * (16 - level) >> 4, capped
    // at 255. The top byte is 0 because every draw here uses depth 0.
    const auto expected = [](uint32_t s, uint32_t d, uint32_t level) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) {
            const uint32_t sum = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * (16 - level) >> 4);
            out |= std::min(sum, 255u) << shift;
        }
        return out;
    };
    // Only levels 1 to 14 blend. Level 15 replaces the colour, as the level test above shows, and
    // level-0 pixels are run counts (see the run-skipping test).
    for (uint32_t level = 1; level < 15; ++level) {
        for (uint32_t a : values) {
            for (uint32_t b : values) {
                // Mixing a and b differently into the colour and the background puts saturating
                // and non-saturating channels next to each other in many combinations.
                const uint32_t colour = a << 16 | b << 8 | (a ^ b);
                const uint32_t background = b << 16 | (0xFF - a) << 8 | a;
                Ref<Vpicture> p = picture(1, 1, {level << 28 | colour}, false);
                // The background's top byte 0xFF lies behind depth 0, so every draw passes the
                // depth test.
                Frame frame(1, 1, 0xFF000000u | background);
                frame.draw(*p, 0, 0, kOne, 0, kOne);
                EXPECT_EQ(frame.at(0, 0), expected(colour, background, level)) << level << " " << a << " " << b;
            }
        }
    }
}

TEST(BlitTest, FadedDrawingMixesByAlphaAndWritesDepthZero) {
    Ref<Vpicture> p = picture(1, 1, {0xF0FF0000u}, true);
    Frame frame(1, 1, 0x400000FFu);
    // The frame's depth 0x40 lies behind 50, so the pixel is drawn. The expectation shows the
    // written top byte is 0, not 50.
    frame.draw(*p, 0, 0, kOne, 50, kOne / 4);
    // C = 0x8000 - 0x2000 * 16 / 16 = 0x6000: red 255 / 4, blue 255 * 3 / 4.
    EXPECT_EQ(frame.at(0, 0), 0x003F00BFu);
}

TEST(BlitTest, DepthTestKeepsNearerPixels) {
    Ref<Vpicture> p = picture(3, 1, {0xF0FFFFFFu, 0xF0FFFFFFu, 0xF0FFFFFFu}, false);
    Frame frame(3, 1, 0);
    frame.pixels = {0x1F000000u, 0x20000000u, 0x21000000u};
    // Equal depth does not count as nearer. Pixel 1 at 0x20 is overwritten just like pixel 2 at
    // 0x21, and both take 0x20 as their top byte. Pixel 0 at 0x1F is nearer and survives.
    frame.draw(*p, 0, 0, kOne, 0x20, kOne);
    EXPECT_EQ(frame.at(0, 0), 0x1F000000u) << "nearer than the picture: unchanged";
    EXPECT_EQ(frame.at(1, 0), 0x20FFFFFFu);
    EXPECT_EQ(frame.at(2, 0), 0x20FFFFFFu);
    frame.draw(*p, 0, 0, kOne, 1000, kOne);
    EXPECT_EQ(frame.at(1, 0), 0x20FFFFFFu) << "depth is limited to 255, still behind";
}

TEST(BlitTest, ScalingStepsThroughTheSource) {
    Ref<Vpicture> p = picture(2, 2, {0xF0000001u, 0xF0000002u, 0xF0000003u, 0xF0000004u}, true);
    Frame frame(4, 4, 0xFF000000u);
    // At scale 2 each source pixel fills 2 x 2 frame pixels. Unlike the unscaled copy in the first
    // test, the opaque picture's top bytes are replaced by depth 9.
    frame.draw(*p, 0, 0, 2 * kOne, 9, kOne);
    const uint32_t want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.at(x, y), 0x09000000u | want[y][x]) << x << "," << y;
    }
    Frame half(2, 2, 0xFF000000u);
    // Half scale maps the whole 2 x 2 picture onto frame pixel (0, 0), which takes source pixel 0.
    half.draw(*p, 0, 0, kOne / 2, 9, kOne);
    EXPECT_EQ(half.at(0, 0), 0x09000001u);
    EXPECT_EQ(half.at(1, 0), 0xFF000000u) << "half size covers one pixel";
    // Depth 0 is nearer than the 9 already there, so an unchanged pixel proves that nothing was
    // drawn.
    frame.draw(*p, 0, 0, 0, 0, kOne);
    EXPECT_EQ(frame.at(0, 0), 0x09000001u) << "scale 0 draws nothing";
}

TEST(BlitTest, TransparentRunsAreSkippedByTheirCount) {
    // The run count says 3 more transparent pixels follow; the skip trusts it.
    Ref<Vpicture> p = picture(6, 1, {0x03000000u, 0x02000000u, 0xF0000001u, 0x00000000u, 0xF0000002u, 0xF0000003u}, false);
    Frame frame(6, 1, 0xFF000000u);
    // Pixel 0 has level 0 and a count of 3 in the low nibble of its top byte, so the blit jumps
    // from pixel 0 straight to pixel 4. Pixel 1's own count of 2 is never read.
    frame.draw(*p, 0, 0, kOne, 0, kOne);
    EXPECT_EQ(frame.at(2, 0), 0xFF000000u) << "skipped as part of the run";
    EXPECT_EQ(frame.at(4, 0), 0x00000002u);
    EXPECT_EQ(frame.at(5, 0), 0x00000003u);
}

TEST(BlitTest, PictureWithoutPixelsDrawsNothing) {
    Ref<Vpicture> p = picture(2, 2, {1, 2, 3, 4}, true);
    // The pixel array is freed while width and height stay 2 x 2, so the picture's size alone
    // cannot be relied on to draw.
    deleteInt(p->m_pixels);
    Frame frame(2, 2, 0xFF000000u);
    frame.draw(*p, 0, 0, kOne, 0, kOne);
    // The second draw goes through scaling and fading, at a third of full scale and half alpha.
    frame.draw(*p, 0, 0, kOne / 3, 0, kOne / 2);
    for (uint32_t v : frame.pixels) EXPECT_EQ(v, 0xFF000000u);
}

}  // namespace
}  // namespace korvane
