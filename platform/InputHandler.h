// The window procedure's input messages: platform keys, characters and the stylus become game keys and
// stylus fields of the application's viewport (window thread).
#pragma once
#include <cstdint>

#include "platform/DesktopInput.h"
#include "platform/Device.h"
#include "scene/Viewport.h"

namespace korvane {

// Button state of a stylus move: only a move with exactly the left button counts.
constexpr int32_t kLeftButton = 1;

class InputHandler {
public:
    explicit InputHandler(DeviceState& state) : m_state(state) {}

    // Null until the application exists; the messages do nothing before then.
    void setApplication(Viewport* application);
    // The desktop profile's bindings take the keys, the mouse's other buttons and the gamepad.
    void setDesktop(DesktopInput* desktop) { m_desktop = desktop; }
    DesktopInput* desktop() { return m_desktop; }

    // Whether the message was handled (the key is a game key).
    bool keyDownMessage(int32_t platformKey);
    bool keyUpMessage(int32_t platformKey);
    void characterMessage(int32_t code);
    // Positions in device pixels of the window's client area.
    void stylusDown(int32_t x, int32_t y);
    void stylusUp(int32_t x, int32_t y);
    void stylusMove(int32_t x, int32_t y, int32_t buttons);
    // A gamepad button (platform code) went down or up; on the handhelds its D-pad, A, B and Start stand
    // for the arrows, Enter, Escape and F2.
    void padButton(int32_t code, bool down);

private:
    int32_t toGame(int32_t devicePixels) const { return m_state.hiRes ? devicePixels / 2 : devicePixels; }
    void setTap(int32_t x, int32_t y);
    // Escape, F1 and F2 held down since their down message; a release without one presses them too.
    bool* heldFlag(int32_t platformKey);

    DeviceState& m_state;
    bool m_escapeHeld = false;
    bool m_f1Held = false;
    bool m_f2Held = false;
    Viewport* m_application = nullptr;
    DesktopInput* m_desktop = nullptr;
};

}  // namespace korvane
