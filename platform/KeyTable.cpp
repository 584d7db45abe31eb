// One table turns platform keys into game keys; the letter rows stand in for the keypad on keyboards.
#include "platform/KeyTable.h"

#include "scene/GameKeys.h"

#include <cstring>

namespace korvane {

namespace {

// The letters form a 3-by-3 grid standing for the keypad's 1 to 9 (W E R, S D F, Z X C), with A as
// star, G as hash and slash as 0; for example 'D' gives digit 5, and any other key gives 0.
int32_t translateKeyboardLetter(int32_t key) {
    switch (key) {
        case 'A': return kKeyStar;
        case 'G': return kKeyHash;
        case 'W': return digitKey(1);
        case 'E': return digitKey(2);
        case 'R': return digitKey(3);
        case 'S': return digitKey(4);
        case 'D': return digitKey(5);
        case 'F': return digitKey(6);
        case 'Z': return digitKey(7);
        case 'X': return digitKey(8);
        case 'C': return digitKey(9);
        case kPlatformSlash: return digitKey(0);
        default: return 0;
    }
}

struct NamedKey {
    const char* name;
    int32_t code;
};

// The table serves both directions: platformKeyByName searches it by name and inputName by code,
// each taking the first match; keys without a named constant are listed by their raw codes.
const NamedKey kNamedKeys[] = {
    {"left", kPlatformLeft},
    {"right", kPlatformRight},
    {"up", kPlatformUp},
    {"down", kPlatformDown},
    {"enter", kPlatformEnter},
    {"escape", kPlatformEscape},
    {"backspace", kPlatformBackspace},
    {"space", kPlatformSpace},
    {"tab", kPlatformTab},
    {"f1", kPlatformF1},
    {"f2", kPlatformF2},
    {"f3", 114},
    {"f4", 115},
    {"f5", 116},
    {"f6", 117},
    {"f7", 118},
    {"f8", kPlatformF8},
    {"f9", kPlatformF9},
    {"f10", 121},
    {"slash", kPlatformSlash},
    {"pageup", 33},
    {"pagedown", 34},
    {"end", 35},
    {"home", 36},
    {"insert", 45},
    {"delete", 46},
    {"semicolon", 186},
    {"equals", 187},
    {"comma", 188},
    {"minus", 189},
    {"period", 190},
    {"grave", 192},
    {"lbracket", 219},
    {"backslash", 220},
    {"rbracket", 221},
    {"apostrophe", 222},
    {"lshift", kPlatformLeftShift},
    {"rshift", kPlatformRightShift},
    {"lctrl", kPlatformLeftCtrl},
    {"rctrl", kPlatformRightCtrl},
    {"lalt", kPlatformLeftAlt},
    {"ralt", kPlatformRightAlt},
    {"mouse_left", kPlatformMouseLeft},
    {"mouse_right", kPlatformMouseRight},
    {"mouse_middle", kPlatformMouseMiddle},
    {"wheel_up", kPlatformWheelUp},
    {"wheel_down", kPlatformWheelDown},
};

// Indexed by a pad code minus kPlatformPadFirst; the assertion keeps the list's length equal to
// that range, 17 entries from 0x300 to 0x310.
const char* const kPadNames[] = {"a",          "b",           "x",           "y",
                                 "back",       "guide",       "start",       "leftstick",
                                 "rightstick", "leftshoulder", "rightshoulder", "dpup",
                                 "dpdown",     "dpleft",      "dpright",     "lefttrigger",
                                 "righttrigger"};
static_assert(sizeof kPadNames / sizeof kPadNames[0] == kPlatformPadLast - kPlatformPadFirst + 1);

}  // namespace

int32_t translateKey(int32_t key, bool hasKeyboard) {
    // These keys translate with or without a keyboard; Backspace and Escape both give Back, Enter
    // and F1 both give Select.
    switch (key) {
        case kPlatformBackspace:
        case kPlatformEscape: return kKeyBack;
        case kPlatformEnter:
        case kPlatformF1: return kKeySelect;
        case kPlatformSpace: return kKeySpace;
        case kPlatformLeft: return kKeyLeft;
        case kPlatformUp: return kKeyUp;
        case kPlatformRight: return kKeyRight;
        case kPlatformDown: return kKeyDown;
        case kPlatformF2: return kKeySoftRight;
        case kPlatformF8: return kKeyStar;
        case kPlatformF9: return kKeyHash;
        default: break;
    }
    // The platform's digit keys are their characters, as the game's are; 9 comes as a character only.
    if (key >= digitKey(0) && key <= digitKey(8)) return key;
    // Without a keyboard every other key is 0, so letters never reach the game as keypad keys.
    return hasKeyboard ? translateKeyboardLetter(key) : 0;
}

int32_t platformKeyByName(const char* name) {
    // Multi-character names are looked up first; only a single character falls through to the
    // digit and letter rules.
    for (const NamedKey& key : kNamedKeys) {
        if (std::strcmp(key.name, name) == 0) return key.code;
    }
    // Lowercase letters map to the uppercase key codes the platform reports, so "d" gives 'D',
    // which translateKeyboardLetter turns into digit 5; an uppercase name or an empty string gives
    // 0.
    if (name[0] != 0 && name[1] == 0) {
        if (name[0] >= '0' && name[0] <= '9') return name[0];
        if (name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
    }
    return 0;
}

int32_t padInputByName(const char* name) {
    // The index in kPadNames plus kPlatformPadFirst is the code, so "start", index 6, gives 0x306.
    for (int32_t i = 0; i <= kPlatformPadLast - kPlatformPadFirst; ++i) {
        if (std::strcmp(kPadNames[i], name) == 0) return kPlatformPadFirst + i;
    }
    return 0;
}

int32_t handheldKeyOfPadButton(int32_t padCode) {
    // The offsets follow kPadNames: 0 is a, 1 is b, 6 is start, and 11 to 14 are dpup, dpdown,
    // dpleft and dpright.
    switch (padCode - kPlatformPadFirst) {
        case 0: return kPlatformEnter;
        case 1: return kPlatformEscape;
        case 6: return kPlatformF2;
        case 11: return kPlatformUp;
        case 12: return kPlatformDown;
        case 13: return kPlatformLeft;
        case 14: return kPlatformRight;
        default: return 0;
    }
}

const char* inputName(int32_t code) {
    // Pad codes are checked first because they are not in kNamedKeys.
    if (code >= kPlatformPadFirst && code <= kPlatformPadLast) return kPadNames[code - kPlatformPadFirst];
    for (const NamedKey& key : kNamedKeys) {
        if (key.code == code) return key.name;
    }
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                           "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    if (code >= '0' && code <= '9') return kDigits[code - '0'];
    // Letters are named in lowercase, so platformKeyByName(inputName('Q')) gives 'Q' back; codes
    // outside every range get "".
    if (code >= 'A' && code <= 'Z') return kLetters[code - 'A'];
    return "";
}

}  // namespace korvane
