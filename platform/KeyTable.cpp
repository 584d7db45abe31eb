// One table turns platform keys into game keys; the letter rows stand in for the keypad on keyboards.
#include "platform/KeyTable.h"

#include "scene/GameKeys.h"

#include <cstring>

namespace korvane {

namespace {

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

const NamedKey kNamedKeys[] = {
    {"left", kPlatformLeft},   {"right", kPlatformRight},   {"up", kPlatformUp},
    {"down", kPlatformDown},   {"enter", kPlatformEnter},   {"escape", kPlatformEscape},
    {"backspace", kPlatformBackspace}, {"space", kPlatformSpace}, {"f1", kPlatformF1},
    {"f2", kPlatformF2},       {"f8", kPlatformF8},         {"f9", kPlatformF9},
    {"slash", kPlatformSlash},
};

}  // namespace

int32_t translateKey(int32_t key, bool hasKeyboard) {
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
    return hasKeyboard ? translateKeyboardLetter(key) : 0;
}

int32_t platformKeyByName(const char* name) {
    for (const NamedKey& key : kNamedKeys) {
        if (std::strcmp(key.name, name) == 0) return key.code;
    }
    if (name[0] != 0 && name[1] == 0) {
        if (name[0] >= '0' && name[0] <= '9') return name[0];
        if (name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
    }
    return 0;
}

}  // namespace korvane
