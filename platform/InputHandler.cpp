// Key, character and stylus messages delivered to the application as game keys.
#include "platform/InputHandler.h"

#include "platform/KeyTable.h"

namespace korvane {

bool InputHandler::keyDownMessage(int32_t platformKey) {
    if (m_application == nullptr) return false;
    const int32_t key = translateKey(platformKey, m_state.hasKeyboard);
    if (key <= 0) return false;
    // A select key is a press, not the last tap again: the game reads a pending tap with key 5.
    if (key == 5) setTap(0, 0);
    if (bool* held = heldFlag(platformKey)) *held = true;
    m_application->keyDown(key);
    return true;
}

// Escape and the soft keys also press at their release, because some phones report only the release; a
// key whose down message came is not pressed a second time, so one press acts once.
bool InputHandler::keyUpMessage(int32_t platformKey) {
    if (m_application == nullptr || platformKey == kKeyAction) return false;
    const int32_t key = translateKey(platformKey, m_state.hasKeyboard);
    if (key <= 0) return false;
    if (bool* held = heldFlag(platformKey)) {
        if (!*held) m_application->keyDown(key);
        *held = false;
    }
    m_application->keyUp(key);
    return true;
}

bool* InputHandler::heldFlag(int32_t platformKey) {
    switch (platformKey) {
        case kKeyEscape: return &m_escapeHeld;
        case kKeyF1: return &m_f1Held;
        case kKeyF2: return &m_f2Held;
        default: return nullptr;
    }
}

void InputHandler::characterMessage(int32_t code) {
    if (m_application == nullptr || code < 1 || code > 127) return;
    if (translateKey(code, m_state.hasKeyboard) != 0) return;
    m_application->keyDown(code);
    m_application->keyUp(code);
}

void InputHandler::setTap(int32_t x, int32_t y) {
    m_application->m_tapX.store(x, std::memory_order_relaxed);
    m_application->m_tapY.store(y, std::memory_order_release);
}

void InputHandler::stylusDown(int32_t x, int32_t y) {
    if (m_application == nullptr) return;
    x = toGame(x);
    y = toGame(y);
    setTap(x, y);
    m_state.lastStylusX = x;
    m_state.lastStylusY = y;
    m_application->keyDown(5);
}

void InputHandler::stylusUp(int32_t x, int32_t y) {
    if (m_application == nullptr) return;
    setTap(toGame(x), toGame(y));
    m_application->keyUp(5);
}

void InputHandler::stylusMove(int32_t x, int32_t y, int32_t buttons) {
    if (m_application == nullptr || buttons != kLeftButton) return;
    x = toGame(x);
    y = toGame(y);
    m_application->m_dragX.fetch_add(x - m_state.lastStylusX, std::memory_order_release);
    m_application->m_dragY.fetch_add(y - m_state.lastStylusY, std::memory_order_release);
    m_state.lastStylusX = x;
    m_state.lastStylusY = y;
}

}  // namespace korvane
