// The compression-free PNG writer: libpng reads back exactly the pixels written, across the 64 KiB
// boundary of stored blocks, and an unwritable path is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/StoredPng.h"
#include "tests/support/FakeHost.h"
#include "tools/common/Png.h"

namespace korvane {
namespace {

TEST(StoredPng, LibpngReadsBackThePixels) {
    const std::string dir = test::makeTempDirectory();
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {3, 2}, {240, 320}};
    for (const auto& [width, height] : sizes) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        const std::string path = dir + "shot.png";
        ASSERT_TRUE(writeStoredPng(path, width, height, pixels.data()));
        int readWidth = 0;
        int readHeight = 0;
        std::vector<uint32_t> read;
        ASSERT_TRUE(tools::readPng(path, readWidth, readHeight, read)) << width << "x" << height;
        ASSERT_EQ(readWidth, width);
        ASSERT_EQ(readHeight, height);
        for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(read[i] & 0xFFFFFF, pixels[i]) << "pixel " << i;
    }
    std::filesystem::remove_all(dir);
}

TEST(StoredPng, RefusesAPathItCannotWrite) {
    const uint32_t pixel = 0;
    EXPECT_FALSE(writeStoredPng("/nonexistent-folder/shot.png", 1, 1, &pixel));
}

}  // namespace
}  // namespace korvane
