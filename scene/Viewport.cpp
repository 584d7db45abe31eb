// Viewports: dirty-rectangle redrawing and presentation, the key ring, the frame clock and transitions.
#include "scene/Viewport.h"

#include <algorithm>

#include "runtime/Lanes.h"
#include "scene/DirtyRects.h"

namespace korvane {

namespace {

constexpr int32_t kStripSize = 20;
constexpr int32_t kFadeSteps = 18;
constexpr int32_t kStripMs = 10;
constexpr int32_t kFrameMs = 64;

uint32_t* frameOf(const Viewport& view) { return reinterpret_cast<uint32_t*>(view.m_pixels.data()); }

// Rows the buffer really holds, so a size changed behind setSize's back never reaches past it.
int32_t bufferRows(const Viewport& view) {
    return view.m_width > 0 ? std::min(view.m_height, view.m_pixels.length() / view.m_width) : 0;
}

// The top viewport shows the area on the display; a nested one reports it to its parent.
void presentArea(Viewport& view, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (view.m_display) {
        host().present(view.m_display, frameOf(view), view.m_width, bufferRows(view), l, t, r, b);
    } else if (view.m_parent) {
        view.m_parent->invalidateRect(l + view.m_left, t + view.m_top, r + view.m_left, b + view.m_top);
    }
}

// Clips a rectangle to the buffer; false when nothing of it is left.
bool clipToBuffer(const Viewport& view, int32_t& l, int32_t& t, int32_t& r, int32_t& b) {
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, view.m_width);
    b = std::min(b, bufferRows(view));
    return l < r && t < b;
}

// Draws the tree into the viewport's own buffer within l, t, r, b and shows the result; only what the
// buffer holds is drawn and shown.
void drawAndPresent(Viewport& view, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!clipToBuffer(view, l, t, r, b)) return;
    view.Vsprite::draw(frameOf(view), view.m_width, bufferRows(view), l, t, r, b);
    presentArea(view, l, t, r, b);
}

}  // namespace

Viewport::Viewport() : m_dirty(allocInt(4 * kMaxDirtyRects)) {}

void Viewport::draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) {
    // Only what both the target and this buffer hold is copied.
    l = std::max({l, 0, m_left});
    t = std::max({t, 0, m_top});
    r = std::min({r, stride, m_left + m_width});
    b = std::min({b, rows, m_top + bufferRows(*this)});
    if (pixels == nullptr || l >= r || t >= b) return;
    const uint32_t* from = frameOf(*this) + static_cast<int64_t>(t - m_top) * m_width + (l - m_left);
    uint32_t* to = pixels + static_cast<int64_t>(t) * stride + l;
    copyPixelRows(from, m_width, to, stride, r - l, b - t);
}

void Viewport::invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (m_parent) {
        m_parent->invalidateRect(l, t, r, b);
        return;
    }
    l = std::max(l, m_left);
    t = std::max(t, m_top);
    r = std::min(r, m_right);
    b = std::min(b, m_bottom);
    if (l >= r || t >= b) return;
    addDirtyRect(m_dirty, m_dirtyCount, l, t, r, b);
}

void Viewport::redraw(int32_t a, int32_t b) {
    if (!isRunning()) return;
    place(0, 0, kFixedOne);
    int32_t rects[4 * kMaxDirtyRects];
    const int32_t count = takeDirtyRects(rects);
    for (int32_t i = 0; i < count; i += 4) {
        drawAndPresent(*this, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    }
}

// The list is emptied before drawing, so anything invalidated while drawing waits for the next frame.
int32_t Viewport::takeDirtyRects(int32_t* rects) {
    const int32_t count = std::min(m_dirtyCount, 4 * kMaxDirtyRects);
    std::copy(m_dirty.data(), m_dirty.data() + count, rects);
    m_dirtyCount = 0;
    return count;
}

bool Viewport::clipToFrame(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const { return clipToBuffer(*this, l, t, r, b); }

int32_t Viewport::frameRows() const { return bufferRows(*this); }

void Viewport::presentFrameArea(int32_t l, int32_t t, int32_t r, int32_t b) { presentArea(*this, l, t, r, b); }

void Viewport::setSize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (width == m_width && height == m_height && m_pixels.length() == pixels) return;
    deleteInt(m_pixels);
    m_pixels = allocInt(static_cast<int32_t>(std::min<int64_t>(pixels, INT32_MAX)));
    m_width = width;
    m_height = height;
    m_left = 0;
    m_top = 0;
    m_right = width;
    m_bottom = height;
    m_dirtyCount = 0;
    invalidateRect(0, 0, width, height);
}

void Viewport::playSound(const String* name) {
    if (m_soundOff || !isRunning()) return;
    host().playSound(name);
    m_lastSoundTick = host().tickCount();
}

void Viewport::playSoundSpaced(const String* name, int32_t interval) {
    if (m_soundOff || !isRunning()) return;
    const int32_t now = host().tickCount();
    const int32_t since = ticksBetween(m_lastSoundTick, now);
    if (since >= 0 && since < interval) return;
    host().playSound(name);
    m_lastSoundTick = now;
}

void Viewport::runEngine(uintptr_t id, int32_t revs, int32_t level) {
    if (m_soundOff || !isRunning()) return;
    host().runEngine(id, revs, level);
}

void Viewport::fadeOutMusic() {
    if (m_soundOff || !isRunning()) return;
    host().fadeOutMusic();
}

void Viewport::dispose() {
    removeAll();
    deleteInt(m_pixels);
    m_width = 0;
    m_height = 0;
    // Stored rectangles would point into the buffer just dropped.
    m_dirtyCount = 0;
}

void Viewport::fadeIn(Vsprite* node, int32_t shift) {
    if (node == nullptr) return;
    waitFrame(0);
    waitFrame(0);
    shift = std::clamp(shift, 0, 31);
    int64_t alpha = 2048;
    while (alpha < kFixedOne && isRunning()) {
        node->setAlpha(static_cast<int32_t>(alpha));
        renderAndWait(0, 0);
        // At least one step a frame, so a stalled clock cannot hold the fade forever.
        alpha += std::max<int64_t>(static_cast<int64_t>(m_frameTime) << shift, 1);
    }
    node->setAlpha(kFixedOne);
}

void Viewport::fadeOut(int32_t duration) {
    m_fadeDuration = duration;
    m_fadeLeft = duration;
    m_fadeSteps = m_pixels.empty() ? 0 : kFadeSteps;
}

void Viewport::setDisplay(Vdisplay* display) {
    m_display = display;
    m_lastFrame = host().tickCount();
}

bool Viewport::isRunning() { return m_stop.load(std::memory_order_acquire) == 0; }

// Writer side of the ring (the window thread): the slot is filled before the release store of the index
// publishes it; the acquire load of the read index makes sure the reader is done with the slot.
void Viewport::queueKey(int32_t code) {
    const int32_t write = m_keyWrite.load(std::memory_order_relaxed);
    const int32_t next = (write + 1) % kKeyRingSize;
    if (next == m_keyRead.load(std::memory_order_acquire)) return;
    m_keyQueue[write].store(static_cast<int8_t>(code), std::memory_order_relaxed);
    m_keyWrite.store(next, std::memory_order_release);
}

bool Viewport::isKeyDown(int32_t code) {
    if (code < 0 || code > kLastHeldKey) return false;
    return (m_keyBits[code >> 5].load(std::memory_order_acquire) >> (code & 31)) & 1u;
}

void Viewport::keyDown(int32_t code) {
    if (code >= 0 && code <= kLastHeldKey) m_keyBits[code >> 5].fetch_or(1u << (code & 31), std::memory_order_release);
    queueKey(code);
}

// Reader side (the game thread): the acquire load of the write index makes the slot's code visible.
int32_t Viewport::nextKey() {
    if (m_keptKey != 0) {
        const int32_t kept = m_keptKey;
        m_keptKey = 0;
        return kept;
    }
    const int32_t read = m_keyRead.load(std::memory_order_relaxed);
    if (read == m_keyWrite.load(std::memory_order_acquire)) return 0;
    const int32_t code = m_keyQueue[read].load(std::memory_order_relaxed);
    m_keyRead.store((read + 1) % kKeyRingSize, std::memory_order_release);
    return code;
}

int32_t Viewport::peekKey() {
    if (m_keptKey != 0) return m_keptKey;
    const int32_t read = m_keyRead.load(std::memory_order_relaxed);
    if (read == m_keyWrite.load(std::memory_order_acquire)) return 0;
    return m_keyQueue[read].load(std::memory_order_relaxed);
}

bool Viewport::keyMatches(int32_t pressed, int32_t key) { return pressed == key || isKeyDown(key); }

void Viewport::keyUp(int32_t code) {
    if (code >= 0 && code <= kLastHeldKey) {
        m_keyBits[code >> 5].fetch_and(~(1u << (code & 31)), std::memory_order_release);
    }
}

void Viewport::dropKeys() {
    bool away = false;
    for (int32_t key = nextKey(); key != 0; key = nextKey()) {
        if (key == kKeySoftRight && !host().windowActive()) away = true;
    }
    m_keptKey = away ? kKeySoftRight : 0;
}

bool Viewport::hasKey() {
    if (m_keptKey != 0) return true;
    return m_keyRead.load(std::memory_order_relaxed) != m_keyWrite.load(std::memory_order_acquire);
}

void Viewport::renderAndWait(int32_t a, int32_t b) {
    redraw(a, b);
    waitFrame(kFrameMs);
}

void Viewport::run() {}

void Viewport::start() {}

bool Viewport::runDue() { return false; }

int32_t Viewport::dueIn() { return 0; }

bool Viewport::isVisible(Vsprite* node) {
    // Only the first child stands in for a node without an area of its own.
    for (Vsprite* n = node; n != nullptr; n = n->m_firstChild) {
        if (n->m_left < n->m_right && n->m_right > 0 && n->m_left < m_width && n->m_bottom > 0 &&
            n->m_top < m_height) {
            return true;
        }
    }
    return false;
}

void Viewport::waitFrame(int32_t period) {
    if (!isRunning()) return;
    int32_t now = host().tickCount();
    const int32_t target = static_cast<int32_t>(static_cast<uint32_t>(m_lastFrame) + static_cast<uint32_t>(period));
    const int32_t early = ticksBetween(now, target);
    if (early > 0) {
        host().sleep(early);
        now = target;
    }
    m_frameTime = ticksBetween(m_lastFrame, now);
    m_lastFrame = now;
}

void Viewport::wipeColumns() { beginWipe(true); }

void Viewport::wipeRows() { beginWipe(false); }

// Nothing is revealed when nothing changed: the wipe is over before it began.
void Viewport::beginWipe(bool columns) {
    place(0, 0, kFixedOne);
    m_wipeColumns = columns;
    m_wipeAt = 0;
    m_wipeRows = bufferRows(*this);
    m_wipeEnd = m_dirtyCount == 0 ? 0 : columns ? m_width : m_wipeRows;
}

bool Viewport::wiping() const { return m_wipeAt < m_wipeEnd; }

void Viewport::wipeStep() {
    if (!wiping()) return;
    const int32_t i = m_wipeAt;
    const int32_t end = std::min(i + kStripSize, m_wipeEnd);
    if (m_wipeColumns) {
        drawAndPresent(*this, i, 0, end, m_wipeRows);
    } else {
        drawAndPresent(*this, 0, i, m_width, end);
    }
    m_wipeAt = end;
    // The whole buffer is drawn: what was dirty is done.
    if (!wiping()) m_dirtyCount = 0;
}

int32_t Viewport::wipePeriod() const { return kStripMs; }

bool Viewport::fading() const { return m_fadeSteps > 0 && m_fadeLeft >= 0; }

void Viewport::fadeStep() {
    if (!fading()) return;
    uint32_t* frame = frameOf(*this);
    for (int32_t i = 0; i < m_pixels.length(); ++i) frame[i] -= (frame[i] >> 3) & 0x1F1F1F;
    int32_t l = 0, t = 0, r = m_width, b = m_height;
    if (clipToBuffer(*this, l, t, r, b)) presentArea(*this, l, t, r, b);
    --m_fadeSteps;
}

int32_t Viewport::fadePeriod() const { return m_fadeDuration / kFadeSteps; }

void Viewport::fadeWaited() { m_fadeLeft -= m_frameTime; }

}  // namespace korvane
