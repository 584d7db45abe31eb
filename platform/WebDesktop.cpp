// The desktop profile's mouse and gamepad in the page, and the bindings the page's key help is written from.
#include "platform/WebDesktop.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/KeyTable.h"
#include "platform/WebHost.h"

namespace korvane::web {

namespace {

// Wheel travel per notch: pixels as browsers scroll a notch, lines as they count one, and a page.
constexpr double kPixelsPerNotch = 50.0;
constexpr double kLinesPerNotch = 3.0;
constexpr double kNotchesPerPage = 4.0;
// The controller's buttons, a to the D-pad's right (its triggers come as axes).
constexpr int kPadButtons = 15;

DesktopInput* desktopOf(WindowProcedure& procedure) { return procedure.input().desktop(); }

int64_t now() {
    BrowserHost* host = liveBrowserHost();
    return host != nullptr ? host->elapsed() : 0;
}

// A touchpad scrolls in many small steps: they add up to notches.
double wheelTravel = 0.0;

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void* data) {
    DesktopInput* desktop = desktopOf(*static_cast<WindowProcedure*>(data));
    if (desktop == nullptr) return EM_FALSE;
    const double notches = event->deltaMode == DOM_DELTA_PIXEL  ? event->deltaY / kPixelsPerNotch
                           : event->deltaMode == DOM_DELTA_LINE ? event->deltaY / kLinesPerNotch
                                                                : event->deltaY * kNotchesPerPage;
    wheelTravel += notches;
    const double whole = std::trunc(wheelTravel);
    if (whole != 0.0) {
        wheelTravel -= whole;
        // Scrolling away from the player (a negative delta) is the wheel turned up.
        desktop->wheel(static_cast<int32_t>(-std::clamp(whole, -8.0, 8.0)), now());
    }
    return EM_TRUE;
}

}  // namespace

void mouseMotion(WindowProcedure& procedure, const EmscriptenMouseEvent* event) {
    if (DesktopInput* desktop = desktopOf(procedure)) {
        desktop->mouseMotion(static_cast<int32_t>(event->movementX), static_cast<int32_t>(event->movementY), now());
    }
}

EM_BOOL otherMouseButton(WindowProcedure& procedure, bool down, const EmscriptenMouseEvent* event) {
    if (desktopOf(procedure) == nullptr) return EM_FALSE;
    const int32_t code = event->button == 2 ? kPlatformMouseRight : event->button == 1 ? kPlatformMouseMiddle : 0;
    if (code == 0) return EM_FALSE;
    if (down) {
        procedure.input().keyDownMessage(code);
    } else {
        procedure.input().keyUpMessage(code);
    }
    return EM_TRUE;
}

void listenForWheel(const char* target, WindowProcedure* procedure) {
    wheelTravel = 0.0;
    emscripten_set_wheel_callback(target, procedure, EM_TRUE, procedure != nullptr ? onWheel : nullptr);
}

}  // namespace korvane::web

// The page's gamepad on the desktop profile, as the window's game controller: buttons in the controller's
// numbering (a, b, x, y, back, guide, start, the stick clicks, the shoulders, the D-pad), axes in its
// order (the sticks, then the triggers), -32768 to 32767.
extern "C" EMSCRIPTEN_KEEPALIVE void korvanePagePadButton(int button, int down) {
    korvane::BrowserHost* host = korvane::liveBrowserHost();
    if (host == nullptr || button < 0 || button >= korvane::web::kPadButtons) return;
    host->procedure().input().padButton(korvane::kPlatformPadFirst + button, down != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void korvanePagePadAxis(int axis, int value) {
    korvane::BrowserHost* host = korvane::liveBrowserHost();
    if (host == nullptr || axis < 0 || axis >= korvane::kPadAxes) return;
    if (korvane::DesktopInput* desktop = host->procedure().input().desktop()) {
        desktop->padAxis(axis, std::clamp(value, -32768, 32767));
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void korvanePagePadRemoved() {
    korvane::BrowserHost* host = korvane::liveBrowserHost();
    if (host == nullptr) return;
    if (korvane::DesktopInput* desktop = host->procedure().input().desktop()) desktop->padRemoved();
}

// Whether the game in the page plays the desktop profile (its keys are the bindings, its pad the controller).
extern "C" EMSCRIPTEN_KEEPALIVE int korvanePageDesktop() {
    korvane::BrowserHost* host = korvane::liveBrowserHost();
    return host != nullptr && host->desktop() ? 1 : 0;
}

// The desktop's bindings as the page's key help names them: "section.key=names" lines, one a setting.
extern "C" EMSCRIPTEN_KEEPALIVE const char* korvanePageBindings() {
    static std::string lines;
    lines.clear();
    korvane::BrowserHost* host = korvane::liveBrowserHost();
    if (host == nullptr) return lines.c_str();
    for (int32_t id = 0; id < korvane::kSettingCount; ++id) {
        const korvane::SettingEntry& entry = korvane::settingEntry(static_cast<korvane::Setting>(id));
        if (entry.type != korvane::SettingType::inputs) continue;
        lines += std::string(entry.section) + "." + entry.key + "=" + host->settings().text(entry.id) + "\n";
    }
    return lines.c_str();
}
