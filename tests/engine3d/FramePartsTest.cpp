// A moving battle picture (landscape, tanks, a heads-up display over them) drawn by 1, 2, 4 and 8 threads
// and with the landscape's image laid out in each way: every frame's pixels are the same.
#include <gtest/gtest.h>

#include <vector>

#include "bench/MovingScene.h"
#include "platform/WorkerPool.h"

namespace korvane::test {
namespace {

std::vector<uint64_t> frameHashes(int32_t threads, Vterrain::ImageLayout layout, int32_t scale, bool& ready) {
    WorkerPool pool(threads);
    bench::SceneHost host;
    host.m_workers = &pool;
    host.m_renderScale = scale;
    bench::MovingScene scene(host, 416, 312);
    ready = scene.ready();
    std::vector<uint64_t> hashes;
    if (!ready) return hashes;
    scene.terrain()->setImageLayout(layout);
    for (int32_t n = 0; n < 6; ++n) {
        scene.frame(n);
        hashes.push_back(scene.hash());
    }
    return hashes;
}

TEST(FrameParts, SamePixelsOnAnyNumberOfThreads) {
    using Layout = Vterrain::ImageLayout;
    for (const int32_t scale : {1, 2}) {
        bool ready = false;
        const std::vector<uint64_t> alone = frameHashes(1, Layout::kRows, scale, ready);
        if (!ready) GTEST_SKIP() << "no generated data in " << KORVANE_DATA_DIR;
        for (const Layout layout : {Layout::kRows, Layout::kPaddedRows, Layout::kColumns}) {
            for (const int32_t threads : {1, 2, 4, 8}) {
                EXPECT_EQ(frameHashes(threads, layout, scale, ready), alone)
                    << threads << " threads, layout " << static_cast<int>(layout) << ", scale " << scale;
            }
        }
    }
}

}  // namespace
}  // namespace korvane::test
