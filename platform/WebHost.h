// The browser backend. One thread runs the game and the page: the game's blocking loops yield to the
// browser in `sleep` (ASYNCIFY with emscripten_sleep), input arrives through emscripten's html5 callbacks
// between two sleeps, and paints complete at once and are drawn into the page's canvas. A game thread in a
// worker would need shared memory, which browsers give only to pages served with cross-origin isolation
// headers (not by any plain static server), and a canvas and audio reached across threads; with one
// thread nothing is shared and the game code runs exactly as on Linux.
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
    // Script events and shots whose time has come are delivered, then the browser runs for `ms`.
    void sleep(int32_t ms) override;
    void present(Vdisplay* display, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                 int32_t top, int32_t right, int32_t bottom) override;
    int64_t elapsed() const override;
    bool windowActive() override { return m_procedure.state().isActive.load(std::memory_order_acquire); }

    WindowProcedure& procedure() { return m_procedure; }
    // The desktop and the page's phone layout offer full screen in the game's menu, where the browser can.
    bool canToggleFullscreen() override;
    // Asked on the player's press (the browser allows full screen only then); the page switches.
    void toggleFullscreen() override;
    // The page is in sight and its window has the focus, or not: the activate message, on a change only.
    void pageActive(bool active);

protected:
    DesktopInput* desktopInput() override { return m_procedure.input().desktop(); }

private:
    void paint();

    WindowProcedure m_procedure;
    double m_start;
    // Screen pixels presented since the canvas was last drawn.
    Rect m_changed;
};

// The page's live game, or null (before and between runs, and in a scripted run).
BrowserHost* liveBrowserHost();

// A scripted run on the virtual clock, frame for frame the headless run on Linux; the page is shown and
// the browser gets its turn every few virtual frames. Live input is not listened to.
class ScriptedBrowserHost : public HeadlessHost {
public:
    explicit ScriptedBrowserHost(const LaunchSettings& settings) : HeadlessHost(settings) {}

    void sleep(int32_t ms) override;

private:
    int64_t m_shownAt = 0;
};

}  // namespace korvane
