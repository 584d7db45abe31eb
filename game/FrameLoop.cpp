// The frame loop: the screens' stack, one pass per tick, and the wait the top screen asks for.
#include "game/FrameLoop.h"

#include <algorithm>

#include "engine3d/V3dView.h"

namespace korvane {

FrameLoop::FrameLoop(V3dView* view) : m_view(view) {}

bool FrameLoop::running() const { return m_view->isRunning(); }

// Requests are settled before drawing, so the first screen is entered only while the game runs,
// and it is drawn once with fraction 0 before its first tick.
void FrameLoop::start(Ref<GameScreen> first) {
    push(std::move(first));
    settle();
    if (running() && top() != nullptr) top()->draw(0);
}

void FrameLoop::push(Ref<GameScreen> screen) { m_requests.push_back({Change::push, std::move(screen), 0}); }

void FrameLoop::replace(Ref<GameScreen> screen) { m_requests.push_back({Change::replace, std::move(screen), 0}); }

void FrameLoop::pop(int32_t result) { m_requests.push_back({Change::pop, nullptr, result}); }

// The ticked screen is held by a reference, so it stays alive through its own tick and through
// settle even if it pops or replaces itself.
bool FrameLoop::pass() {
    if (top() == nullptr) return false;
    // A true result means the size changed, so every open screen is laid out again, not just the
    // top.
    if (m_view->applySize()) layoutAll();
    Command command(m_view);
    Ref<GameScreen> ticked = top();
    ticked->tick(command);
    settle();
    if (!running() || top() == nullptr) return false;
    top()->draw(0);
    return true;
}

// A screen asking for no wait (a negative period) goes on at once.
void FrameLoop::waitOut() {
    const int32_t period = top() != nullptr ? top()->period() : kTickMs;
    if (period >= 0) m_view->waitFrame(period);
}

int32_t FrameLoop::dueIn() const {
    const int32_t period = top() != nullptr ? top()->period() : kTickMs;
    if (period < 0) return 0;
    // The last frame's time and the period are added as unsigned, so the sum can wrap instead of
    // overflowing: a frame at 1000 with period 64 is due at 1064, and at tick 1030 that gives 34
    // ms; an overdue tick gives 0 after the max.
    const int32_t due = static_cast<int32_t>(static_cast<uint32_t>(m_view->m_lastFrame) + static_cast<uint32_t>(period));
    return std::max(ticksBetween(host().tickCount(), due), 0);
}

void FrameLoop::run() {
    if (top() == nullptr) return;
    // Each loop waits first and then passes, and it ends on the first pass that finds the game
    // stopped or the stack empty.
    do {
        waitOut();
    } while (pass());
    closeAll();
}

void FrameLoop::closeAll() {
    // Pending requests are dropped, so nothing opens while the screens close; each screen is left
    // top first and loses its loop pointer.
    m_requests.clear();
    while (!m_stack.empty()) {
        Ref<GameScreen> screen = m_stack.back();
        m_stack.pop_back();
        screen->leave();
        screen->m_loop = nullptr;
    }
}

// Once the game has stopped, screens still close (what they do on closing, such as saving, still
// happens) but none opens.
void FrameLoop::settle() {
    // The size is read again on each step because enter, leave and resume may queue more requests,
    // which this same settle handles. Each request is copied, since appending may move the vector.
    for (size_t i = 0; i < m_requests.size(); ++i) {
        Request request = m_requests[i];
        if (request.change != Change::pop) {
            if (!running()) continue;
            if (request.change == Change::replace && !m_stack.empty()) {
                Ref<GameScreen> old = m_stack.back();
                m_stack.pop_back();
                old->leave();
                old->m_loop = nullptr;
            }
            open(request.screen);
            continue;
        }
        // A pop with nothing open is ignored, and resume runs only if a screen remains beneath.
        if (m_stack.empty()) continue;
        Ref<GameScreen> old = m_stack.back();
        m_stack.pop_back();
        old->leave();
        old->m_loop = nullptr;
        if (top() != nullptr) top()->resume(request.result);
    }
    m_requests.clear();
}

void FrameLoop::open(Ref<GameScreen> screen) {
    // The loop is set before enter, so a screen can already ask for changes while it is being
    // entered.
    screen->m_loop = this;
    m_stack.push_back(screen);
    screen->enter();
}

void FrameLoop::layoutAll() {
    // Layout iterates over a copy of the stack, so the stack may change during it.
    const std::vector<Ref<GameScreen>> screens = m_stack;
    for (const Ref<GameScreen>& screen : screens) screen->layout();
}

}  // namespace korvane
