// The key hand-over between the window thread and the game thread, hammered from two threads (run
// under ThreadSanitizer by `make tsan`).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    // A broken ring fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::atomic<bool> giveUp{false};
    std::thread window([&view, &giveUp] {
        for (int32_t i = 0; i < kCodes && !giveUp; ++i) {
            while (ringFull(*view) && !giveUp) std::this_thread::yield();
            view->m_tapX = codeOf(i);
            view->keyDown(codeOf(i));
            view->keyUp(codeOf(i));
        }
    });
    std::vector<int32_t> received;
    while (static_cast<int32_t>(received.size()) < kCodes && std::chrono::steady_clock::now() < deadline) {
        // Read the bits and the stylus field while the window thread writes them.
        static_cast<void>(view->isKeyDown(codeOf(static_cast<int32_t>(received.size()))));
        static_cast<void>(view->m_tapX.load());
        if (view->hasKey() && view->peekKey() != 0) {
            received.push_back(view->nextKey());
        } else {
            std::this_thread::yield();
        }
    }
    giveUp = true;
    window.join();
    ASSERT_EQ(static_cast<int32_t>(received.size()), kCodes);
    for (int32_t i = 0; i < kCodes; ++i) ASSERT_EQ(received[i], codeOf(i)) << "at " << i;
    EXPECT_FALSE(view->hasKey());
    EXPECT_EQ(view->m_keyBits[0] | view->m_keyBits[1], 0u);
}

}  // namespace
}  // namespace korvane::test
