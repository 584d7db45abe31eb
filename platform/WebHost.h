// The browser backend. One thread runs the game and the page: the browser's animation frames run the
// game's frame loop for the ticks that are due (nothing in the game waits, so no ASYNCIFY is needed),
// input arrives through emscripten's html5 callbacks between two animation frames, and paints complete at
// once and are drawn into the page's canvas. A game thread in a worker would need shared memory, which
// browsers give only to pages served with cross-origin isolation headers (not by any plain static
// server), and a canvas and audio reached across threads; with one thread nothing is shared and the game
// code runs exactly as on Linux.
#pragma once
#include <cstdint>

#include "platform/HeadlessHost.h"
#include "platform/PlatformHost.h"
#include "platform/WindowProcedure.h"

namespace korvane {

// A player's game: the real clock, keyboard, mouse and touch.
class BrowserHost : public PlatformHost {
public:
    explicit BrowserHost(const LaunchSettings& settings);
    ~BrowserHost() override;

    int32_t tickCount() override;
    // Script events and shots whose time has come are delivered. The frame loop runs only ticks that are
    // due, so it never asks to wait: the browser has the time between animation frames.
    void sleep(int32_t ms) override;
    void present(Vdisplay* display, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                 int32_t top, int32_t right, int32_t bottom) override;
    int64_t elapsed() const override;
    bool windowActive() override { return m_procedure.state().isActive.load(std::memory_order_acquire); }

    WindowProcedure& procedure() { return m_procedure; }

private:
    void paint();

    WindowProcedure m_procedure;
    double m_start;
};

}  // namespace korvane
