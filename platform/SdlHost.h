// The SDL backend: the main thread is the window thread (the SDL event loop and the paints), a second
// thread runs the game; the clock and sleeping are real.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/GameSession.h"
#include "platform/PlatformHost.h"
#include "platform/SdlWindow.h"
#include "platform/WindowProcedure.h"

union SDL_Event;
struct _SDL_GameController;

namespace korvane {

class SdlHost : public PlatformHost {
public:
    explicit SdlHost(const LaunchSettings& settings);

    int32_t tickCount() override;
    void sleep(int32_t ms) override;
    void present(Vdisplay* display, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                 int32_t top, int32_t right, int32_t bottom) override;

    bool windowActive() override { return m_procedure.state().isActive.load(std::memory_order_acquire); }
    // The desktop's menu switches full screen as F11 does; the handhelds' menus stay as they are.
    bool canToggleFullscreen() override { return desktop(); }
    // Game thread: asks the window thread to switch.
    void toggleFullscreen() override;

    WindowProcedure& procedure() { return m_procedure; }
    // Window thread: runs the event loop until the game thread has ended.
    void runEventLoop(SdlWindow& window);
    // Game thread: the application's run has returned.
    void gameEnded();
    int64_t elapsed() const override;
    void closeController();
    // The display is gone (window thread, which can no longer run its loop): the game is told to stop and
    // given the window-close grace to save; the run's logs are then finished.
    void saveBeforeDisplayLoss();

protected:
    DesktopInput* desktopInput() override { return m_procedure.input().desktop(); }

private:
    void handle(const SDL_Event& event, SdlWindow& window);
    void handleKeyDown(const SDL_Event& event, SdlWindow& window);
    void handleWindowEvent(const SDL_Event& event, SdlWindow& window);
    void handleMouse(const SDL_Event& event);
    void handleController(const SDL_Event& event);
    void paint(SdlWindow& window);
    void saveScreenshot();

    WindowProcedure m_procedure;
    uint64_t m_start;
    // Three user events: paint, the game ended, switch full screen.
    uint32_t m_paintEvent;
    std::atomic<bool> m_gameEnded{false};
    _SDL_GameController* m_controller = nullptr;
};

}  // namespace korvane
