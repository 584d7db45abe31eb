// The one loop that owns time. Each pass: the size the window asked for is applied, one command is read,
// the top screen is ticked, the screens opened or closed during the tick are switched, and the top screen
// is drawn; then the loop waits out the period the screen asked for. Native backends run it to the end;
// the browser runs one pass whenever its animation frame finds the next tick due.
#pragma once
#include <cstdint>
#include <vector>

#include "game/GameScreen.h"
#include "runtime/Object.h"

namespace korvane {

class V3dView;

class FrameLoop {
public:
    // The view is the screen's root: its size, input, frame clock and stop flag. `applySize` is the
    // application's, which lays out the battle's views too.
    explicit FrameLoop(V3dView* view);

    // Opens the first screen and draws it.
    void start(Ref<GameScreen> first);
    // Screen changes asked for during a tick (or an enter, leave or resume) take effect after it, in order.
    void push(Ref<GameScreen> screen);
    void replace(Ref<GameScreen> screen);
    void pop(int32_t result);

    // One pass: size, command, tick, switch, draw. False once the game has stopped (nothing was drawn).
    bool pass();
    // The wait after the drawn frame (native backends: the loop sleeps; the browser: the tick's due time).
    void waitOut();
    // Milliseconds until the next pass is due (0: now).
    int32_t dueIn() const;
    // Passes and waits until the game stops; then every screen is left.
    void run();
    // Leaves every open screen, top first.
    void closeAll();

    GameScreen* top() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    bool running() const;

private:
    enum class Change { push, replace, pop };
    struct Request {
        Change change;
        Ref<GameScreen> screen;
        int32_t result;
    };
    void settle();
    void open(Ref<GameScreen> screen);
    void layoutAll();

    V3dView* m_view;
    std::vector<Ref<GameScreen>> m_stack;
    std::vector<Request> m_requests;
};

}  // namespace korvane
