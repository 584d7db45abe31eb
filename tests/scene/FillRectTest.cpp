// Rectangle fills: the four alpha modes, the depth byte, and clipping to the buffer.
#include <gtest/gtest.h>

#include <vector>

#include "scene/Vsprite.h"

namespace korvane::test {
namespace {

struct BlendCase {
    uint32_t pixel, colour;
    int32_t alpha;
    uint32_t expected;
};

TEST(FillRectTest, EachAlphaModeGivesItsExactPixel) {
    const BlendCase cases[] = {
        {0xAA123456, 0xFF808080, 0, 0xAA123456},      // nothing drawn
        {0xAA123456, 0x7F10E0F0, 255, 0x7F10E0F0},    // exact colour, top byte included
        {0xAA123456, 0x7F10E0F0, 0x1FF, 0x7F10E0F0},  // only the low 8 bits of alpha count
        {0x00FFFFFF, 0x00000000, 128, 0x007F7F7F},    // average
        {0xAAFF0001, 0xFF01FF00, 128, 0x007F7F00},    // average drops the depth byte
        {0xAA000000, 0xFFFFFFFF, 64, 0x003F3F3F},     // mix: colour share 255 * 64 >> 8
        {0xAA204080, 0xFF000000, 192, 0x00070F1F},    // mix: pixel share d * 63 >> 8
    };
    Ref<Vsprite> node = make<Vsprite>();
    for (const BlendCase& c : cases) {
        uint32_t pixels[4] = {c.pixel, c.pixel, c.pixel, c.pixel};
        node->fillRect(pixels, 2, 2, 1, 0, 2, 2, c.colour, c.alpha);
        EXPECT_EQ(pixels[1], c.expected) << std::hex << c.colour << " alpha " << std::dec << c.alpha;
        EXPECT_EQ(pixels[3], c.expected);
        EXPECT_EQ(pixels[0], c.pixel);
    }
}

// A wide fill gives each pixel what a fill of that pixel alone gives, whatever the alpha mode, and leaves the
// pixels beside it alone.
TEST(FillRectTest, WideFillsGiveEachPixelItsOwnBlend) {
    Ref<Vsprite> node = make<Vsprite>();
    for (int32_t alpha : {255, 128, 77}) {
        std::vector<uint32_t> wide(13), alone(13);
        for (uint32_t i = 0; i < wide.size(); ++i) wide[i] = alone[i] = 0x01000000u * i + 0x00131F0Bu * (i * i);
        node->fillRect(wide.data(), 13, 1, 1, 0, 12, 1, 0xC0A05030, alpha);
        for (int32_t x = 1; x < 12; ++x) node->fillRect(alone.data(), 13, 1, x, 0, x + 1, 1, 0xC0A05030, alpha);
        EXPECT_EQ(wide, alone) << "alpha " << alpha;
    }
}

TEST(FillRectTest, HLineFillsOneRowAndFillsStayInsideTheBuffer) {
    Ref<Vsprite> node = make<Vsprite>();
    std::vector<uint32_t> pixels(5 * 4, 0);
    node->hLine(pixels.data(), 5, 4, 1, 2, 4, 0xFF0000FF, 255);
    node->fillRect(pixels.data(), 5, 4, -3, -3, 2, 1, 0xFF00FF00, 255);
    node->fillRect(pixels.data(), 5, 4, 4, 3, 99, 99, 0xFFFF0000, 255);
    const std::vector<uint32_t> expected = {
        0xFF00FF00, 0xFF00FF00, 0, 0, 0,           //
        0, 0, 0, 0, 0,                             //
        0, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0,  //
        0, 0, 0, 0, 0xFFFF0000,
    };
    EXPECT_EQ(pixels, expected);
}

}  // namespace
}  // namespace korvane::test
