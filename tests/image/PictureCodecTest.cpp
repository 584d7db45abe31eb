// The alpha mask of JPEG records and the run-length format: run counts, colour cache, control codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/PictureCodec.h"
#include "tools/picturelib/RunLengthEncoder.h"

namespace korvane {
namespace {

std::vector<uint32_t> decode(const std::vector<uint8_t>& data, int count) {
    std::vector<uint32_t> out(static_cast<size_t>(count), 0u);  // pixel arrays come zero-filled
    decodeRunLength(data.data(), static_cast<int32_t>(data.size()), out.data(), count);
    return out;
}

std::vector<uint32_t> topBytes(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> tops;
    for (uint32_t p : pixels) tops.push_back(p >> 24);
    return tops;
}

TEST(AlphaMaskTest, RunsOfLevelsOverOpaquePixels) {
    std::vector<uint32_t> pixels(16 + 3 + 2, 0xFF804020u);
    const std::vector<uint8_t> mask = {0x0F, 0x30, 0x28};
    applyAlphaMask(mask.data(), 3, pixels.data(), static_cast<int32_t>(pixels.size()));
    for (int j = 0; j < 16; ++j) EXPECT_EQ(pixels[j], 0xF0804020u | static_cast<uint32_t>(15 - j) << 24) << j;
    EXPECT_EQ(pixels[16], 0x02000000u);
    EXPECT_EQ(pixels[17], 0x01000000u);
    EXPECT_EQ(pixels[18], 0x00000000u);
    EXPECT_EQ(pixels[19], 0x81402010u) << "level 8 halves each channel";
    EXPECT_EQ(pixels[20], 0x80402010u);
}

TEST(AlphaMaskTest, StopsAtThePicturesEnd) {
    std::vector<uint32_t> pixels(5, 0xFF112233u);
    const std::vector<uint8_t> mask = {0x00, 0x00};  // runs of 16 over 5 pixels
    applyAlphaMask(mask.data(), 2, pixels.data(), 4);
    EXPECT_EQ(pixels[0], 0x03000000u);
    EXPECT_EQ(pixels[3], 0x00000000u);
    EXPECT_EQ(pixels[4], 0xFF112233u);
}

TEST(RunLengthTest, OpaqueRunClosedByAControlCode) {
    std::vector<uint8_t> data = {0x7F, 0xFF};  // white, into cache slot 0
    data.insert(data.end(), 19, 150);
    data.push_back(134);  // the end marker closes the run
    const std::vector<uint32_t> out = decode(data, 20);
    std::vector<uint32_t> want(5, 0xFF);
    for (uint32_t r = 14;; --r) {
        want.push_back(0xF0 | r);
        if (r == 0) break;
    }
    EXPECT_EQ(topBytes(out), want);
    EXPECT_EQ(out[7] & 0xFFFFFF, 0xF8F8F8u);
}

TEST(RunLengthTest, TransparentRunsLevelsAndTheCache) {
    const std::vector<uint8_t> data = {
        0x7C, 0x00,  // red, cache slot 0
        0x03, 0xE0,  // green, cache slot 1
        137,         // close, 3 transparent pixels
        129,         // level 2
        150,         // red at level 2: a quarter
        134, 0x2F,   // extended run: 0x2F / 8 + 16 = 21 pixels, level 15
        151,         // green at level 15: three quarters
        151,         // green, opaque
    };
    const std::vector<uint32_t> out = decode(data, 30);
    EXPECT_EQ(out[0], 0xF1F80000u);
    EXPECT_EQ(out[1], 0xF000F800u);
    EXPECT_EQ(topBytes({out[2], out[3], out[4]}), (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(out[5], 0x203E0000u);
    EXPECT_EQ(out[6], 0x0F000000u) << "transparent pixels beyond 15 from the run's end";
    EXPECT_EQ(out[6 + 6], 0x0E000000u);
    EXPECT_EQ(out[26], 0x00000000u);
    EXPECT_EQ(out[27], 0xF000BA00u);
    EXPECT_EQ(out[28], 0xF000F800u) << "a stream without end marker still closes its last run";
    EXPECT_EQ(out[29], 0u) << "pixels the stream never reaches stay transparent";
}

TEST(RunLengthTest, MalformedStreamsStayInsideThePicture) {
    const std::vector<std::vector<uint8_t>> cases = {
        {0x12},                // a literal without its second byte
        {134, 0xFF, 134, 0xFF},  // runs longer than the picture
        {128, 130, 150},       // a level code where a pixel belongs
        {140, 129},            // ends after a level code
        {134},                 // only the end marker
    };
    for (const auto& data : cases) {
        const std::vector<uint32_t> out = decode(data, 10);
        EXPECT_EQ(out.size(), 10u);
    }
    std::vector<uint32_t> guarded(12, 0xDEADBEEFu);
    const std::vector<uint8_t> longRun = {134, 0xFF};
    decodeRunLength(longRun.data(), 2, guarded.data() + 1, 10);
    EXPECT_EQ(guarded[0], 0xDEADBEEFu);
    EXPECT_EQ(guarded[11], 0xDEADBEEFu);
}

// Each channel to 5 bits, rounded, back at the top of its byte.
uint32_t reduced(uint32_t argb) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t q = std::min<uint32_t>(31, (((argb >> shift) & 0xFF) + 4) >> 3);
        out |= q << 3 << shift;
    }
    return out;
}

// Hard-edged pictures keep every opaque pixel exact; soft ones decode to what the encoder planned.
TEST(RunLengthTest, EncoderRoundTrip) {
    struct Case {
        const char* name;
        uint32_t (*pattern)(int x, int y);
        bool hardEdged;
    };
    const Case cases[] = {
        {"hard edges", [](int x, int y) { return (x * x + y * y) % 11 < 4 ? 0u : 0xFF000000u | (x * 40 << 16) | (y * 9); }, true},
        {"long gaps", [](int x, int y) { return x > 2 && x < 38 ? 0u : 0xFF2080C0u + static_cast<uint32_t>(y); }, true},
        {"soft alpha", [](int x, int y) { return static_cast<uint32_t>((x * 17 + y * 5) % 256) << 24 | 0xC08040u; }, false},
        {"many colours", [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 977 + y * 31337) * 40503u >> 8; }, true},
    };
    for (const Case& c : cases) {
        const int w = 40, h = 9;
        std::vector<uint32_t> source;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) source.push_back(c.pattern(x, y));
        }
        const picturelib::RunLengthPicture encoded = picturelib::encodeRunLength(source.data(), w, h);
        const std::vector<uint32_t> out = decode(encoded.bytes, w * h);
        for (int i = 0; i < w * h; ++i) {
            const uint32_t want = encoded.expected[i];
            if ((want >> 28) == 0) {
                ASSERT_EQ(out[i] >> 28, 0u) << c.name << " " << i;
                const uint32_t skip = (out[i] >> 24) & 15;
                for (uint32_t k = 1; k <= skip; ++k) ASSERT_EQ(out[i + k] >> 28, 0u) << c.name << " run of " << i;
            } else {
                ASSERT_EQ(out[i] & 0xF0FFFFFFu, want) << c.name << " " << i;
            }
            // An opaque pixel right after a single transparent one must be the sequence's approximated pixel.
            int gap = 0;
            while (gap < i && (source[i - 1 - gap] >> 24) == 0) ++gap;
            if (c.hardEdged && (source[i] >> 24) == 0xFF && gap != 1) {
                ASSERT_EQ(out[i] & 0xF0FFFFFFu, 0xF0000000u | reduced(source[i])) << c.name << " " << i;
            }
        }
    }
}

}  // namespace
}  // namespace korvane
