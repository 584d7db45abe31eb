// The SDL event loop as the window procedure: keys, text, mouse as the stylus, focus, closing, paints.
#include "platform/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Backends.h"
#include "platform/Files.h"
#include "platform/KeyTable.h"
#include "platform/SdlDisplayLoss.h"
#include "platform/SdlKeys.h"
#include "platform/SdlWaveOut.h"
#include "platform/StopSignals.h"
#include "runtime/Diagnostic.h"

namespace korvane {

namespace {

// After the window is closed the game has this long to stop before the process ends without it.
constexpr int64_t kStopGraceMs = 5000;

// Pushes an event of one of the host's registered user types onto SDL's queue. The game thread
// uses it to ask for a paint, a full-screen switch or the end of the loop, and the window thread
// then acts on it inside handle(). The push's result is not checked.
void pushUserEvent(uint32_t type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

// SDL falls back to drawing nowhere when there is no display, unless that is what was asked for.
bool hasDisplay() {
    // With no current video driver there is no display at all.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    // A fallback to the offscreen or dummy driver counts as a display only when SDL_VIDEODRIVER is
    // set, that is, when it was asked for. For example, driver "dummy" with the variable unset
    // gives false, and runWindowed reports that there is no display.
    const bool nowhere = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return !nowhere || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// Keeps a position inside 0..size-1; a size of 0 or less gives the range 0..0. Example: value 400
// with size 320 gives 319, and -5 gives 0.
int32_t clampTo(int32_t value, int32_t size) { return std::clamp(value, 0, std::max(size - 1, 0)); }

}  // namespace

// SDL_RegisterEvents(3) reserves three consecutive user types: m_paintEvent is paint, +1 is game
// ended and +2 is switch full screen. m_procedure is declared first, so it is built before m_start
// and m_paintEvent are set; its callbacks and the wave output's clock read those fields only when
// called, so none may run during construction.
SdlHost::SdlHost(const LaunchSettings& settings)
    : PlatformHost(settings, std::make_unique<SdlWaveOut>([this] { return elapsed(); })),
      m_procedure(
          settings.options, *settings.profile, [this] { pushUserEvent(m_paintEvent); },
          [this](int32_t ms) { sleep(ms); }, PlatformHost::settings()),
      m_start(SDL_GetTicks64()),
      m_paintEvent(SDL_RegisterEvents(3)) {}

// Milliseconds since the host was built, from SDL's 64-bit tick counter.
int64_t SdlHost::elapsed() const { return static_cast<int64_t>(SDL_GetTicks64() - m_start); }

// Adds the seed to the elapsed time in unsigned 32-bit arithmetic, wrapping modulo 2^32 before the
// signed cast. Example: seed 1000 after 250 ms gives 1250, so runs with the same seed start their
// tick count at the same value.
int32_t SdlHost::tickCount() {
    return static_cast<int32_t>(static_cast<uint32_t>(m_settings.options.seed) + static_cast<uint32_t>(elapsed()));
}

// Zero or negative waits return at once without yielding.
void SdlHost::sleep(int32_t ms) {
    if (ms > 0) SDL_Delay(static_cast<uint32_t>(ms));
}

// The display pointer is unused; the frame and its dirty rectangle go to the procedure's
// presenter.
void SdlHost::present(Vdisplay*, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                      int32_t top, int32_t right, int32_t bottom) {
    m_procedure.presenter().present(frame, frameWidth, frameHeight, {left, top, right, bottom});
}

// Called on the game thread; the window thread performs the switch when it handles type +2.
void SdlHost::toggleFullscreen() { pushUserEvent(m_paintEvent + 2); }

// Clearing the pointer makes a second call do nothing.
void SdlHost::closeController() {
    if (m_controller != nullptr) SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
}

// The release store pairs with the acquire loads in runEventLoop and saveBeforeDisplayLoss. Type
// +1 has no case in handle(); it only wakes SDL_WaitEventTimeout so the loop sees the flag at
// once.
void SdlHost::gameEnded() {
    m_gameEnded.store(true, std::memory_order_release);
    pushUserEvent(m_paintEvent + 1);
}

// Runs on the window thread from the Xlib handler. It asks the game to stop, then polls every 10
// ms for up to kStopGraceMs. The logs are finished only if the game actually ended, after which
// the handler ends the process.
void SdlHost::saveBeforeDisplayLoss() {
    report("the connection to the display was lost; saving the game");
    m_procedure.closeMessage();
    const int64_t closedAt = elapsed();
    while (!m_gameEnded.load(std::memory_order_acquire) && elapsed() - closedAt < kStopGraceMs) SDL_Delay(10);
    if (m_gameEnded.load(std::memory_order_acquire)) endRun(*this, m_procedure, elapsed());
}

void SdlHost::runEventLoop(SdlWindow& window) {
    // The first frame is shown before any event arrives.
    window.show(m_procedure.screen());
    int64_t closedAt = -1;
    while (!m_gameEnded.load(std::memory_order_acquire)) {
        SDL_Event event;
        // Waits at most 10 ms for one event, then drains the queue. The per-pass work below
        // therefore runs at least every 10 ms even when no input comes.
        if (SDL_WaitEventTimeout(&event, 10) != 0) {
            do handle(event, window);
            while (SDL_PollEvent(&event) != 0);
        }
        const int64_t now = elapsed();
        // Checking closed() keeps a pending stop signal from sending a close message on every
        // pass.
        if (stopSignal() != 0 && !m_procedure.closed()) m_procedure.closeMessage();
        m_procedure.deliverDue(now);
        m_procedure.recorder().clockAdvancing(now, m_procedure.screen());
        // closedAt stays -1 until the first pass that finds the procedure closed.
        if (m_procedure.closed() && closedAt < 0) closedAt = now;
        // Example: closed at 12000 ms with the game still running at 17001 ms ends the process
        // with status 0. _Exit skips destructors and endRun, so the game thread is not waited for.
        if (closedAt >= 0 && now - closedAt > kStopGraceMs && !m_gameEnded.load(std::memory_order_acquire)) {
            report("the game did not stop after the window closed; ending it");
            std::_Exit(0);
        }
    }
}

void SdlHost::handle(const SDL_Event& event, SdlWindow& window) {
    // The registered types are not constants, so they are tested before the switch.
    if (event.type == m_paintEvent) {
        paint(window);
        return;
    }
    if (event.type == m_paintEvent + 2) {
        window.toggleFullscreen();
        return;
    }
    switch (event.type) {
        case SDL_QUIT: m_procedure.closeMessage(); break;
        case SDL_KEYDOWN: handleKeyDown(event, window); break;
        case SDL_KEYUP: m_procedure.input().keyUpMessage(platformKeyOfSdl(event.key.keysym.sym)); break;
        case SDL_TEXTINPUT:
            // SDL delivers text as UTF-8; each byte goes to the game separately, so a non-ASCII
            // character arrives as several codes of 0x80 or more.
            for (const char* c = event.text.text; *c != 0; ++c) {
                m_procedure.input().characterMessage(static_cast<uint8_t>(*c));
            }
            break;
        case SDL_WINDOWEVENT: handleWindowEvent(event, window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: handleMouse(event); break;
        case SDL_MOUSEWHEEL:
            if (DesktopInput* desktop = m_procedure.input().desktop()) {
                // A flipped wheel is negated so that up stays positive. Example: y = 1 with
                // direction flipped reaches the game as -1.
                desktop->wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y,
                               elapsed());
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: handleController(event); break;
        default: break;
    }
}

// Held keys repeat on the desktop but not on the device: only the first press counts.
void SdlHost::handleKeyDown(const SDL_Event& event, SdlWindow& window) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    // F11 and Alt+Enter toggle full screen, and F12 takes a screenshot; none of these keys reaches
    // the game.
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        if (event.key.repeat == 0) window.toggleFullscreen();
        return;
    }
    if (key == SDLK_F12) {
        if (event.key.repeat == 0) saveScreenshot();
        return;
    }
    // Auto-repeats are dropped, so the game sees one key down per physical press.
    if (event.key.repeat == 0) m_procedure.input().keyDownMessage(platformKeyOfSdl(key));
}

void SdlHost::handleWindowEvent(const SDL_Event& event, SdlWindow& window) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: m_procedure.activateMessage(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_procedure.activateMessage(true); break;
        // Screens other than the desktop's keep their size; the window only redraws, letterboxed.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The desktop's screen is the window: a new size lays the game out again.
            if (m_procedure.state().isDesktop) m_procedure.sizeMessage(event.window.data1, event.window.data2);
            window.refresh();
            break;
        case SDL_WINDOWEVENT_EXPOSED: window.refresh(); break;
        case SDL_WINDOWEVENT_CLOSE: m_procedure.closeMessage(); break;
        default: break;
    }
}

// The left button is the stylus; positions arrive in device pixels (the renderer's logical size).
void SdlHost::handleMouse(const SDL_Event& event) {
    const int32_t width = m_procedure.screen().width();
    const int32_t height = m_procedure.screen().height();
    if (event.type == SDL_MOUSEMOTION) {
        // Exactly the left button held gives kLeftButton, any other set of held buttons gives 2,
        // and none gives 0. Example: left and right held together do not equal SDL_BUTTON_LMASK,
        // so the value is 2.
        const int32_t buttons =
            event.motion.state == SDL_BUTTON_LMASK ? kLeftButton : (event.motion.state != 0 ? 2 : 0);
        // Clamping keeps a drag that leaves the image pinned to its edge.
        m_procedure.input().stylusMove(clampTo(event.motion.x, width), clampTo(event.motion.y, height), buttons);
        if (DesktopInput* desktop = m_procedure.input().desktop()) {
            // The desktop input also gets the unclamped relative motion.
            desktop->mouseMotion(event.motion.xrel, event.motion.yrel, elapsed());
        }
    }
    if (event.type == SDL_MOUSEMOTION) return;
    // Right and middle buttons become key codes; any other button yields 0 and is ignored.
    if (event.button.button != SDL_BUTTON_LEFT) {
        const int32_t code = event.button.button == SDL_BUTTON_RIGHT    ? kPlatformMouseRight
                             : event.button.button == SDL_BUTTON_MIDDLE ? kPlatformMouseMiddle
                                                                        : 0;
        if (code == 0) return;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            m_procedure.input().keyDownMessage(code);
        } else {
            m_procedure.input().keyUpMessage(code);
        }
        return;
    }
    // Only the left button reaches the stylus, at a clamped position.
    const int32_t x = clampTo(event.button.x, width);
    const int32_t y = clampTo(event.button.y, height);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        m_procedure.input().stylusDown(x, y);
    } else {
        m_procedure.input().stylusUp(x, y);
    }
}

// One gamepad at a time through the game controller API; pulling it out closes it and lets go of
// whatever it held.
void SdlHost::handleController(const SDL_Event& event) {
    InputHandler& input = m_procedure.input();
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Only the first controller added is opened; others are ignored while one stays open.
            if (m_controller == nullptr) m_controller = SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Removing a controller other than the open one changes nothing.
            if (m_controller != nullptr &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_controller)) == event.cdevice.which) {
                SDL_GameControllerClose(m_controller);
                m_controller = nullptr;
                if (DesktopInput* desktop = input.desktop()) desktop->padRemoved();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Buttons that map to 0 are dropped.
            const int32_t code = platformCodeOfControllerButton(event.cbutton.button);
            if (code != 0) input.padButton(code, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Axes numbered kPadAxes or higher are dropped; the value is SDL's raw signed 16-bit
            // reading.
            if (DesktopInput* desktop = input.desktop(); desktop != nullptr && event.caxis.axis < kPadAxes) {
                desktop->padAxis(event.caxis.axis, event.caxis.value);
            }
            break;
        default: break;
    }
}

void SdlHost::paint(SdlWindow& window) {
    // When the procedure reports nothing to paint, neither the recorder nor the window is touched.
    if (!m_procedure.paint(elapsed())) return;
    // The recorder is given the frame before the window shows it.
    m_procedure.recorder().flush(m_procedure.screen());
    window.show(m_procedure.screen());
}

// F12: a PNG of the device screen beside the saved record, under the first free number.
void SdlHost::saveScreenshot() {
    if (m_settings.saveDir.empty()) {
        report("no save directory to put a screenshot in");
        return;
    }
    // Tries korvane-001.png up to korvane-9999.png and writes to the first name not present. An
    // error from exists() counts as absent. If all numbers are taken, nothing is written or
    // reported.
    for (int32_t n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "korvane-%03d.png", n);
        // The name is appended directly, so saveDir must already end in a separator.
        const std::string path = m_settings.saveDir + name;
        std::error_code error;
        if (std::filesystem::exists(path, error)) continue;
        const bool written = m_procedure.screen().writePng(path);
        report(written ? "screenshot %s" : "cannot write %s", path.c_str());
        return;
    }
}

namespace {

// The game thread runs the application while this thread runs the window, until the game has ended.
void playInWindow(SdlHost& host, SdlWindow& window, ApplicationFactory makeApplication) {
    // The host is registered before the game thread starts.
    setHost(&host);
    SDL_StartTextInput();
    // Controllers are a welcome extra: without the subsystem the game still runs.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    {
        // The session outlives the game thread, because join() comes before the end of the block.
        GameSession session(host.procedure(), makeApplication);
        // gameEnded() after run() returns is what ends runEventLoop on this thread.
        std::thread game([&] {
            session.application()->run();
            host.gameEnded();
        });
        host.runEventLoop(window);
        game.join();
    }
    // The message loop has ended: the sound stops with it.
    host.stopSound();
    host.closeController();
    endRun(host, host.procedure(), host.elapsed());
}

}  // namespace

int runWindowed(const LaunchSettings& settings, std::vector<ScriptEvent> script, ApplicationFactory makeApplication) {
    InstanceLock lock;
    // Without a save directory there is no record to share, and no place for the lock.
    const LockResult locked = settings.saveDir.empty() ? LockResult::acquired : lock.acquire(settings.saveDir);
    if (locked == LockResult::heldByAnother) {
        report("already running (save directory %s)", settings.saveDir.c_str());
        // A second copy is not an error: the exit status is 0.
        return 0;
    }
    if (locked == LockResult::unavailable) {
        // A lock that cannot be taken is only reported; the run continues.
        report("cannot lock %s; a second copy would not be noticed", settings.saveDir.c_str());
    }
    // SDL's own handlers would cover SIGINT and SIGTERM only; ours cover logout too.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Must follow the hint; stopSignal() is then polled in runEventLoop.
    catchStopSignals();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !hasDisplay()) {
        report("no display to open a window on; use --headless to run without one");
        SDL_Quit();
        return 1;
    }
    int status = 0;
    {
        SdlHost host(settings);
        SdlWindow window;
        std::string error;
        const bool desktop = host.procedure().state().isDesktop;
        // The checks run in order and stop at the first failure, whose text is left in error.
        if (!window.create(host.procedure().screen(), settings.options.scale, desktop, error) ||
            !host.procedure().recorder().open(settings.options, error) || !host.openStateLog(error)) {
            report("%s", error.c_str());
            status = 1;
        } else {
            window.setIcon(settings.programDir + "icon.bmp");
            // Only the desktop layout honours the full-screen setting at start-up.
            if (desktop && host.settings().flag(Setting::fullscreen)) window.toggleFullscreen();
            // Installed after window creation, so it replaces the handler SDL set when it opened
            // the display.
            watchDisplayLoss([&host] { host.saveBeforeDisplayLoss(); });
            // The script is handed over before the game thread starts.
            host.procedure().setScript(std::move(script));
            playInWindow(host, window, makeApplication);
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace korvane
