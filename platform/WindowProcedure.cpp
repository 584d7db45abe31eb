// Window messages shared by the SDL and headless backends.
#include "platform/WindowProcedure.h"

#include <utility>

#include "runtime/Diagnostic.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {

// The screen as the person holds it: the profile's size, or the options' one, turned by --rotate.
void screenSize(const Options& options, const DeviceProfile& profile, int32_t& width, int32_t& height) {
    width = options.width > 0 ? options.width : profile.width;
    height = options.height > 0 ? options.height : profile.height;
    if (options.rotate != 0) std::swap(width, height);
}

// A screen too large to draw in a frame's time is drawn smaller, and said once.
void fitDrawnSize(int32_t& width, int32_t& height) {
    const ScreenSize drawn = drawnScreenSize(width, height);
    if (drawn.width == width && drawn.height == height) return;
    report("a %d x %d screen is drawn at %d x %d", width, height, drawn.width, drawn.height);
    width = drawn.width;
    height = drawn.height;
}

}  // namespace

WindowProcedure::WindowProcedure(const Options& options, const DeviceProfile& profile,
                                 std::function<void()> requestRepaint, std::function<void(int32_t)> sleep)
    : m_rotate(options.rotate),
      m_presenter(m_state, std::move(requestRepaint), std::move(sleep)),
      m_input(m_state),
      m_runMs(options.runMs) {
    int32_t width = 0;
    int32_t height = 0;
    screenSize(options, profile, width, height);
    fitDrawnSize(width, height);
    // The raw frame buffer is used when the screen describes one in the 5-6-5 layout.
    m_screen = std::make_unique<Screen>(width, height, m_rotate, profile.rawFrameBuffer && !options.noRawFrameBuffer);
    const RawFrameBufferInfo& info = m_screen->frameBufferInfo();
    detectDevice(m_state, profile.platformText, profile.oemText, width, height,
                 isRgb565FrameBuffer(info.format, info.bitsPerPixel));
    m_presenter.setScreen(*m_screen);
    sizeMessage(width, height);
}

void WindowProcedure::setApplication(Viewport* application) {
    m_application = application;
    m_input.setApplication(application);
}

// A new client size is a new device screen here: the window always fills the screen. One too large to
// draw in a frame's time is drawn smaller and magnified.
void WindowProcedure::sizeMessage(int32_t width, int32_t height) {
    fitDrawnSize(width, height);
    if (width != m_state.screenWidth || height != m_state.screenHeight) {
        m_screen = std::make_unique<Screen>(width, height, m_rotate, m_state.useRawFrameBuffer);
        m_presenter.setScreen(*m_screen);
    }
    m_state.screenWidth = width;
    m_state.screenHeight = height;
    m_presenter.sizeChanged();
    if (m_application != nullptr) m_application->setSize(gameWidth(), gameHeight());
}

// Losing the focus opens the game menu, so the game is paused when the player comes back.
void WindowProcedure::activateMessage(bool active) {
    // The game reads the focus when it takes the key, so the focus is lost before the key is given.
    m_state.isActive.store(active, std::memory_order_release);
    if (!active && m_application != nullptr) m_application->keyDown(kKeySoftRight);
}

void WindowProcedure::closeMessage() {
    m_closed.store(true, std::memory_order_release);
    stopGame();
}

void WindowProcedure::stopGame() {
    if (m_application != nullptr) m_application->m_stop.store(1, std::memory_order_release);
}

void WindowProcedure::deliverDue(int64_t elapsedMs) {
    while (m_nextEvent < m_script.size() && m_script[m_nextEvent].ms <= elapsedMs) deliver(m_script[m_nextEvent++]);
    if (m_runMs >= 0 && elapsedMs >= m_runMs) stopGame();
}

void WindowProcedure::deliver(const ScriptEvent& event) {
    switch (event.action) {
        case ScriptAction::keyDown: m_input.keyDownMessage(event.a); break;
        case ScriptAction::keyUp: m_input.keyUpMessage(event.a); break;
        case ScriptAction::character: m_input.characterMessage(event.a); break;
        case ScriptAction::stylusDown:
            m_penDown = true;
            m_input.stylusDown(event.a, event.b);
            break;
        case ScriptAction::stylusMove: m_input.stylusMove(event.a, event.b, m_penDown ? kLeftButton : 0); break;
        case ScriptAction::stylusUp:
            m_penDown = false;
            m_input.stylusUp(event.a, event.b);
            break;
        case ScriptAction::resize: sizeMessage(event.a, event.b); break;
        case ScriptAction::focusOut: activateMessage(false); break;
        case ScriptAction::focusIn: activateMessage(true); break;
        case ScriptAction::quit: closeMessage(); break;
    }
}

bool WindowProcedure::paint(int64_t elapsedMs) {
    if (!m_presenter.paint()) return false;
    m_recorder.framePresented(elapsedMs);
    return true;
}

}  // namespace korvane
