// Browser key codes follow the same virtual-key numbering for control keys, arrows, digits and letters;
// the keypad digits and its Enter are folded onto the main keys.
#include "platform/BrowserKeys.h"

#include "platform/KeyTable.h"

namespace korvane {

namespace {

constexpr int32_t kBrowserKeypad0 = 96;
constexpr int32_t kBrowserKeypad9 = 105;

}  // namespace

int32_t platformKeyOfBrowser(int32_t keyCode) {
    switch (keyCode) {
        case kKeyBackspace:
        case kKeyEnter:
        case kKeyEscape:
        case kKeySpace:
        case kKeyLeft:
        case kKeyUp:
        case kKeyRight:
        case kKeyDown:
        case kKeyF1:
        case kKeyF2:
        case kKeyF8:
        case kKeyF9:
        case kKeySlash: return keyCode;
        default: break;
    }
    if (keyCode >= kBrowserKeypad0 && keyCode <= kBrowserKeypad9) return '0' + (keyCode - kBrowserKeypad0);
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) return keyCode;
    return 0;
}

bool blocksBrowserDefault(int32_t keyCode) {
    switch (keyCode) {
        case kKeyBackspace:
        case kKeySpace:
        case kKeyLeft:
        case kKeyUp:
        case kKeyRight:
        case kKeyDown:
        case kKeyF1:
        case kKeyF2:
        case kKeyF8:
        case kKeyF9: return true;
        default: return false;
    }
}

}  // namespace korvane
