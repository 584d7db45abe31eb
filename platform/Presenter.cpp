// The paintPending hand-shake between the game thread and the window thread.
#include "platform/Presenter.h"

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

Presenter::Presenter(DeviceState& state, std::function<void()> requestRepaint, std::function<void(int32_t)> sleep)
    : m_state(state), m_requestRepaint(std::move(requestRepaint)), m_sleep(std::move(sleep)) {}

void Presenter::present(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, Rect area) {
    if (m_state.hiRes) area = {area.left * 2, area.top * 2, area.right * 2, area.bottom * 2};
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_frame = frame;
        m_frameWidth = frameWidth;
        m_frameHeight = frameHeight;
        m_area = m_hasArea ? unite(m_area, area) : area;
        m_hasArea = true;
        // Raised and cleared only under the lock: a late paint that found no request cannot clear this one's.
        m_paintPending.store(true, std::memory_order_release);
    }
    m_requestRepaint();
    for (int32_t i = 0; i < kPresentWaitLimit && paintPending(); ++i) m_sleep(1);
    if (!paintPending()) return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_frame = nullptr;
}

// Direct writing only while the window is active and three paints after a size message have passed.
bool Presenter::usesRawPath() {
    const bool raw = m_state.useRawFrameBuffer && m_state.isActive.load(std::memory_order_acquire) &&
                     m_gdiPaintCountdown == 0;
    if (m_gdiPaintCountdown > 0) --m_gdiPaintCountdown;
    return raw;
}

bool Presenter::paint() {
    bool painted = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_frame != nullptr && m_screen != nullptr) {
            if (usesRawPath()) {
                m_screen->paintRaw(m_frame, m_frameWidth, m_frameHeight, m_area);
            } else {
                m_screen->paintBitmap(m_frame, m_frameWidth, m_frameHeight, m_state.hiRes, m_area);
            }
            m_frame = nullptr;
            m_hasArea = false;
            painted = true;
        }
        m_paintPending.store(false, std::memory_order_release);
    }
    return painted;
}

}  // namespace korvane
