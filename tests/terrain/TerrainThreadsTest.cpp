// The landscape drawn by several threads side by side: whatever the number of threads, the layout of the
// own image in memory and the render scale, every pixel drawn is the one the game thread alone draws.
// Run under ThreadSanitizer too (make tsan).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WorkerPool.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "tests/terrain/TerrainViews.h"

namespace korvane::test {
namespace {

int32_t hills(int32_t i, int32_t j) {
    if ((i / 16 + j / 16) % 3 == 0) return 40;
    return ((i * 7 + j * 3) % 61) + ((i * j) % 23) * 2;
}

class TerrainThreads : public ::testing::Test {
protected:
    void SetUp() override { resetRuntime(); }

    // Three frames of a moving camera drawn through the view's draw into a frame of its size (the
    // second a strip, as a wipe draws), each frame's pixels kept.
    std::vector<std::vector<uint32_t>> frames(int32_t threads, Vterrain::ImageLayout layout, int32_t scale) {
        WorkerPool pool(threads);
        m_host.m_workers = &pool;
        m_host.m_renderScale = scale;
        constexpr int32_t kWidth = 331, kHeight = 203;
        Ref<Vterrain> view = terrainView(kWidth, kHeight, hills);
        view->setImageLayout(layout);
        std::vector<uint32_t> frame(kWidth * kHeight);
        std::vector<std::vector<uint32_t>> shown;
        view->setPosition3(100 * kTerrainUnit, 0, 100 * kTerrainUnit);
        view->setHeightAboveGround(382270);
        view->setSky(0x005995, 0x3399FF);
        for (int32_t n = 0; n < 3; ++n) {
            view->setHeading(3000 * n);
            view->moveForward(kTerrainUnit / 2);
            view->m_render = 1;
            const int32_t left = n == 1 ? 40 : 0, right = n == 1 ? 60 : kWidth;
            view->draw(frame.data(), kWidth, kHeight, left, 0, right, kHeight);
            shown.push_back(frame);
        }
        view->dispose();
        m_host.m_workers = nullptr;
        return shown;
    }

    FakeHost m_host;
};

TEST_F(TerrainThreads, DrawWhatOneThreadDraws) {
    using Layout = Vterrain::ImageLayout;
    for (const int32_t scale : {1, 2, 3}) {
        const auto alone = frames(1, Layout::kRows, scale);
        for (const Layout layout : {Layout::kRows, Layout::kPaddedRows, Layout::kColumns}) {
            if (scale > 1 && layout != Layout::kPaddedRows) continue;  // the scales in the game's layout
            for (const int32_t threads : {2, 4, 8}) {
                const auto drawn = frames(threads, layout, scale);
                for (size_t n = 0; n < alone.size(); ++n) {
                    ASSERT_TRUE(drawn[n] == alone[n]) << threads << " threads, layout " << static_cast<int>(layout)
                                                      << ", scale " << scale << ", frame " << n;
                }
            }
        }
    }
}

// At a scale of 2 each pixel the landscape casts fills a square of two by two.
TEST_F(TerrainThreads, ScaleUpCrisply) {
    const auto frame = frames(2, Vterrain::ImageLayout::kPaddedRows, 2).back();
    constexpr int32_t kWidth = 331, kHeight = 203;
    for (int32_t y = 0; y + 1 < kHeight; y += 2) {
        for (int32_t x = 0; x + 1 < kWidth; x += 2) {
            const uint32_t p = frame[y * kWidth + x];
            ASSERT_EQ(frame[y * kWidth + x + 1], p) << x << "," << y;
            ASSERT_EQ(frame[(y + 1) * kWidth + x], p) << x << "," << y;
        }
    }
    EXPECT_NE(frame, frames(1, Vterrain::ImageLayout::kPaddedRows, 1).back());
}

}  // namespace
}  // namespace korvane::test
