// Desktop bindings, held sources and timed holds.
#include "platform/DesktopInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/KeyTable.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {

// The game key of each bindable action.
struct ActionKey {
    Setting setting;
    int32_t key;
    // When true the setting's names are read as gamepad inputs (padInputByName), otherwise as
    // platform keys (platformKeyByName).
    bool pad;
};

// Several actions share a game key (keyFire, padFire and padSelect all give kKeySelect), so
// different inputs can be bound to the same key.
const ActionKey kActions[] = {
    {Setting::keyLeft, kKeyLeft, false},         {Setting::keyRight, kKeyRight, false},
    {Setting::keyForward, kKeyUp, false},        {Setting::keyBack, kKeyDown, false},
    {Setting::keyFire, kKeySelect, false},       {Setting::keyGunUp, digitKey(1), false},
    {Setting::keyGunDown, digitKey(7), false},   {Setting::keyMap, digitKey(3), false},
    {Setting::keyAim, kKeyAimHeld, false},       {Setting::keyMenu, kKeyBack, false},
    {Setting::padFire, kKeySelect, true},        {Setting::padAim, kKeyAimHeld, true},
    {Setting::padMap, digitKey(3), true},        {Setting::padMenu, kKeyBack, true},
    {Setting::padSelect, kKeySelect, true},      {Setting::padBack, kKeyBack, true},
};

// Kept in PadAxis order: padAxisByName returns the index, so the index is the axis.
constexpr const char* kAxisNames[kPadAxes] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

// Stick directions are sources beside the input codes.
constexpr int32_t kStickSource = 0x400;
// A wheel notch moves the gun for this long; held inputs shorter than a frame could fall between two.
constexpr int64_t kNotchMs = 96;
// A first timed hold lasts at least kMinHoldMs; later calls extend it, but never past now +
// kMaxHoldMs. Example: holdFor(k, 96, 1000) ends at 1096; holdFor(k, 96, 1050) then gives
// min(1192, 1450) = 1192.
constexpr int64_t kMinHoldMs = 64;
constexpr int64_t kMaxHoldMs = 400;
// Mouse motion times the sensitivity, per 64 ms of turning.
constexpr int32_t kMouseUnitsPerFrame = 320;

// Keys every desktop keeps whatever the bindings say, so the menus stay reachable.
int32_t fixedKey(int32_t code) {
    // Used only when keysOf finds no binding for the code, so a binding on Enter, F1 or a D-pad
    // button overrides these.
    switch (code) {
        case kPlatformEnter:
        case kPlatformF1: return kKeySelect;
        case kPlatformBackspace: return kKeyBack;
        case kPlatformF2: return kKeySoftRight;
        case kPlatformPadFirst + 11: return kKeyUp;  // the D-pad
        case kPlatformPadFirst + 12: return kKeyDown;
        case kPlatformPadFirst + 13: return kKeyLeft;
        case kPlatformPadFirst + 14: return kKeyRight;
        default: break;
    }
    // Digit keys pass through as their own code.
    return code >= '0' && code <= '9' ? code : 0;
}

}  // namespace

int32_t padAxisByName(const char* name) {
    for (int32_t i = 0; i < kPadAxes; ++i) {
        if (std::strcmp(kAxisNames[i], name) == 0) return i;
    }
    return -1;
}

void DesktopInput::rebindIfChanged() {
    const uint32_t generation = m_settings.generation();
    // The bindings are rebuilt only when the settings' generation differs from the last one seen.
    if (generation == m_generation) return;
    m_generation = generation;
    m_bindings.clear();
    for (const ActionKey& action : kActions) {
        for (const std::string& name : m_settings.inputs(action.setting)) {
            const int32_t code = action.pad ? padInputByName(name.c_str()) : platformKeyByName(name.c_str());
            // Names that resolve to 0 are skipped. Because map emplace keeps the first entry for a
            // code, an input named by two actions goes to the earlier one in kActions.
            if (code != 0) m_bindings.emplace(code, action.key);
        }
    }
}

// Returns one key or none.
std::vector<int32_t> DesktopInput::keysOf(int32_t code) {
    rebindIfChanged();
    const auto bound = m_bindings.find(code);
    if (bound != m_bindings.end()) return {bound->second};
    const int32_t key = fixedKey(code);
    if (key != 0) return {key};
    return {};
}

bool DesktopInput::inputDown(int32_t code) {
    if (m_application == nullptr) return false;
    const char* name = inputName(code);
    // m_lastInput is written under m_lastLock, because takeLastInput reads it under the same lock.
    // Only inputs with a name are recorded.
    if (name[0] != 0) {
        std::lock_guard<std::mutex> hold(m_lastLock);
        m_lastInput = std::string(code >= kPlatformPadFirst && code <= kPlatformPadLast ? "pad:" : "") + name;
    }
    const std::vector<int32_t> keys = keysOf(code);
    // With no keys, setSource only lets go of what this code held before, and the call reports
    // false.
    setSource(code, keys, true);
    return !keys.empty();
}

bool DesktopInput::inputUp(int32_t code) {
    if (m_application == nullptr) return false;
    // Checked before setSource, which erases the entry.
    const bool known = m_active.count(code) != 0;
    setSource(code, {}, false);
    return known;
}

void DesktopInput::setSource(int32_t source, const std::vector<int32_t>& keys, bool on) {
    const auto active = m_active.find(source);
    if (active != m_active.end()) {
        // A repeated down with the same keys, such as key auto-repeat or a stick staying past its
        // dead zone, is ignored, so the hold counts are not raised twice.
        if (on && active->second == keys) return;
        // The old keys are released before any new ones are pressed, so a source never holds two
        // sets at once.
        for (int32_t key : active->second) release(key);
        m_active.erase(active);
    }
    if (!on || keys.empty()) return;
    m_active.emplace(source, keys);
    for (int32_t key : keys) press(key);
}

void DesktopInput::press(int32_t key) {
    // Keys outside 1..63 are ignored, which keeps them within m_holders.
    if (key <= 0 || key >= 64) return;
    // m_holders counts the sources holding each key. keyDown is sent only on 0 to 1 and keyUp only
    // on 1 to 0. For example, if the left stick and the Left key both hold kKeyLeft, the count is
    // 2, and letting go of one keeps the key down.
    if (m_holders[key]++ == 0) m_application->keyDown(key);
}

void DesktopInput::release(int32_t key) {
    if (key <= 0 || key >= 64 || m_holders[key] == 0) return;
    if (--m_holders[key] == 0) m_application->keyUp(key);
}

// A hold that outlasts at least one frame, lengthened by later calls up to a limit.
void DesktopInput::holdFor(int32_t key, int64_t ms, int64_t now) {
    if (m_application == nullptr) return;
    // 0 means the key has no timed hold running.
    if (m_heldUntil[key] == 0) {
        press(key);
        m_heldUntil[key] = now + std::max(ms, kMinHoldMs);
    } else {
        m_heldUntil[key] = std::min(m_heldUntil[key] + ms, now + kMaxHoldMs);
    }
}

void DesktopInput::advance(int64_t now) {
    for (int32_t key = 0; key < 64; ++key) {
        // Clearing the time and releasing undoes the single press that holdFor made.
        if (m_heldUntil[key] != 0 && now >= m_heldUntil[key]) {
            m_heldUntil[key] = 0;
            release(key);
        }
    }
}

void DesktopInput::wheel(int32_t notches, int64_t now) {
    if (notches == 0) return;
    const int32_t code = notches > 0 ? kPlatformWheelUp : kPlatformWheelDown;
    const std::vector<int32_t> keys = keysOf(code);
    if (keys.empty()) return;
    const char* name = inputName(code);
    {
        std::lock_guard<std::mutex> hold(m_lastLock);
        m_lastInput = name;
    }
    // At most 4 notches count. Example: 3 notches hold for 288 ms, and 10 notches hold for 384 ms.
    holdFor(keys[0], kNotchMs * std::min(std::abs(notches), 4), now);
}

// Sideways motion turns the turret, up and down move the gun; only while aiming with mouse aim on.
void DesktopInput::mouseMotion(int32_t dx, int32_t dy, int64_t now) {
    if (m_application == nullptr || !m_settings.flag(Setting::mouseAim) || m_holders[kKeyAimHeld] == 0) {
        // Motion made while not aiming is dropped rather than saved for later.
        m_mouseX = m_mouseY = 0;
        return;
    }
    const int32_t sensitivity = m_settings.number(Setting::mouseSensitivity);
    // The clamp to ±4 units lets one call start at most four holds per axis. Example: sensitivity
    // 10 and dx 50 give 500, which holds Right for 64 ms and leaves 180.
    m_mouseX = std::clamp(m_mouseX + dx * sensitivity, -4 * kMouseUnitsPerFrame, 4 * kMouseUnitsPerFrame);
    m_mouseY = std::clamp(m_mouseY + dy * sensitivity, -4 * kMouseUnitsPerFrame, 4 * kMouseUnitsPerFrame);
    while (m_mouseX <= -kMouseUnitsPerFrame || m_mouseX >= kMouseUnitsPerFrame) {
        const bool right = m_mouseX > 0;
        holdFor(right ? kKeyRight : kKeyLeft, 64, now);
        m_mouseX += right ? -kMouseUnitsPerFrame : kMouseUnitsPerFrame;
    }
    while (m_mouseY <= -kMouseUnitsPerFrame || m_mouseY >= kMouseUnitsPerFrame) {
        const bool down = m_mouseY > 0;
        // Downward motion gives the same key as keyGunDown, and upward motion the same as
        // keyGunUp.
        holdFor(down ? digitKey(7) : digitKey(1), 64, now);
        m_mouseY += down ? -kMouseUnitsPerFrame : kMouseUnitsPerFrame;
    }
}

// Beyond the dead zone a stick holds its direction's key; the right stick aims while it turns.
void DesktopInput::stick(int32_t axis, int32_t value, int32_t negativeKey, int32_t positiveKey, bool aims) {
    // The dead zone is a percentage of full deflection. Example: 25 gives 8191.
    const int32_t dead = 32767 * m_settings.number(Setting::padDeadZone) / 100;
    // Each axis has two sources, one per direction, starting at kStickSource so they do not
    // collide with input codes.
    const int32_t negative = kStickSource + axis * 2;
    const int32_t positive = negative + 1;
    std::vector<int32_t> negativeKeys{negativeKey};
    std::vector<int32_t> positiveKeys{positiveKey};
    if (aims) {
        // The right stick's sideways directions also hold aim; the aim is released with the
        // direction.
        negativeKeys.push_back(kKeyAimHeld);
        positiveKeys.push_back(kKeyAimHeld);
    }
    setSource(negative, negativeKeys, value < -dead);
    setSource(positive, positiveKeys, value > dead);
}

void DesktopInput::padAxis(int32_t axis, int32_t value) {
    if (m_application == nullptr) return;
    switch (axis) {
        case kPadLeftX: stick(axis, value, kKeyLeft, kKeyRight, false); break;
        case kPadLeftY: stick(axis, value, kKeyUp, kKeyDown, false); break;
        case kPadRightX: stick(axis, value, kKeyLeft, kKeyRight, true); break;
        case kPadRightY: stick(axis, value, digitKey(1), digitKey(7), false); break;
        case kPadLeftTrigger:
        case kPadRightTrigger: {
            // A trigger is a button past its dead zone, so it can be bound like one.
            const int32_t code = axis == kPadLeftTrigger ? kPlatformPadLeftTrigger : kPlatformPadRightTrigger;
            const bool pulled = value > 32767 * m_settings.number(Setting::padDeadZone) / 100;
            // Acting only when the state changes means repeated axis events neither press twice
            // nor record the trigger again as the last input.
            if (pulled && m_active.count(code) == 0) inputDown(code);
            if (!pulled && m_active.count(code) != 0) inputUp(code);
            break;
        }
        default: break;
    }
}

void DesktopInput::padRemoved() {
    std::vector<int32_t> sources;
    // The sources are collected first because setSource erases entries from m_active. Every source
    // at or above kPlatformPadFirst is let go.
    for (const auto& [source, keys] : m_active) {
        if (source >= kPlatformPadFirst) sources.push_back(source);
    }
    for (int32_t source : sources) setSource(source, {}, false);
}

std::string DesktopInput::takeLastInput() {
    std::lock_guard<std::mutex> hold(m_lastLock);
    std::string name;
    // The swap leaves m_lastInput empty, so each name is taken only once.
    name.swap(m_lastInput);
    return name;
}

}  // namespace korvane
