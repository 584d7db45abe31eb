// One tick's input: the platform's keys and taps read once at the start of the tick, and handed to the
// screen that is ticked. The key pressed this tick is taken from the queue by whoever acts on it, so a
// screen that opens another in the middle of a tick leaves the next key to the new one, as on the device.
#pragma once
#include <cstdint>

#include "scene/GameKeys.h"

namespace korvane {

class Viewport;

class Command {
public:
    Command() = default;
    // The held keys and the stylus of the view as they stand now; keys are taken from its queue.
    explicit Command(Viewport* input);

    // The next key pressed (0 when none): taken from the queue, so each call gives the next one.
    int32_t takeKey();
    // Whether a key is waiting in the queue.
    bool keyWaiting() const;
    // Whether a key (up to the digit 9) is held down.
    bool held(int32_t key) const { return key >= 0 && key <= kKeyDigit9 && ((m_held >> key) & 1u) != 0; }

    // Where the stylus last went down or up this tick (x 0: no tap).
    int32_t tapX = 0;
    int32_t tapY = 0;

private:
    Viewport* m_input = nullptr;
    uint64_t m_held = 0;
};

}  // namespace korvane
