// The raw copy's 5-6-5 values and placement on plain and turned screens, and the bitmap path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Screen.h"
#include "runtime/Lanes.h"

namespace korvane {
namespace {

TEST(Rgb565, KeepsTheTopBitsOfEachChannelAndDropsTheDepthByte) {
    const std::pair<uint32_t, uint16_t> cases[] = {
        {0xFFFFFFFF, 0xFFFF}, {0x00FFFFFF, 0xFFFF}, {0x00F80000, 0xF800}, {0x0000FC00, 0x07E0},
        {0x000000F8, 0x001F}, {0x00070307, 0x0000}, {0x7F000000, 0x0000}, {0x00123456, 0x11AA},
    };
    for (const auto& [pixel, expected] : cases) EXPECT_EQ(toRgb565(pixel), expected) << std::hex << pixel;
    EXPECT_EQ(fromRgb565(0xFFFF), 0xFFFFFFu);
    EXPECT_EQ(fromRgb565(0xF800), 0xFF0000u);
}

TEST(Rgb565, Format33WithSixteenBitsCountsAsFormatOne) {
    EXPECT_TRUE(isRgb565FrameBuffer(1, 16));
    EXPECT_TRUE(isRgb565FrameBuffer(33, 16));
    EXPECT_FALSE(isRgb565FrameBuffer(33, 32));
    EXPECT_FALSE(isRgb565FrameBuffer(2, 16));
}

// A device screen of Wd x Hd 16-bit pixels, rows of Wd, filled with a marker.
struct Memory {
    Memory(int32_t width, int32_t height) : pixels(static_cast<size_t>(width) * height, 0xAAAA) {
        info.format = 1;
        info.bitsPerPixel = 16;
        info.frame = reinterpret_cast<uint8_t*>(pixels.data());
        info.xStride = 2;
        info.yStride = width * 2;
        info.width = width;
        info.height = height;
    }
    uint16_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * info.width + x]; }
    int32_t changed() const {
        int32_t n = 0;
        for (uint16_t p : pixels) n += p != 0xAAAA;
        return n;
    }
    std::vector<uint16_t> pixels;
    RawFrameBufferInfo info;
};

// Frame pixel (x, y) carries a colour whose 5-6-5 value tells x and y apart, with blue and a depth byte.
std::vector<uint32_t> numberedFrame(int32_t width, int32_t height) {
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            frame[y * width + x] = static_cast<uint32_t>(0x5A000000 | (x * 8) << 16 | (y * 4) << 8 | ((x ^ y) * 8 & 0xF8));
    }
    return frame;
}

uint16_t expectedAt(const std::vector<uint32_t>& frame, int32_t width, int32_t x, int32_t y) {
    return toRgb565(frame[y * width + x]);
}

TEST(RawCopy, PlainScreenPlacesTheWindowBelowTheTaskBar) {
    Memory memory(24, 32);
    const auto frame = numberedFrame(24, 32);
    copyToRawFrameBuffer(memory.info, kOrientation0, frame.data(), 24, 32, {0, 26, 24, 32}, {0, 0, 24, 32});
    EXPECT_EQ(memory.at(0, 26), expectedAt(frame, 24, 0, 0));
    EXPECT_EQ(memory.at(5, 31), expectedAt(frame, 24, 5, 5));
    EXPECT_EQ(memory.at(0, 25), 0xAAAA);
    // Rows stop at the window's height (32 - 26), columns at the frame's width.
    EXPECT_EQ(memory.changed(), 24 * 6);
}

TEST(RawCopy, OnlyThePaintRectangleClippedToFrameAndWindowIsWritten) {
    Memory memory(24, 32);
    const auto frame = numberedFrame(24, 30);
    copyToRawFrameBuffer(memory.info, kOrientation0, frame.data(), 24, 30, {0, 0, 24, 32}, {22, 28, 40, 50});
    EXPECT_EQ(memory.changed(), 2 * 2);
    EXPECT_EQ(memory.at(23, 29), expectedAt(frame, 24, 23, 29));
    EXPECT_EQ(memory.at(23, 30), 0xAAAA);
}

TEST(RawCopy, TurnedScreensUseTheOrientation) {
    // The device's memory is 24 x 32 (portrait); the frame is 32 x 24 (landscape).
    const auto frame = numberedFrame(32, 24);
    const Rect window{0, 0, 32, 24};
    const Rect all{0, 0, 32, 24};
    Memory turned270(24, 32);
    copyToRawFrameBuffer(turned270.info, kOrientation270, frame.data(), 32, 24, window, all);
    Memory turned90(24, 32);
    copyToRawFrameBuffer(turned90.info, kOrientation90, frame.data(), 32, 24, window, all);
    const std::pair<int32_t, int32_t> points[] = {{0, 0}, {31, 0}, {0, 23}, {31, 23}, {7, 11}};
    for (const auto& [x, y] : points) {
        // 270: at (Wd - 1 - y, x); any other: at (y, Hd - 1 - x).
        EXPECT_EQ(turned270.at(23 - y, x), expectedAt(frame, 32, x, y)) << x << "," << y;
        EXPECT_EQ(turned90.at(y, 31 - x), expectedAt(frame, 32, x, y)) << x << "," << y;
    }
    EXPECT_EQ(turned270.changed(), 32 * 24);
    EXPECT_EQ(turned90.changed(), 32 * 24);
}

TEST(RawCopy, PixelsThatWouldLandOffTheMemoryAreSkipped) {
    Memory memory(24, 32);
    const auto frame = numberedFrame(24, 32);
    // A window reaching below the screen: the rows past the memory's end are not written.
    copyToRawFrameBuffer(memory.info, kOrientation0, frame.data(), 24, 32, {0, 20, 24, 60}, {0, 0, 24, 32});
    EXPECT_EQ(memory.changed(), 24 * 12);
}

// The placement rule pixel by pixel, as the device documents it, for comparison with the row-wise copy.
void referenceCopy(const RawFrameBufferInfo& info, int32_t orientation, const uint32_t* frame, int32_t frameWidth,
                   int32_t frameHeight, const Rect& window, const Rect& paint) {
    const bool turned = info.width != frameWidth || orientation != kOrientation0;
    for (int32_t y = std::max(paint.top, 0); y < std::min({paint.bottom, frameHeight, window.bottom - window.top}); ++y) {
        for (int32_t x = std::max(paint.left, 0); x < std::min({paint.right, frameWidth, window.right - window.left}); ++x) {
            const int32_t wx = window.left + x, wy = window.top + y;
            int32_t dx = wx, dy = wy;
            if (turned && orientation == kOrientation270) dx = info.width - 1 - wy, dy = wx;
            else if (turned) dx = wy, dy = info.height - 1 - wx;
            if (dx < 0 || dx >= info.width || dy < 0 || dy >= info.height) continue;
            const int64_t offset = turned ? int64_t{dx} * info.xStride + int64_t{dy} * info.yStride
                                          : int64_t{dx} * 2 + int64_t{dy} * info.yStride;
            const uint16_t value = toRgb565(frame[y * frameWidth + x]);
            std::memcpy(info.frame + offset, &value, sizeof(value));
        }
    }
}

TEST(RawCopy, RowWiseCopyPlacesEveryPixelAsThePixelRuleDoes) {
    struct Case {
        int32_t orientation;
        int32_t memoryWidth, memoryHeight, frameWidth, frameHeight;
        Rect window, paint;
    };
    const Case cases[] = {
        {kOrientation0, 24, 32, 24, 32, {0, 0, 24, 32}, {3, 4, 20, 30}},
        {kOrientation0, 24, 32, 24, 32, {-5, -7, 19, 25}, {0, 0, 24, 32}},     // window partly above and left
        {kOrientation0, 24, 32, 20, 40, {6, 10, 26, 50}, {-3, -3, 40, 40}},    // and partly right and below
        {kOrientation270, 24, 32, 32, 24, {0, 0, 32, 24}, {1, 2, 30, 20}},
        {kOrientation270, 24, 32, 32, 24, {-4, 5, 28, 29}, {0, 0, 32, 24}},
        {kOrientation90, 24, 32, 32, 24, {0, 0, 32, 24}, {5, 0, 32, 11}},
        {kOrientation90, 24, 32, 32, 24, {7, -3, 39, 21}, {0, 0, 32, 24}},
        {kOrientation90, 24, 24, 24, 24, {0, 0, 24, 24}, {0, 0, 24, 24}},      // square, turned by the platform
        {kOrientation0, 24, 32, 24, 32, {0, 0, 24, 32}, {10, 10, 5, 5}},       // empty paint
    };
    // Eight lanes where the processor has them, and the four-lane copy every processor runs.
    for (const bool lanes : {true, false}) {
        allowLanes(lanes);
        for (const Case& c : cases) {
            const auto frame = numberedFrame(c.frameWidth, c.frameHeight);
            Memory fast(c.memoryWidth, c.memoryHeight), plain(c.memoryWidth, c.memoryHeight);
            copyToRawFrameBuffer(fast.info, c.orientation, frame.data(), c.frameWidth, c.frameHeight, c.window, c.paint);
            referenceCopy(plain.info, c.orientation, frame.data(), c.frameWidth, c.frameHeight, c.window, c.paint);
            EXPECT_EQ(fast.pixels, plain.pixels) << "orientation " << c.orientation << ", window at " << c.window.left
                                                 << "," << c.window.top << (lanes ? "" : ", four lanes");
        }
    }
    allowLanes(true);
}

// A memory whose rows start on odd addresses is written byte-wise, to the same places.
TEST(RawCopy, UnalignedMemoryGetsTheSameValues) {
    const auto frame = numberedFrame(24, 32);
    std::vector<uint8_t> bytes(24 * 32 * 2 + 1, 0xAA);
    RawFrameBufferInfo info;
    info.format = 1;
    info.bitsPerPixel = 16;
    info.frame = bytes.data() + 1;
    info.xStride = 2;
    info.yStride = 48;
    info.width = 24;
    info.height = 32;
    copyToRawFrameBuffer(info, kOrientation0, frame.data(), 24, 32, {0, 0, 24, 32}, {0, 0, 24, 32});
    Memory aligned(24, 32);
    copyToRawFrameBuffer(aligned.info, kOrientation0, frame.data(), 24, 32, {0, 0, 24, 32}, {0, 0, 24, 32});
    EXPECT_EQ(std::memcmp(bytes.data() + 1, aligned.pixels.data(), 24 * 32 * 2), 0);
    EXPECT_EQ(bytes[0], 0xAA);
}

TEST(Screen, RawPaintShowsTheFrameInFiveSixFivePrecisionAndUpright) {
    for (int32_t degrees : {0, 90, 270}) {
        Screen screen(32, 24, degrees, true);
        const auto frame = numberedFrame(32, 24);
        screen.paintRaw(frame.data(), 32, 24, {0, 0, 32, 24});
        for (int32_t y = 0; y < 24; ++y) {
            for (int32_t x = 0; x < 32; ++x) {
                ASSERT_EQ(screen.image()[y * 32 + x], fromRgb565(toRgb565(frame[y * 32 + x])))
                    << degrees << ": " << x << "," << y;
            }
        }
    }
}

TEST(Screen, BitmapPathDoublesOnHiResAndClipsToThePaintRectangle) {
    Screen screen(8, 6, 0, false);
    const std::vector<uint32_t> frame = {0xFF112233, 0x00445566, 0x00778899, 0x00AABBCC,
                                         0x00DDEEFF, 0x00010203, 0x00040506, 0x00070809,
                                         0x000A0B0C, 0x000D0E0F, 0x00101112, 0x00131415};
    screen.paintBitmap(frame.data(), 4, 3, true, {0, 0, 8, 4});
    EXPECT_EQ(screen.image()[0], 0x112233u);
    EXPECT_EQ(screen.image()[1], 0x112233u);
    EXPECT_EQ(screen.image()[8 + 2], 0x445566u);
    EXPECT_EQ(screen.image()[3 * 8 + 7], 0x070809u);
    // Row 4 lies outside the paint rectangle: still the white of a new window.
    EXPECT_EQ(screen.image()[4 * 8], 0xFFFFFFu);
}

TEST(Screen, HashFollowsTheVisibleColours) {
    Screen a(4, 4, 0, false);
    Screen b(4, 4, 0, false);
    EXPECT_EQ(a.hash(), b.hash());
    const uint32_t black = 0;
    b.paintBitmap(&black, 1, 1, false, {0, 0, 1, 1});
    EXPECT_NE(a.hash(), b.hash());
}

// The image is built from the memory only when looked at; a bitmap paint after a raw one still wins.
TEST(Screen, PaintsShowInTheOrderTheyCame) {
    Screen screen(8, 6, 0, true);
    const std::vector<uint32_t> red(8 * 6, 0x00F80000), blue(8 * 6, 0x000000F8);
    screen.paintRaw(red.data(), 8, 6, {0, 0, 8, 6});
    screen.paintBitmap(blue.data(), 8, 6, false, {0, 0, 4, 6});
    EXPECT_EQ(screen.image()[0], 0x0000F8u);
    EXPECT_EQ(screen.image()[5], 0xFF0000u);
    // Two raw paints apart: the bitmap's pixels between them stay.
    screen.paintRaw(red.data(), 8, 6, {0, 0, 1, 1});
    screen.paintRaw(red.data(), 8, 6, {2, 0, 3, 1});
    EXPECT_EQ(screen.image()[0], 0xFF0000u);
    EXPECT_EQ(screen.image()[1], 0x0000F8u);
    EXPECT_EQ(screen.image()[2], 0xFF0000u);
    // More separate raw paints than are remembered, over a bitmap paint: each shows, nothing else.
    screen.paintBitmap(blue.data(), 8, 6, false, {0, 0, 8, 6});
    for (int32_t i = 0; i < 48; i += 2) screen.paintRaw(red.data(), 8, 6, {i % 8, i / 8, i % 8 + 1, i / 8 + 1});
    for (int32_t i = 0; i < 48; ++i) EXPECT_EQ(screen.image()[i], i % 2 == 0 ? 0xFF0000u : 0x0000F8u) << i;
}

}  // namespace
}  // namespace korvane
