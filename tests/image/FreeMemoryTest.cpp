// Giving decoded pictures back: the second-chance clock, picture 0 kept, ageing, preload and the handler.
#include <gtest/gtest.h>

#include "tests/image/LibraryFixture.h"

namespace korvane {
namespace {

using test::gradient;
using test::makePicture;

// Picture 0 is an 8 x 8 JPEG record and pictures 1 to 4 are 4 x 4 run-length records. SetUp
// decodes all five, so every picture starts out marked as used.
class FreeMemoryTest : public test::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        std::vector<art::Picture> pictures = {makePicture("p0", 8, 8, false, gradient)};
        for (int i = 1; i < 5; ++i) pictures.push_back(makePicture("p" + std::to_string(i), 4, 4, true, gradient));
        m_library = open(pictures);
        for (int i = 0; i < 5; ++i) m_library->getPicture(i);
    }
    // Indices of the pictures that currently have a cache entry.
    std::vector<int> decoded() const {
        std::vector<int> out;
        for (int i = 0; i < m_library->count(); ++i) {
            if (m_library->m_cache[i]) out.push_back(i);
        }
        return out;
    }
    Ref<Vilib> m_library;
};

TEST_F(FreeMemoryTest, EvictsInClockOrderAndNeverPictureZero) {
    EXPECT_EQ(m_library->freeMemory(1), 1) << "all were used: the first pass only clears the marks";
    EXPECT_EQ(decoded(), (std::vector<int>{0, 2, 3, 4}));
    // A 4 x 4 picture is 16 four-byte pixels, 64 bytes, so picture 2 alone meets a request of 64.
    // The call returns 1 whenever it freed something.
    EXPECT_EQ(m_library->freeMemory(64), 1);
    EXPECT_EQ(decoded(), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(m_library->freeMemory(65), 1) << "one picture is 64 bytes: two go for 65";
    EXPECT_EQ(decoded(), (std::vector<int>{0}));
    EXPECT_EQ(m_library->freeMemory(1), 0) << "nothing left to give";
    EXPECT_EQ(decoded(), (std::vector<int>{0}));
    EXPECT_EQ(m_library->m_freed, 1);
}

TEST_F(FreeMemoryTest, PictureUsedSinceTheLastScanSurvivesOneScan) {
    m_library->freeMemory(1);  // clears every mark, evicts 1
    m_library->getPicture(2);
    // The hand passes picture 2 and clears its new mark, then evicts 3. The next call finds 4
    // unmarked.
    m_library->freeMemory(1);
    EXPECT_EQ(decoded(), (std::vector<int>{0, 2, 4}));
    m_library->freeMemory(1);
    EXPECT_EQ(decoded(), (std::vector<int>{0, 2}));
}

TEST_F(FreeMemoryTest, AgedPictureGoesFirst) {
    // Ageing clears picture 3's mark, so the first scan evicts it rather than picture 1, which
    // comes first in clock order.
    m_library->agePicture(3);
    m_library->freeMemory(1);
    EXPECT_EQ(decoded(), (std::vector<int>{0, 1, 2, 4}));
}

TEST_F(FreeMemoryTest, EvictedPictureIsDecodedAgainOnItsNextUse) {
    Ref<Vpicture> held = m_library->getPicture(1);
    m_library->dropPicture(1);
    EXPECT_TRUE(held->m_pixels.empty()) << "the pixels are given back even while a node holds the picture";
    Ref<Vpicture> again = m_library->getPicture(1);
    EXPECT_NE(again, held);
    EXPECT_EQ(again->m_pixels.length(), 16);
    m_library->forget(2);
    EXPECT_EQ(m_library->m_cache[2], nullptr);
    // Bounds outside the library are accepted, and the range then drops every picture, picture 0
    // included.
    m_library->dropRange(-5, 100);
    EXPECT_EQ(decoded(), (std::vector<int>{}));
}

TEST_F(FreeMemoryTest, PreloadStopsForGoodOnceMemoryRanShort) {
    m_library->dropRange(1, 4);
    m_library->preload(1, 2);
    EXPECT_EQ(decoded(), (std::vector<int>{0, 1, 2}));
    // After freeMemory has run, preload decodes nothing more, even though slots 3 and 4 are empty.
    m_library->freeMemory(1);
    m_library->preload(3, 4);
    EXPECT_EQ(m_library->m_cache[3], nullptr);
}

TEST_F(FreeMemoryTest, IsTheLowMemoryHandlerWhileItLives) {
    EXPECT_EQ(lowMemoryHandler(), static_cast<LowMemoryHandler*>(m_library.get()));
    // The fixture holds the only reference shown, so releasing it destroys the library, and that
    // also unregisters the handler.
    m_library = nullptr;
    EXPECT_EQ(lowMemoryHandler(), nullptr);
}

}  // namespace
}  // namespace korvane
