// A screen of the game as a state of the frame loop: entered, ticked once per tick with that tick's
// command, drawn (any number of times between ticks), and left. A screen never waits: what it waits for
// (a key, a fade, the end of a wipe) is its state, and it tells the loop how long the next tick is away.
#pragma once
#include <cstdint>

#include "game/Command.h"
#include "runtime/Object.h"

namespace korvane {

class FrameLoop;

// The handheld frame: one tick every 64 ms.
constexpr int32_t kTickMs = 64;

class GameScreen : public Object {
public:
    // Builds what the screen shows. A screen opened within a tick is drawn before it is first ticked.
    virtual void enter() {}
    // One tick: what follows the last frame's wait, then the work before the next frame is drawn.
    virtual void tick(Command& command) = 0;
    // Draws and presents the frame; `fraction` is how far (of 32768) the next tick is: 0 on the handheld
    // profiles, which draw once per tick.
    virtual void draw(int32_t fraction) = 0;
    // Takes down what the screen showed.
    virtual void leave() {}
    // The screen opened over this one has ended with `result`; this one goes on from where it opened it.
    virtual void resume(int32_t /*result*/) {}
    // The screen's size changed: what depends on it is placed again.
    virtual void layout() {}
    // Milliseconds from this frame to the next tick.
    virtual int32_t period() { return kTickMs; }

    // The loop running the screen (set when it is opened).
    FrameLoop* m_loop = nullptr;
};

}  // namespace korvane
