// The game's key codes: what the platform's key table turns hardware keys into, what the viewport queues
// and holds, and what menus, views and the game read. Digits and characters keep their character codes.
#pragma once
#include <cstdint>

namespace korvane {

enum GameKey : int32_t {
    kKeyNone = 0,
    kKeyLeft = 1,
    kKeyRight = 2,
    kKeyUp = 3,
    kKeyDown = 4,
    // Select and fire; a stylus tap presses it too.
    kKeySelect = 5,
    // The right soft key (the game menu); losing the window's focus presses it as well.
    kKeySoftRight = 6,
    // The phone's back key (Escape, Backspace).
    kKeyBack = 7,
    // A typed new line: menus take it as select.
    kKeyNewLine = 10,
    // Held while the desktop player holds the aim control: the tank aims until it is let go.
    kKeyAimHeld = 11,
    kKeySpace = 32,
    kKeyHash = 35,
    kKeyStar = 42,
    kKeyDigit0 = 48,
    kKeyDigit9 = 57,
};

// The key of a digit 0..9.
constexpr int32_t digitKey(int32_t digit) { return kKeyDigit0 + digit; }

}  // namespace korvane
