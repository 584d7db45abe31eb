// The browser's clock, sleeping by yielding to the page, paints into the canvas, and the html5 input
// callbacks as the window procedure's messages.
#include "platform/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/Backends.h"
#include "platform/BrowserKeys.h"
#include "platform/KeyTable.h"
#include "platform/WebDesktop.h"
#include "platform/WebPage.h"
#include "platform/WebWaveOut.h"

namespace korvane {

namespace {

// A scripted run shows the screen and lets the browser breathe once per this much virtual time.
constexpr int64_t kScriptedYieldMs = 64;

const char* const kCanvas = "#screen";

WindowProcedure& procedureOf(void* data) { return *static_cast<WindowProcedure*>(data); }

bool withModifier(const EmscriptenKeyboardEvent* event) {
    return event->ctrlKey != 0 || event->altKey != 0 || event->metaKey != 0;
}

// Held keys repeat in the browser but not on the device: only the first press counts. Shortcuts of the
// browser (Ctrl, Alt, Meta) stay the browser's.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* data) {
    if (withModifier(event)) return EM_FALSE;
    const auto code = static_cast<int32_t>(event->keyCode);
    const auto location = static_cast<int32_t>(event->location);
    if (event->repeat == 0) procedureOf(data).input().keyDownMessage(platformKeyOfBrowser(code, location));
    return blocksBrowserDefault(code) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void* data) {
    const auto code = static_cast<int32_t>(event->keyCode);
    procedureOf(data).input().keyUpMessage(platformKeyOfBrowser(code, static_cast<int32_t>(event->location)));
    return blocksBrowserDefault(code) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKeyPress(int, const EmscriptenKeyboardEvent* event, void* data) {
    if (withModifier(event)) return EM_FALSE;
    const auto code = static_cast<int32_t>(event->charCode);
    if (code >= 1 && code <= 127) procedureOf(data).input().characterMessage(code);
    return EM_FALSE;
}

void screenPoint(WindowProcedure& procedure, long cssX, long cssY, int32_t& x, int32_t& y) {
    web::canvasToScreen(static_cast<double>(cssX), static_cast<double>(cssY), procedure.screen().width(),
                        procedure.screen().height(), x, y);
}

// The primary mouse button is the stylus; on the desktop the others are inputs to bind and the motion aims.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    WindowProcedure& procedure = procedureOf(data);
    int32_t x = 0;
    int32_t y = 0;
    screenPoint(procedure, event->targetX, event->targetY, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        procedure.input().stylusMove(x, y, event->buttons == 1 ? kLeftButton : event->buttons);
        web::mouseMotion(procedure, event);
        return EM_FALSE;
    }
    if (event->button != 0) return web::otherMouseButton(procedure, type == EMSCRIPTEN_EVENT_MOUSEDOWN, event);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        procedure.input().stylusDown(x, y);
    } else {
        procedure.input().stylusUp(x, y);
    }
    return EM_TRUE;
}

// A phone's touch is the stylus: the first finger down is followed until it lifts. Handled touches keep
// the page from scrolling and from making mouse events of them.
struct TouchState {
    WindowProcedure* procedure = nullptr;
    long finger = -1;
};

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& state = *static_cast<TouchState*>(data);
    WindowProcedure& procedure = *state.procedure;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (touch.isChanged == 0) continue;
        int32_t x = 0;
        int32_t y = 0;
        screenPoint(procedure, touch.targetX, touch.targetY, x, y);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && state.finger < 0) {
            state.finger = touch.identifier;
            procedure.input().stylusDown(x, y);
        } else if (touch.identifier != state.finger) {
            continue;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            procedure.input().stylusMove(x, y, kLeftButton);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            state.finger = -1;
            procedure.input().stylusUp(x, y);
        }
    }
    return EM_TRUE;
}

TouchState touchState;

// The live game the page's own controls and its focus reach.
BrowserHost* liveHost = nullptr;

void listenForInput(WindowProcedure& procedure, bool listen) {
    void* data = listen ? &procedure : nullptr;
    const auto target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, data, EM_TRUE, listen ? onKeyDown : nullptr);
    emscripten_set_keyup_callback(target, data, EM_TRUE, listen ? onKeyUp : nullptr);
    emscripten_set_keypress_callback(target, data, EM_TRUE, listen ? onKeyPress : nullptr);
    emscripten_set_mousedown_callback(kCanvas, data, EM_TRUE, listen ? onMouse : nullptr);
    emscripten_set_mouseup_callback(kCanvas, data, EM_TRUE, listen ? onMouse : nullptr);
    emscripten_set_mousemove_callback(kCanvas, data, EM_TRUE, listen ? onMouse : nullptr);
    web::listenForWheel(kCanvas, listen ? &procedure : nullptr);
    touchState = {&procedure, -1};
    void* touch = listen ? &touchState : nullptr;
    emscripten_set_touchstart_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
    emscripten_set_touchmove_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
    emscripten_set_touchend_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
}

}  // namespace

BrowserHost::BrowserHost(const LaunchSettings& settings)
    : PlatformHost(settings, std::make_unique<WebWaveOut>([this] { return elapsed(); })),
      // The desktop's bindings are the player's settings, as the Settings menu changes them.
      m_procedure(
          settings.options, *settings.profile, [this] { paint(); }, [this](int32_t ms) { sleep(ms); },
          PlatformHost::settings()),
      m_start(emscripten_get_now()) {
    listenForInput(m_procedure, true);
    liveHost = this;
}

BrowserHost::~BrowserHost() {
    liveHost = nullptr;
    listenForInput(m_procedure, false);
}

BrowserHost* liveBrowserHost() { return liveHost; }

bool BrowserHost::canToggleFullscreen() { return (desktop() || web::phoneLayout()) && web::fullscreenAllowed(); }

void BrowserHost::toggleFullscreen() { web::toggleFullscreen(); }

// Only the page as a whole going out of sight or losing the window's focus counts as leaving it (the page
// tells, see page.js); focus moving between the page's own elements does not open the game menu.
void BrowserHost::pageActive(bool active) {
    if (active == windowActive()) return;
    m_procedure.activateMessage(active);
}

int64_t BrowserHost::elapsed() const { return static_cast<int64_t>(emscripten_get_now() - m_start); }

int32_t BrowserHost::tickCount() {
    return static_cast<int32_t>(static_cast<uint32_t>(m_settings.options.seed) + static_cast<uint32_t>(elapsed()));
}

void BrowserHost::sleep(int32_t ms) {
    const int64_t now = elapsed();
    m_procedure.deliverDue(now);
    m_procedure.recorder().clockAdvancing(now, m_procedure.screen());
    emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
}

void BrowserHost::present(Vdisplay*, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                          int32_t top, int32_t right, int32_t bottom) {
    // What this present changes on the screen, in screen pixels: the canvas copies no more than that.
    const int32_t scale = m_procedure.state().hiRes ? 2 : 1;
    const Rect area{left * scale, top * scale, right * scale, bottom * scale};
    if (area.left < area.right && area.top < area.bottom) {
        const bool none = m_changed.left >= m_changed.right || m_changed.top >= m_changed.bottom;
        m_changed = none ? area
                         : Rect{std::min(m_changed.left, area.left), std::min(m_changed.top, area.top),
                                std::max(m_changed.right, area.right), std::max(m_changed.bottom, area.bottom)};
    }
    m_procedure.presenter().present(frame, frameWidth, frameHeight, {left, top, right, bottom});
}

// The paint happens at once, on the game's own thread: the page has nothing else to do meanwhile.
void BrowserHost::paint() {
    if (!m_procedure.paint(elapsed())) return;
    m_procedure.recorder().flush(m_procedure.screen());
    web::showScreen(m_procedure.screen(), m_changed);
    m_changed = Rect{};
}

void ScriptedBrowserHost::sleep(int32_t ms) {
    HeadlessHost::sleep(ms);
    if (elapsed() - m_shownAt < kScriptedYieldMs) return;
    m_shownAt = elapsed();
    web::showScreen(procedure().screen());
    emscripten_sleep(0);
}

int runHeadless(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication) {
    ScriptedBrowserHost host(settings);
    const int status = runOnCallingThread(host, host.procedure(), std::move(script), makeApplication);
    web::showScreen(host.procedure().screen());
    return status;
}

int runWindowed(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication) {
    BrowserHost host(settings);
    return runOnCallingThread(host, host.procedure(), std::move(script), makeApplication);
}

}  // namespace korvane

// The page's calls: its focus, and its touch buttons and gamepad as keys (a press and a release each, so
// fingers on several buttons hold several keys at once).
extern "C" EMSCRIPTEN_KEEPALIVE void korvanePageActive(int active) {
    if (korvane::liveHost != nullptr) korvane::liveHost->pageActive(active != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void korvanePageKey(int platformKey, int down) {
    if (korvane::liveHost == nullptr) return;
    korvane::InputHandler& input = korvane::liveHost->procedure().input();
    if (down != 0) {
        input.keyDownMessage(platformKey);
    } else {
        input.keyUpMessage(platformKey);
    }
}

// A game at the window's size: the page's new size is the window's size message.
extern "C" EMSCRIPTEN_KEEPALIVE void korvanePageResize(int width, int height) {
    constexpr int kSmallest = 160;
    constexpr int kLargest = 4096;
    const auto fits = [](int side) { return side >= kSmallest && side <= kLargest; };
    if (korvane::liveHost != nullptr && fits(width) && fits(height)) {
        korvane::liveHost->procedure().sizeMessage(width, height);
    }
}

// The game key a platform key gives on the device in play (0: none), from which the page writes its key help.
extern "C" EMSCRIPTEN_KEEPALIVE int korvanePageGameKey(int platformKey) {
    if (korvane::liveHost == nullptr) return 0;
    return korvane::translateKey(platformKey, korvane::liveHost->procedure().state().hasKeyboard);
}
