// The platform's key codes and their translation into the game's keys.
#pragma once
#include <cstdint>

namespace korvane {

// Platform key codes the translation knows.
enum PlatformKey : int32_t {
    kPlatformBackspace = 8,
    kPlatformTab = 9,
    kPlatformEnter = 13,
    kPlatformEscape = 27,
    kPlatformSpace = 32,
    kPlatformLeft = 37,
    kPlatformUp = 38,
    kPlatformRight = 39,
    kPlatformDown = 40,
    kPlatformF1 = 112,
    kPlatformF2 = 113,
    kPlatformF8 = 119,
    kPlatformF9 = 120,
    kPlatformSlash = 191,
    kPlatformLeftShift = 160,
    kPlatformRightShift = 161,
    kPlatformLeftCtrl = 162,
    kPlatformRightCtrl = 163,
    kPlatformLeftAlt = 164,
    kPlatformRightAlt = 165,
    // The mouse's buttons and wheel, as inputs a binding can name.
    kPlatformMouseLeft = 0x201,
    kPlatformMouseRight = 0x202,
    kPlatformMouseMiddle = 0x203,
    kPlatformWheelUp = 0x204,
    kPlatformWheelDown = 0x205,
    // A gamepad's buttons in the order of the controller's button numbers (a, b, x, y, back, guide, start,
    // the stick clicks, the shoulders, the D-pad), then its two triggers.
    kPlatformPadFirst = 0x300,
    kPlatformPadLeftTrigger = 0x30F,
    kPlatformPadRightTrigger = 0x310,
    kPlatformPadLast = 0x310,
    // The platform's action key, whose release is ignored.
    kPlatformAction = 0x86,
};

// The game key of a platform key, 0 when it is not one; the letter keys count only with a keyboard.
int32_t translateKey(int32_t platformKey, bool hasKeyboard);

// The platform key of a script key name (left, enter, f2, 0-9, a-z, slash, tab, lshift, mouse_right,
// wheel_up, ...); 0 for an unknown name.
int32_t platformKeyByName(const char* name);

// The code of a gamepad button or trigger name (a, b, x, y, start, dpup, lefttrigger, ...); 0 when unknown.
int32_t padInputByName(const char* name);

// The handhelds' gamepad: D-pad = arrows, A = Enter, B = Escape, Start = F2; 0 for other buttons.
int32_t handheldKeyOfPadButton(int32_t padCode);

// The name of a key, mouse or gamepad input code, as bindings and scripts write it; "" when it has none.
const char* inputName(int32_t code);

}  // namespace korvane
