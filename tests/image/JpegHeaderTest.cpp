// The builder's guarantee for JPEG records: every stream shares record 0's 623 header bytes but the size.
#include <gtest/gtest.h>

#include "image/PictureCodec.h"
#include "tests/image/LibraryFixture.h"
#include "tools/picturelib/JpegEncoder.h"

namespace korvane {
namespace {

TEST(JpegHeaderTest, StreamsOfDifferentSizesShareAllButTheSize) {
    const art::Picture a = test::makePicture("a", 64, 64, false, test::gradient);
    const art::Picture b = test::makePicture("b", 17, 5, false, [](int x, int) { return 0xFF000000u | x * 0x0F0F0Fu; });
    const std::vector<uint8_t> first = picturelib::encodeJpeg(a.argb.data(), 64, 64);
    std::vector<uint8_t> second = picturelib::encodeJpeg(b.argb.data(), 17, 5);
    ASSERT_TRUE(picturelib::sharesHeaders(first, second));
    EXPECT_EQ(second[kJpegSizeOffset + 1], 5);
    EXPECT_EQ(second[kJpegSizeOffset + 3], 17);
    second[30] ^= 1;  // a quantisation table entry
    EXPECT_FALSE(picturelib::sharesHeaders(first, second));
    EXPECT_FALSE(picturelib::sharesHeaders(first, std::vector<uint8_t>(first.begin(), first.begin() + 600)));
}

}  // namespace
}  // namespace korvane
