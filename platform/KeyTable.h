// The platform's key codes and their translation into the game's keys.
#pragma once
#include <cstdint>

namespace korvane {

// Platform key codes the translation knows.
enum PlatformKey : int32_t {
    kKeyBackspace = 8,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyF1 = 112,
    kKeyF2 = 113,
    kKeyF8 = 119,
    kKeyF9 = 120,
    kKeySlash = 191,
    // The platform's action key, whose release is ignored.
    kKeyAction = 0x86,
};

// The game key of a platform key, 0 when it is not one; the letter keys count only with a keyboard.
int32_t translateKey(int32_t platformKey, bool hasKeyboard);

// The platform key of a script key name (left, enter, f2, 0-9, a-z, slash, ...); 0 for an unknown name.
int32_t platformKeyByName(const char* name);

}  // namespace korvane
