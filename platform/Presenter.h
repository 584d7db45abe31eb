// Frame presentation: the game thread's present request and wait, and the window thread's paint that
// puts the requested rectangle on the screen through the raw or the bitmap path.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/Device.h"
#include "platform/Screen.h"

namespace korvane {

// Waits for a paint in 1 ms sleeps, at most this many.
constexpr int32_t kPresentWaitLimit = 500;

class Presenter {
public:
    // `requestRepaint` asks the window thread to paint (the headless backend paints at once, on the
    // caller's thread); `sleep` sleeps the game thread.
    // Paints need a screen (setScreen) first.
    Presenter(DeviceState& state, std::function<void()> requestRepaint, std::function<void(int32_t)> sleep);

    // Game thread: asks for the rectangle (application pixels, right and bottom exclusive) of the frame to
    // be painted and waits until it is, or until the wait limit. A request that times out is withdrawn,
    // so a late paint never reads a frame the game has since changed; its rectangle joins the next one.
    void present(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, Rect area);

    // Window thread: paints the pending request, if any, and clears `paintPending`. Returns whether the
    // screen changed.
    bool paint();

    // Window thread: a size message; the next three paints go through the bitmap path.
    void sizeChanged() { m_gdiPaintCountdown = 3; }

    // Window thread: the screen paints go to (replaced when a size message changes the device screen).
    void setScreen(Screen& screen) { m_screen = &screen; }

    bool paintPending() const { return m_paintPending.load(std::memory_order_acquire); }
    int32_t gdiPaintCountdown() const { return m_gdiPaintCountdown; }

private:
    bool usesRawPath();

    DeviceState& m_state;
    Screen* m_screen = nullptr;
    std::function<void()> m_requestRepaint;
    std::function<void(int32_t)> m_sleep;
    std::atomic<bool> m_paintPending{false};
    int32_t m_gdiPaintCountdown = 0;
    // The request: guarded so that a paint and a withdrawal never overlap.
    std::mutex m_lock;
    const uint32_t* m_frame = nullptr;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    Rect m_area;
    bool m_hasArea = false;
};

}  // namespace korvane
