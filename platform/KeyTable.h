// The platform's key codes and their translation into the game's keys.
#pragma once
#include <cstdint>

namespace korvane {

// Platform key codes the translation knows.
enum PlatformKey : int32_t {
    kPlatformBackspace = 8,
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
    // The platform's action key, whose release is ignored.
    kPlatformAction = 0x86,
};

// The game key of a platform key, 0 when it is not one; the letter keys count only with a keyboard.
int32_t translateKey(int32_t platformKey, bool hasKeyboard);

// The platform key of a script key name (left, enter, f2, 0-9, a-z, slash, ...); 0 for an unknown name.
int32_t platformKeyByName(const char* name);

}  // namespace korvane
