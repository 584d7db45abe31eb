// The browser's clock, sleeping by yielding to the page, paints into the canvas, and the html5 input
// callbacks as the window procedure's messages.
#include "platform/WebHost.h"

#include <memory>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/Backends.h"
#include "platform/BrowserKeys.h"
#include "platform/WebPage.h"
#include "platform/WebWaveOut.h"

namespace korvane {

namespace {

// A scripted run on the virtual clock runs this long (real ms) in each animation frame, then shows the
// screen and lets the browser have its turn.
constexpr double kScriptedSliceMs = 12;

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
    if (event->repeat == 0) procedureOf(data).input().keyDownMessage(platformKeyOfBrowser(code));
    return blocksBrowserDefault(code) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void* data) {
    const auto code = static_cast<int32_t>(event->keyCode);
    procedureOf(data).input().keyUpMessage(platformKeyOfBrowser(code));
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

// The primary mouse button is the stylus.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    WindowProcedure& procedure = procedureOf(data);
    int32_t x = 0;
    int32_t y = 0;
    screenPoint(procedure, event->targetX, event->targetY, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        procedure.input().stylusMove(x, y, event->buttons == 1 ? kLeftButton : event->buttons);
        return EM_FALSE;
    }
    if (event->button != 0) return EM_FALSE;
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

// Leaving the page (another tab, another window) is losing the focus: the game opens its menu.
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* data) {
    procedureOf(data).activateMessage(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

TouchState touchState;

void listenForInput(WindowProcedure& procedure, bool listen) {
    void* data = listen ? &procedure : nullptr;
    const auto target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(target, data, EM_TRUE, listen ? onKeyDown : nullptr);
    emscripten_set_keyup_callback(target, data, EM_TRUE, listen ? onKeyUp : nullptr);
    emscripten_set_keypress_callback(target, data, EM_TRUE, listen ? onKeyPress : nullptr);
    emscripten_set_mousedown_callback(kCanvas, data, EM_TRUE, listen ? onMouse : nullptr);
    emscripten_set_mouseup_callback(kCanvas, data, EM_TRUE, listen ? onMouse : nullptr);
    emscripten_set_mousemove_callback(kCanvas, data, EM_TRUE, listen ? onMouse : nullptr);
    touchState = {&procedure, -1};
    void* touch = listen ? &touchState : nullptr;
    emscripten_set_touchstart_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
    emscripten_set_touchmove_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
    emscripten_set_touchend_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
    emscripten_set_touchcancel_callback(kCanvas, touch, EM_TRUE, listen ? onTouch : nullptr);
    emscripten_set_blur_callback(target, data, EM_TRUE, listen ? onFocus : nullptr);
    emscripten_set_focus_callback(target, data, EM_TRUE, listen ? onFocus : nullptr);
}

}  // namespace

BrowserHost::BrowserHost(const LaunchSettings& settings)
    : PlatformHost(settings, std::make_unique<WebWaveOut>([this] { return elapsed(); })),
      m_procedure(
          settings.options, *settings.profile, [this] { paint(); }, [this](int32_t ms) { sleep(ms); }),
      m_start(emscripten_get_now()) {
    listenForInput(m_procedure, true);
}

BrowserHost::~BrowserHost() { listenForInput(m_procedure, false); }

int64_t BrowserHost::elapsed() const { return static_cast<int64_t>(emscripten_get_now() - m_start); }

int32_t BrowserHost::tickCount() {
    return static_cast<int32_t>(static_cast<uint32_t>(m_settings.options.seed) + static_cast<uint32_t>(elapsed()));
}

void BrowserHost::sleep(int32_t) {
    const int64_t now = elapsed();
    m_procedure.deliverDue(now);
    m_procedure.recorder().clockAdvancing(now, m_procedure.screen());
}

void BrowserHost::present(Vdisplay*, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                          int32_t top, int32_t right, int32_t bottom) {
    m_procedure.presenter().present(frame, frameWidth, frameHeight, {left, top, right, bottom});
}

// The paint happens at once, on the game's own thread: the page has nothing else to do meanwhile.
void BrowserHost::paint() {
    if (!m_procedure.paint(elapsed())) return;
    m_procedure.recorder().flush(m_procedure.screen());
    web::showScreen(m_procedure.screen());
}

namespace {

// The ticks due now, each measured for the page (the time in the game's code, drawing included).
bool timedRunDue(Viewport* application) {
    const int32_t lastTick = application->m_lastFrame;
    const double start = emscripten_get_now();
    const bool goesOn = application->runDue();
    if (application->m_lastFrame != lastTick) web::tickTook(emscripten_get_now() - start);
    return goesOn;
}

// A game in the page from its start to its end: its host and session live on after the program's entry
// has returned, and the browser's animation frames run it.
template <class GameHost>
class PageRun {
public:
    PageRun(const LaunchSettings& settings, ApplicationFactory makeApplication)
        : m_settings(settings), m_host(m_settings), m_makeApplication(makeApplication) {}

    bool start(std::vector<ScriptEvent> script) {
        if (!beginRun(m_host, m_host.procedure(), std::move(script))) return false;
        m_session = std::make_unique<GameSession>(m_host.procedure(), m_makeApplication);
        m_host.procedure().deliverDue(0);
        m_session->application()->start();
        return true;
    }
    // The ticks due now; false once the game has ended.
    bool frame();
    int finish() {
        m_session.reset();
        const int status = endRun(m_host, m_host.procedure(), m_host.elapsed()) ? 0 : 1;
        web::showScreen(m_host.procedure().screen());
        return status;
    }

private:
    LaunchSettings m_settings;
    GameHost m_host;
    ApplicationFactory m_makeApplication;
    std::unique_ptr<GameSession> m_session;
};

// A player's game: the input and the script's events of the moment, then the ticks that are due.
template <>
bool PageRun<BrowserHost>::frame() {
    m_host.sleep(0);
    return timedRunDue(m_session->application());
}

// A scripted run moves its virtual clock to each tick in turn, as the headless run does, for a slice of
// real time; then the page shows the screen.
template <>
bool PageRun<HeadlessHost>::frame() {
    Viewport* application = m_session->application();
    const double start = emscripten_get_now();
    do {
        m_host.sleep(application->dueIn());
        if (!timedRunDue(application)) return false;
    } while (emscripten_get_now() - start < kScriptedSliceMs);
    web::showScreen(m_host.procedure().screen());
    return true;
}

template <class GameHost>
EM_BOOL runFrame(double, void* data) {
    auto* run = static_cast<PageRun<GameHost>*>(data);
    if (run->frame()) return EM_TRUE;
    const int status = run->finish();
    delete run;
    web::runEnded(status);
    return EM_FALSE;
}

template <class GameHost>
int startInPage(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication) {
    auto run = std::make_unique<PageRun<GameHost>>(settings, makeApplication);
    if (!run->start(std::move(script))) return 1;
    emscripten_request_animation_frame_loop(runFrame<GameHost>, run.release());
    return kRunGoesOn;
}

}  // namespace

int runHeadless(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication) {
    return startInPage<HeadlessHost>(settings, std::move(script), makeApplication);
}

int runWindowed(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication) {
    return startInPage<BrowserHost>(settings, std::move(script), makeApplication);
}

}  // namespace korvane
