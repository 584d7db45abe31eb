// Key, character and stylus messages delivered to the application as game keys.
#include "platform/InputHandler.h"

#include "platform/KeyTable.h"
#include "scene/GameKeys.h"

namespace korvane {

void InputHandler::setApplication(Viewport* application) {
    m_application = application;
    if (m_desktop != nullptr) m_desktop->setApplication(application);
}

bool InputHandler::keyDownMessage(int32_t platformKey) {
    if (m_application == nullptr) return false;
    if (m_desktop != nullptr) return m_desktop->inputDown(platformKey);
    const int32_t key = translateKey(platformKey, m_state.hasKeyboard);
    if (key <= 0) return false;
    // A select key is a press, not the last tap again: the game reads a pending tap with the select key.
    if (key == kKeySelect) setTap(0, 0);
    if (bool* held = heldFlag(platformKey)) *held = true;
    m_application->keyDown(key);
    return true;
}

// Escape and the soft keys also press at their release, because some phones report only the release; a
// key whose down message came is not pressed a second time, so one press acts once.
bool InputHandler::keyUpMessage(int32_t platformKey) {
    if (m_application == nullptr || platformKey == kPlatformAction) return false;
    if (m_desktop != nullptr) return m_desktop->inputUp(platformKey);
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
        case kPlatformEscape: return &m_escapeHeld;
        case kPlatformF1: return &m_f1Held;
        case kPlatformF2: return &m_f2Held;
        default: return nullptr;
    }
}

// The desktop's keys all come as key messages; a typed letter would only reach the game twice.
void InputHandler::characterMessage(int32_t code) {
    if (m_application == nullptr || m_desktop != nullptr || code < 1 || code > 127) return;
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
    m_application->keyDown(kKeySelect);
}

void InputHandler::stylusUp(int32_t x, int32_t y) {
    if (m_application == nullptr) return;
    setTap(toGame(x), toGame(y));
    m_application->keyUp(kKeySelect);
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

void InputHandler::padButton(int32_t code, bool down) {
    if (m_desktop != nullptr) {
        if (m_application == nullptr) return;
        if (down) {
            m_desktop->inputDown(code);
        } else {
            m_desktop->inputUp(code);
        }
        return;
    }
    const int32_t key = handheldKeyOfPadButton(code);
    if (key == 0) return;
    if (down) {
        keyDownMessage(key);
    } else {
        keyUpMessage(key);
    }
}

}  // namespace korvane
