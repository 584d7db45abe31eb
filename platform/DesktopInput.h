// The desktop profile's controls (window thread): keys, mouse buttons, the wheel and a gamepad's buttons
// become game keys through the bindings of the settings; sticks, triggers and mouse motion are held as keys
// for as long as they ask, so the game sees them as a player's held keys.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/Settings.h"
#include "scene/Viewport.h"

namespace korvane {

// A gamepad's axes, in the controller's order.
enum PadAxis : int32_t { kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadLeftTrigger, kPadRightTrigger, kPadAxes };

// The axis of a script's or a binding's axis name (leftx, lefty, rightx, righty, lefttrigger, righttrigger);
// -1 when unknown.
int32_t padAxisByName(const char* name);

class DesktopInput {
public:
    explicit DesktopInput(const Settings& settings) : m_settings(settings) {}

    void setApplication(Viewport* application) { m_application = application; }

    // A key, mouse button or gamepad button (platform codes) went down or up; whether it means anything.
    bool inputDown(int32_t code);
    bool inputUp(int32_t code);
    // Wheel notches, up positive: each one moves the gun a step.
    void wheel(int32_t notches, int64_t now);
    // Relative mouse motion: with mouse aim on and aim held, it turns the turret and moves the gun.
    void mouseMotion(int32_t dx, int32_t dy, int64_t now);
    // An axis of the gamepad, -32768..32767 (triggers 0..32767).
    void padAxis(int32_t axis, int32_t value);
    // The gamepad went away: whatever it held is let go.
    void padRemoved();
    // Ends the holds whose time is up.
    void advance(int64_t now);

    // The name of the last input pressed ("pad:" before a gamepad's), then "" until the next one: the
    // Settings menu binds it.
    std::string takeLastInput();

private:
    // A source is an input code or a stick direction; it holds its game keys while it is on.
    void setSource(int32_t source, const std::vector<int32_t>& keys, bool on);
    void press(int32_t key);
    void release(int32_t key);
    void holdFor(int32_t key, int64_t ms, int64_t now);
    std::vector<int32_t> keysOf(int32_t code);
    void rebindIfChanged();
    void stick(int32_t axis, int32_t value, int32_t negativeKey, int32_t positiveKey, bool aims);

    const Settings& m_settings;
    Viewport* m_application = nullptr;
    uint32_t m_generation = ~0u;
    // Bound code -> game key.
    std::map<int32_t, int32_t> m_bindings;
    // Sources on -> the game keys they hold.
    std::map<int32_t, std::vector<int32_t>> m_active;
    int32_t m_holders[64] = {};
    int64_t m_heldUntil[64] = {};
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
    std::mutex m_lastLock;
    std::string m_lastInput;
};

}  // namespace korvane
