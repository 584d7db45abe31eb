// The window procedure of both backends: the device state, the screen, presentation, input and the
// size, focus and close messages, plus the timed delivery of a script's events.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Device.h"
#include "platform/InputHandler.h"
#include "platform/Options.h"
#include "platform/Presenter.h"
#include "platform/RunRecorder.h"
#include "platform/Screen.h"
#include "platform/Script.h"
#include "runtime/Host.h"
#include "scene/Viewport.h"

namespace korvane {

class WindowProcedure {
public:
    // Creates the window of the profile (as changed by the options): device state, screen and the first
    // size message. `requestRepaint` and `sleep` are the backend's (see Presenter).
    // The desktop profile's bindings read `settings`.
    WindowProcedure(const Options& options, const DeviceProfile& profile, std::function<void()> requestRepaint,
                    std::function<void(int32_t)> sleep, const Settings& settings = host().settings());

    void setApplication(Viewport* application);
    void setScript(std::vector<ScriptEvent> events) { m_script = std::move(events); }

    // The application's size: the client size, halved when hiRes.
    int32_t gameWidth() const { return m_state.hiRes ? m_state.screenWidth / 2 : m_state.screenWidth; }
    int32_t gameHeight() const { return m_state.hiRes ? m_state.screenHeight / 2 : m_state.screenHeight; }

    // Window messages (window thread). On the desktop the size is the client area's, which the screen
    // fills within its shapes (desktopScreenSize).
    void sizeMessage(int32_t width, int32_t height);
    void activateMessage(bool active);
    // The window is closed: the game is told to stop, as when --run-ms runs out.
    void closeMessage();
    bool closed() const { return m_closed.load(std::memory_order_acquire); }

    // Delivers the script's events due at `elapsedMs` and stops the game when the run's time is up.
    void deliverDue(int64_t elapsedMs);

    // Paints a pending present request; logs it as a frame of `elapsedMs` when it changed the screen.
    bool paint(int64_t elapsedMs);

    DeviceState& state() { return m_state; }
    Screen& screen() { return *m_screen; }
    Presenter& presenter() { return m_presenter; }
    InputHandler& input() { return m_input; }
    RunRecorder& recorder() { return m_recorder; }

private:
    void deliver(const ScriptEvent& event, int64_t now);
    void stopGame();

    std::unique_ptr<DesktopInput> m_desktop;
    DeviceState m_state;
    int32_t m_rotate;
    std::unique_ptr<Screen> m_screen;
    Presenter m_presenter;
    InputHandler m_input;
    RunRecorder m_recorder;
    Viewport* m_application = nullptr;
    std::vector<ScriptEvent> m_script;
    size_t m_nextEvent = 0;
    int64_t m_runMs = -1;
    bool m_penDown = false;
    std::atomic<bool> m_closed{false};
};

}  // namespace korvane
