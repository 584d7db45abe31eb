// Reading one tick's input from the view the window thread hands it to.
#include "game/Command.h"

#include "scene/Viewport.h"

namespace korvane {

Command::Command(Viewport* input) : m_input(input) {
    if (input == nullptr) return;
    for (int32_t key = 0; key <= kKeyDigit9; ++key) {
        if (input->isKeyDown(key)) m_held |= uint64_t{1} << key;
    }
    tapX = input->m_tapX.load(std::memory_order_acquire);
    tapY = input->m_tapY.load(std::memory_order_acquire);
}

int32_t Command::takeKey() { return m_input != nullptr ? m_input->nextKey() : kKeyNone; }

bool Command::keyWaiting() const { return m_input != nullptr && m_input->hasKey(); }

}  // namespace korvane
