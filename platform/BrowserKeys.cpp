// Browser key codes follow the same virtual-key numbering for control keys, arrows, digits, letters and
// most punctuation; the keypad digits and its Enter are folded onto the main keys, a pair's right key has
// its own code, and the few punctuation codes of other browsers are folded onto the common ones.
#include "platform/BrowserKeys.h"

#include "platform/KeyTable.h"

namespace korvane {

namespace {

constexpr int32_t kBrowserShift = 16;
constexpr int32_t kBrowserCtrl = 17;
constexpr int32_t kBrowserAlt = 18;
constexpr int32_t kBrowserKeypad0 = 96;
constexpr int32_t kBrowserKeypad9 = 105;
constexpr int32_t kBrowserF3 = 114;
constexpr int32_t kBrowserF10 = 121;

// A code of the bindable keys that is the same in the browser.
bool sameCode(int32_t keyCode) {
    switch (keyCode) {
        case kPlatformBackspace:
        case kPlatformTab:
        case kPlatformEnter:
        case kPlatformEscape:
        case kPlatformSpace:
        case kPlatformLeft:
        case kPlatformUp:
        case kPlatformRight:
        case kPlatformDown:
        case kPlatformF1:
        case kPlatformF2:
        case kPlatformF8:
        case kPlatformF9:
        case kPlatformSlash:
        case 33:  // page up, page down, end, home
        case 34:
        case 35:
        case 36:
        case 45:  // insert, delete
        case 46:
        case 186:  // ; = , - . ` [ \ ] '
        case 187:
        case 188:
        case 189:
        case 190:
        case 192:
        case 219:
        case 220:
        case 221:
        case 222: return true;
        default: return false;
    }
}

int32_t ofPair(int32_t left, int32_t location) { return location == kBrowserKeyRight ? left + 1 : left; }

}  // namespace

int32_t platformKeyOfBrowser(int32_t keyCode, int32_t location) {
    if (sameCode(keyCode)) return keyCode;
    switch (keyCode) {
        case kBrowserShift: return ofPair(kPlatformLeftShift, location);
        case kBrowserCtrl: return ofPair(kPlatformLeftCtrl, location);
        case kBrowserAlt: return ofPair(kPlatformLeftAlt, location);
        case 59: return 186;  // ; = - as other browsers number them
        case 61: return 187;
        case 173: return 189;
        default: break;
    }
    if (keyCode >= kBrowserKeypad0 && keyCode <= kBrowserKeypad9) return '0' + (keyCode - kBrowserKeypad0);
    if (keyCode >= kBrowserF3 && keyCode <= kBrowserF10) return keyCode;
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) return keyCode;
    return 0;
}

bool blocksBrowserDefault(int32_t keyCode) {
    switch (keyCode) {
        case kPlatformBackspace:
        case kPlatformTab:
        case kPlatformSpace:
        case kPlatformLeft:
        case kPlatformUp:
        case kPlatformRight:
        case kPlatformDown:
        case kPlatformF1:
        case kPlatformF2:
        case kPlatformF8:
        case kPlatformF9: return true;
        default: return false;
    }
}

}  // namespace korvane
