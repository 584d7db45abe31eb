// One table turns platform keys into game keys; the letter rows stand in for the keypad on keyboards.
#include "platform/KeyTable.h"

#include <cstring>

namespace korvane {

namespace {

int32_t translateKeyboardLetter(int32_t key) {
    switch (key) {
        case 'A': return 42;
        case 'G': return 35;
        case 'W': return 49;
        case 'E': return 50;
        case 'R': return 51;
        case 'S': return 52;
        case 'D': return 53;
        case 'F': return 54;
        case 'Z': return 55;
        case 'X': return 56;
        case 'C': return 57;
        case kKeySlash: return 48;
        default: return 0;
    }
}

struct NamedKey {
    const char* name;
    int32_t code;
};

const NamedKey kNamedKeys[] = {
    {"left", kKeyLeft},     {"right", kKeyRight}, {"up", kKeyUp},   {"down", kKeyDown},
    {"enter", kKeyEnter},   {"escape", kKeyEscape}, {"backspace", kKeyBackspace}, {"space", kKeySpace},
    {"f1", kKeyF1},         {"f2", kKeyF2},       {"f8", kKeyF8},   {"f9", kKeyF9},
    {"slash", kKeySlash},
};

}  // namespace

int32_t translateKey(int32_t key, bool hasKeyboard) {
    switch (key) {
        case kKeyBackspace:
        case kKeyEscape: return 7;
        case kKeyEnter:
        case kKeyF1: return 5;
        case kKeySpace: return 32;
        case kKeyLeft: return 1;
        case kKeyUp: return 3;
        case kKeyRight: return 2;
        case kKeyDown: return 4;
        case kKeyF2: return 6;
        case kKeyF8: return 42;
        case kKeyF9: return 35;
        default: break;
    }
    if (key >= '0' && key <= '8') return key;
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
