// present's hand-shake with the paint: the wait, its time-out, and which path each paint takes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Presenter.h"

namespace korvane {
namespace {

// The repaint callback counts requests and, when paintAtOnce is set, paints at once inside
// present. The sleep callback only adds up the milliseconds asked for, so the tests never really
// wait.
struct PresentTest : ::testing::Test {
    PresentTest() {
        state.useRawFrameBuffer = true;
        presenter.setScreen(screen);
    }
    void present(Rect area) { presenter.present(frame.data(), 4, 4, area); }
    // Whether the last paint went through the raw path: only that path rounds to 5-6-5.
    bool paintedRaw() const { return screen.image()[0] == fromRgb565(toRgb565(kColour)); }

    static constexpr uint32_t kColour = 0x00123456;
    DeviceState state;
    Screen screen{4, 4, 0, true};
    // Every pixel of the 4x4 frame starts as kColour.
    std::vector<uint32_t> frame = std::vector<uint32_t>(16, kColour);
    int32_t sleeps = 0;
    int32_t repaintRequests = 0;
    bool paintAtOnce = true;
    // Declared last, so the fields its callbacks use are already built. The repaint callback calls
    // back into the presenter from inside present.
    Presenter presenter{state,
                        [this] {
                            ++repaintRequests;
                            if (paintAtOnce) presenter.paint();
                        },
                        [this](int32_t ms) { sleeps += ms; }};
};

TEST_F(PresentTest, APaintThatComesAtOnceEndsTheWaitWithoutSleeping) {
    present({0, 0, 4, 4});
    // One request per present. Since the paint came inside it, the wait never sleeps.
    EXPECT_EQ(repaintRequests, 1);
    EXPECT_EQ(sleeps, 0);
    EXPECT_FALSE(presenter.paintPending());
}

TEST_F(PresentTest, WithoutAPaintTheWaitEndsAfterFiveHundredMilliseconds) {
    paintAtOnce = false;
    present({0, 0, 4, 4});
    EXPECT_EQ(sleeps, kPresentWaitLimit);
    // The pending flag still stands after the time-out, until the late paint below clears it.
    EXPECT_TRUE(presenter.paintPending());
    // The request was withdrawn: a late paint does not read the frame.
    EXPECT_FALSE(presenter.paint());
    EXPECT_FALSE(presenter.paintPending());
}

// Areas appear to be left, top, right, bottom: this one has no pixels, yet present still asks for
// a paint and waits.
TEST_F(PresentTest, AnEmptyRectangleStillWaitsForThePaint) {
    paintAtOnce = false;
    present({2, 2, 2, 2});
    EXPECT_EQ(sleeps, kPresentWaitLimit);
}

// Pixel 0 lies only in the first area, which times out. Reading 0 there after the second present
// shows that the second paint covered both areas.
TEST_F(PresentTest, TimedOutAreaJoinsTheNextRequest) {
    frame.assign(16, 0);
    paintAtOnce = false;
    present({0, 0, 1, 1});
    paintAtOnce = true;
    present({3, 3, 4, 4});
    EXPECT_EQ(screen.image()[0], 0u);
    EXPECT_EQ(screen.image()[15], 0u);
    present({3, 3, 4, 4});
    frame.assign(16, 0x00FFFFFF);
    // Only pixel 15 lies in the area of this present, which paints the new white frame.
    present({3, 3, 4, 4});
    // The earlier area was painted once and is not repainted with the later request.
    EXPECT_EQ(screen.image()[0], 0u);
    EXPECT_EQ(screen.image()[15], 0xFFFFFFu);
}

// The screen is renewed before each present so that paintedRaw sees only that present's paint. The
// first three paints after the size message use the bitmap path, and the countdown ends at zero.
TEST_F(PresentTest, ThreePaintsAfterASizeMessageGoThroughTheBitmapPath) {
    presenter.sizeChanged();
    std::vector<bool> raw;
    for (int32_t i = 0; i < 5; ++i) {
        screen = Screen(4, 4, 0, true);
        present({0, 0, 4, 4});
        raw.push_back(paintedRaw());
    }
    EXPECT_EQ(raw, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(presenter.gdiPaintCountdown(), 0);
}

// The raw path is used only when the window is active and a raw frame buffer is in use. Lacking
// either one gives the bitmap path.
TEST_F(PresentTest, InactiveWindowsAndMissingRawBuffersUseTheBitmapPath) {
    state.isActive = false;
    present({0, 0, 4, 4});
    EXPECT_FALSE(paintedRaw());
    state.isActive = true;
    state.useRawFrameBuffer = false;
    present({0, 0, 4, 4});
    EXPECT_FALSE(paintedRaw());
    state.useRawFrameBuffer = true;
    present({0, 0, 4, 4});
    EXPECT_TRUE(paintedRaw());
}

// The frame is 2x2 and the screen 4x4. The area {1,1,2,2} holds frame pixel (1,1), whose value is
// 4. Doubled, it covers screen pixels (2,2) to (3,3), while (1,1) lies outside and keeps its
// value.
TEST(Present, HiResDoublesTheRectangleAndTheFrame) {
    DeviceState state;
    state.hiRes = true;
    Screen screen(4, 4, 0, false);
    Presenter* self = nullptr;
    Presenter presenter(
        state, [&] { self->paint(); }, [](int32_t) {});
    self = &presenter;
    presenter.setScreen(screen);
    const std::vector<uint32_t> frame = {0x000001, 0x000002, 0x000003, 0x000004};
    presenter.present(frame.data(), 2, 2, {1, 1, 2, 2});
    EXPECT_EQ(screen.image()[2 * 4 + 2], 4u);
    EXPECT_EQ(screen.image()[3 * 4 + 3], 4u);
    EXPECT_EQ(screen.image()[1 * 4 + 1], 0xFFFFFFu);
}

// The repaint callback only raises a flag, and the paint comes from a second thread. Each sleep
// really lasts 1 ms, so present keeps polling until that paint arrives.
TEST(Present, AnotherThreadsPaintEndsTheWait) {
    DeviceState state;
    Screen screen(4, 4, 0, false);
    std::atomic<bool> requested{false};
    Presenter presenter(
        state, [&] { requested = true; }, [](int32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    presenter.setScreen(screen);
    std::thread window([&] {
        while (!requested) std::this_thread::yield();
        presenter.paint();
    });
    const std::vector<uint32_t> frame(16, 0x00ABCDEF);
    presenter.present(frame.data(), 4, 4, {0, 0, 4, 4});
    window.join();
    EXPECT_EQ(screen.image()[15], 0xABCDEFu);
    EXPECT_FALSE(presenter.paintPending());
}

// A paint that finds nothing to paint must not end the wait of a request made meanwhile: when present
// returns, its frame is either painted or withdrawn, never painted later.
TEST(Present, NoRequestIsPaintedAfterItsPresentReturned) {
    // Present i writes the value i+1, so a pixel's value tells which present it came from.
    constexpr int32_t kPresents = 20000;
    DeviceState state;
    Screen screen(1, 1, 0, false);
    std::vector<uint32_t> frames(kPresents);
    for (int32_t i = 0; i < kPresents; ++i) frames[i] = static_cast<uint32_t>(i + 1);
    std::atomic<int32_t> returned{0};
    std::atomic<bool> done{false};
    Presenter presenter(
        state, [] {}, [](int32_t) { std::this_thread::yield(); });
    presenter.setScreen(screen);
    int32_t stalePaints = 0;
    // Reads how many presents had returned before calling paint. A paint of value v with v <= that
    // count drew a frame whose present had already returned. For example, value 5 is stale once
    // returned reads 5.
    std::thread window([&] {
        while (!done) {
            const int32_t returnedBefore = returned.load();
            if (presenter.paint() && static_cast<int32_t>(screen.image()[0]) <= returnedBefore) ++stalePaints;
        }
    });
    for (int32_t i = 0; i < kPresents; ++i) {
        presenter.present(&frames[i], 1, 1, {0, 0, 1, 1});
        returned = i + 1;
    }
    done = true;
    window.join();
    EXPECT_EQ(stalePaints, 0);
}

}  // namespace
}  // namespace korvane
