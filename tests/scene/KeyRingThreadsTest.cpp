// The key hand-over between the window thread and the game thread, hammered from two threads (run
// under ThreadSanitizer by `make tsan`).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "scene/Viewport.h"

namespace korvane::test {
namespace {

bool ringFull(const Viewport& view) {
    return (view.m_keyWrite.load() + 1) % kKeyRingSize == view.m_keyRead.load();
}

int32_t codeOf(int32_t i) { return 1 + i % 100; }

TEST(KeyRingThreads, EveryCodeCrossesOnceAndInOrder) {
    constexpr int32_t kCodes = 20000;
    Ref<Viewport> view = make<Viewport>();
    std::thread window([&view] {
        for (int32_t i = 0; i < kCodes; ++i) {
            while (ringFull(*view)) std::this_thread::yield();
            view->m_tapX = codeOf(i);
            view->keyDown(codeOf(i));
            view->keyUp(codeOf(i));
        }
    });
    std::vector<int32_t> received;
    int32_t held = 0;
    while (static_cast<int32_t>(received.size()) < kCodes) {
        // Read the bits and the stylus field while the window thread writes them.
        held += view->isKeyDown(codeOf(static_cast<int32_t>(received.size()))) + (view->m_tapX > 100);
        if (view->hasKey() && view->peekKey() != 0) {
            received.push_back(view->nextKey());
        } else {
            std::this_thread::yield();
        }
    }
    window.join();
    for (int32_t i = 0; i < kCodes; ++i) ASSERT_EQ(received[i], codeOf(i)) << "at " << i;
    EXPECT_FALSE(view->hasKey());
    EXPECT_EQ(view->m_keyBits[0] | view->m_keyBits[1], 0u);
}

}  // namespace
}  // namespace korvane::test
