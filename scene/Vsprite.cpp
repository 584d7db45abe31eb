// Scene nodes: the child list, layout helpers, placement with change detection, drawing and hit tests.
#include "scene/Vsprite.h"

#include <algorithm>

#include "scene/Blend.h"
#include "scene/TextNodeMaker.h"

namespace korvane {

namespace {

// Pixels kept on each side of children stacked by addBelow. It is read through layoutMargin() at
// each layout, so a new margin affects only later layouts.
int32_t g_layoutMargin = 2;

// Rounds a 17.15 coordinate up to the next whole pixel.

uint32_t channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// One row colour of a vertical gradient from `top` to `bottom`, `f` (15 fraction bits) of the way down.
uint32_t gradientColour(uint32_t top, uint32_t bottom, int32_t f) {
    // The top byte is always 0xFF. Each channel moves linearly, so a channel going from 0 to 255
    // with f at half of kFixedOne gives 127.
    uint32_t colour = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const int32_t from = static_cast<int32_t>(channel(top, shift));
        const int32_t to = static_cast<int32_t>(channel(bottom, shift));
        const int32_t c = from + static_cast<int32_t>((static_cast<int64_t>(to - from) * f) >> kFixedShift);
        colour |= static_cast<uint32_t>(std::clamp(c, 0, 255)) << shift;
    }
    return colour;
}

// A new text node from the maker text/ registered; null while none is registered.
Ref<Vsprite> makeTextNode(const String* chars, int32_t digits) {
    const TextNodeMaker maker = textNodeMaker();
    return maker != nullptr ? maker(chars, digits) : nullptr;
}

}  // namespace

int32_t layoutMargin() { return g_layoutMargin; }
void setLayoutMargin(int32_t margin) { g_layoutMargin = margin; }

Vsprite::Vsprite() = default;

// x and y are whole pixels, shifted into fixed point. The picture sets the size and hot spot
// before the node is linked under parent.
Vsprite::Vsprite(Vsprite* parent, Vilib* library, int32_t index, int32_t x, int32_t y) {
    setPicture(library, index);
    m_x = x << kFixedShift;
    m_y = y << kFixedShift;
    // No temporary reference to this node may be taken here: its count is still 0.
    if (parent != nullptr) parent->add(this);
}

void Vsprite::add(Vsprite* child) {
    if (child == nullptr || child->m_parent) return;
    // A node cannot go under itself or its own descendants.
    for (Vsprite* node = this; node != nullptr; node = node->m_parent) {
        if (node == child) return;
    }
    // Children stay in falling depth order: a new child goes after every child of equal or greater
    // depth. Drawing follows the list, so a lower depth is drawn over a greater one, and among
    // equal depths the newest is drawn last.
    Ref<Vsprite>* link = &m_firstChild;
    while (*link && (*link)->m_depth >= child->m_depth) link = &(*link)->m_next;
    child->m_next = *link;
    *link = child;
    child->m_parent = this;
}

void Vsprite::addTextBelow(Ref<Vsprite>& text, const String* chars) {
    text = makeTextNode(chars, 0);
    if (text) addBelow(text);
}

// Stacks children downwards. With margin 2, a 0x0 node given a 40x10 child becomes 44x10 with the
// child at (2, 0). A following 30x12 child goes to (2, 10), and the node becomes 44x22.
void Vsprite::addBelow(Vsprite* child) {
    append(child);
    if (child == nullptr || child->m_parent.get() != this) return;  // refused by append
    const int32_t margin = layoutMargin();
    m_width = std::max(m_width, child->m_width + 2 * margin);
    child->setPosition(margin, m_height);
    m_height += child->m_height;
}

void Vsprite::addNumberTextBelow(Ref<Vsprite>& text, const String* chars, int32_t digits) {
    text = makeTextNode(chars, digits);
    if (text) addBelow(text);
}

// Centres the child by whole pixels with this node's current size; an odd leftover rounds down, so
// a 10 px child in 15 px sits at 2.
void Vsprite::addCentered(Vsprite* child) {
    append(child);
    if (child == nullptr || child->m_parent.get() != this) return;  // refused by append
    child->setPosition((m_width - child->m_width) >> 1, (m_height - child->m_height) >> 1);
}

void Vsprite::addTextCentered(Ref<Vsprite>& text, const String* chars) {
    text = makeTextNode(chars, 0);
    if (text) addBelowCentered(text);
}

// After addBelow has stacked the child, only x is recentred. A width of 44 with a 31 px child
// leaves 13, and the child sits at 6.5 px.
void Vsprite::addBelowCentered(Vsprite* child) {
    addBelow(child);
    if (child == nullptr || child->m_parent.get() != this) return;  // refused by append
    // Half a pixel is kept: the child is centred to the half pixel.
    child->m_x = (m_width - child->m_width) << (kFixedShift - 1);
}

void Vsprite::addNumberTextCentered(Ref<Vsprite>& text, const String* chars, int32_t digits) {
    text = makeTextNode(chars, digits);
    if (text) addBelowCentered(text);
}

// Places the child to the right, with the gap before it and again after it. A width of 0, a gap of
// 3 and a 20 px child put the child at 3 and make the width 26.
void Vsprite::addRight(Vsprite* child, int32_t gap) {
    append(child);
    if (child == nullptr || child->m_parent.get() != this) return;  // refused by append
    child->setPosition(gap + m_width, 0);
    m_width += 2 * gap + child->m_width;
    m_height = std::max(m_height, child->m_height);
}

// Unlike add, the child goes last whatever its depth, so children laid out one after another keep
// that order.
void Vsprite::append(Vsprite* child) {
    // A node already in a tree would end up in two lists; it is refused like in add.
    if (child == nullptr || child->m_parent || child == this) return;
    Ref<Vsprite>* link = &m_firstChild;
    while (*link) link = &(*link)->m_next;
    *link = child;
    child->m_parent = this;
}

void Vsprite::moveBy3(int32_t dx, int32_t dy, int32_t dz) { setPosition3(m_x3 + dx, m_y3 + dy, m_z3 + dz); }

// dx and dy are in fixed-point units, unlike setPosition's whole pixels. Nothing is invalidated
// here; place sees the move through the signature.
void Vsprite::moveBy(int32_t dx, int32_t dy) {
    m_x += dx;
    m_y += dy;
}

// A node drawn magnified (its own scale) is centred by the size it shows.
void Vsprite::centerIn(int32_t l, int32_t t, int32_t r, int32_t b) {
    const int32_t width = static_cast<int32_t>((static_cast<int64_t>(m_width) * m_scale) >> kFixedShift);
    const int32_t height = static_cast<int32_t>((static_cast<int64_t>(m_height) * m_scale) >> kFixedShift);
    int32_t y = t + ((b - height - t) >> 1);
    const int32_t x = l + ((r - width - l) >> 1);
    // A node taller than the area is moved up to end at b. With t 0, b 100 and a height of 120, y
    // is first -10 and then -20.
    if (b < height + y) y = b - height;
    setPosition(x, y);
}

// A positive request wins. Otherwise the result is one step per 300 rows and never below 1: 720
// rows give 2, 240 give 1.
int32_t interfaceScale(int32_t height, int32_t requested) {
    if (requested > 0) return requested;
    return std::max(1, height / 300);
}

// A wrapping weighted sum of the values that decide the node's bounds and look; place treats any
// different value as a change.
int32_t Vsprite::layoutSignature(int32_t x, int32_t y, int32_t scale) {
    const uint32_t sum = static_cast<uint32_t>(m_width) + 128u * static_cast<uint32_t>(m_picture) +
                         1024u * static_cast<uint32_t>(m_height) + 8u * static_cast<uint32_t>(y) + m_fill +
                         static_cast<uint32_t>(m_alpha) + static_cast<uint32_t>(x) + static_cast<uint32_t>(scale);
    return static_cast<int32_t>(sum);
}

void Vsprite::draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) {
    // A model node draws nothing itself. It hands the area to the nearest ancestor that has a
    // width and no model, and with no such ancestor nothing is drawn.
    if (m_model) {
        // The nearest enclosing view (a sized node without a model of its own) draws the model.
        for (Vsprite* view = m_parent; view != nullptr; view = view->m_parent) {
            if (view->m_width != 0 && !view->m_model) {
                view->drawModel(this, l, t, r, b);
                break;
            }
        }
    } else if (m_picture != -1) {
        if (m_pictures) {
            // Only the direct parent's alpha is combined: with half on both, the picture draws at
            // a quarter, and higher ancestors are not counted.
            const int32_t parentAlpha = m_parent ? m_parent->m_alpha : kFixedOne;
            m_pictures->drawPicture(m_picture, pixels, stride, rows, l, t, r, b, m_drawX, m_drawY, m_drawScale,
                                    m_depth >> kFixedShift, mulFixed(m_alpha, parentAlpha));
        }
    } else if (m_fill != 0) {
        // The fill's own top byte is its alpha, so 0xFFrrggbb is opaque and a top byte of 0 draws
        // nothing.
        fillRect(pixels, stride, rows, l, t, r, b, m_fill, static_cast<int32_t>(m_fill >> 24));
    } else if (m_gradient != 0 && m_height > 0) {
        // Each row's fraction is its distance below m_top times kFixedOne / m_height: with a
        // height of 4, the rows get 0, 1/4, 1/2 and 3/4 of the way.
        const int32_t step = kFixedOne / m_height;
        const int32_t alpha = static_cast<int32_t>(m_gradient >> 24);
        for (int32_t i = t; i < b; ++i) {
            hLine(pixels, stride, rows, l, i, r, gradientColour(m_fill, m_gradient, step * (i - m_top)), alpha);
        }
    }
    if (m_firstChild) drawChildren(pixels, stride, rows, l, t, r, b);
}

void Vsprite::drawChildren(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                           int32_t b) {
    for (Vsprite* child = m_firstChild; child != nullptr; child = child->m_next) {
        drawChild(child, pixels, stride, rows, l, t, r, b);
    }
}

void Vsprite::drawChild(Vsprite* child, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t,
                        int32_t r, int32_t b) {
    // A node without width acts as a group. It draws nothing itself and hands its children the
    // same area, not clipped by its own bounds.
    if (child->m_width == 0) {
        child->drawChildren(pixels, stride, rows, l, t, r, b);
        return;
    }
    const int32_t cl = std::max(l, child->m_left);
    const int32_t ct = std::max(t, child->m_top);
    const int32_t cr = std::min(r, child->m_right);
    const int32_t cb = std::min(b, child->m_bottom);
    if (cl >= cr || ct >= cb) return;
    // A model may reach beyond the node's rectangle, so its view gets the whole area.
    if (child->m_model) {
        child->draw(pixels, stride, rows, l, t, r, b);
    } else {
        child->draw(pixels, stride, rows, cl, ct, cr, cb);
    }
}

// Draws nothing in this class.
void Vsprite::drawModel(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b) {}

void Vsprite::fillRect(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b,
                       uint32_t colour, int32_t alpha) {
    // Clipped to the buffer, so a stray rectangle can never write outside it.
    if (pixels == nullptr) return;
    blendRect(pixels, stride, std::max(l, 0), std::max(t, 0), std::min(r, stride), std::min(b, rows), colour,
              alpha);
}

void Vsprite::hLine(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t y, int32_t r,
                    uint32_t colour, int32_t alpha) {
    fillRect(pixels, stride, rows, l, y, r, y + 1, colour, alpha);
}

void Vsprite::invalidateTree() {
    invalidate();
    // Bumping the signature makes the next place see a change even when the layout is the same, so
    // the bounds are recomputed and invalidated again.
    ++m_signature;
    for (Vsprite* child = m_firstChild; child != nullptr; child = child->m_next) child->invalidateTree();
}

int32_t Vsprite::getAlpha() { return m_alpha; }
Ref<Vsprite> Vsprite::getFirstChild() { return m_firstChild; }
int32_t Vsprite::getHeight() { return m_height; }
int32_t Vsprite::getTag() { return m_tag; }
int32_t Vsprite::getPictureIndex() { return m_picture; }
Ref<Vsprite> Vsprite::getParent() { return m_parent; }
int32_t Vsprite::getScale() { return m_scale; }
int32_t Vsprite::getWidth() { return m_width; }
int32_t Vsprite::getX3() { return m_x3; }
int32_t Vsprite::getY3() { return m_y3; }
int32_t Vsprite::getZ3() { return m_z3; }
int32_t Vsprite::getX() { return m_x; }
int32_t Vsprite::getY() { return m_y; }
bool Vsprite::hasParent() { return static_cast<bool>(m_parent); }

void Vsprite::removeFromParent() {
    if (m_parent) m_parent->remove(this);
}

// A sized node tests only its own rectangle, grown by margin on every side, and ignores its
// children. A node without width is hit when any of its children is.
bool Vsprite::hitTest(int32_t x, int32_t y, int32_t margin) {
    if (m_width != 0) {
        return m_left - margin <= x && x < m_right + margin && m_top - margin <= y && y < m_bottom + margin;
    }
    for (Vsprite* child = m_firstChild; child != nullptr; child = child->m_next) {
        if (child->hitTest(x, y, margin)) return true;
    }
    return false;
}

bool Vsprite::contains(int32_t x, int32_t y) { return hitTest(x, y, 0); }

// A node owns no buffer, so the area is passed up. An area with no width is dropped here, and a
// node without a parent drops everything.
void Vsprite::invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (m_parent && l < r) m_parent->invalidateRect(l, t, r, b);
}

void Vsprite::invalidate() { invalidateRect(m_left, m_top, m_right, m_bottom); }

void Vsprite::agePicture() {
    if (m_pictures) m_pictures->agePicture(m_picture);
}

void Vsprite::remove(Vsprite* child) {
    if (child == nullptr || !child->m_parent) return;
    // Unlinking may drop the last counts of the child and of this node; both must outlive the unlinking.
    Ref<Vsprite> keepChild(child);
    Ref<Vsprite> keepSelf(this);
    // The old area is marked for redraw first. Zeroing left and right then makes a later
    // invalidate of the detached node name an empty area.
    child->invalidateTree();
    child->m_left = 0;
    child->m_right = 0;
    // Only a child found in this list is unlinked; the link that held it takes the child's next.
    for (Ref<Vsprite>* link = &m_firstChild; *link; link = &(*link)->m_next) {
        if (link->get() == child) {
            *link = child->m_next;
            child->m_parent = nullptr;
            child->m_next = nullptr;
            return;
        }
    }
}

void Vsprite::removeAll() {
    while (m_firstChild) {
        Vsprite* first = m_firstChild;
        remove(first);
        // If the first child is still there, removing it cannot progress, so the loop stops
        // instead of spinning.
        if (m_firstChild.get() == first) return;
    }
}

void Vsprite::removeAllDeep() {
    while (m_firstChild) {
        Ref<Vsprite> first = m_firstChild;
        remove(first);
        if (m_firstChild == first) return;
        // The removed child is emptied after unlinking, while first still holds a reference to it.
        first->removeAllDeep();
    }
}

void Vsprite::redraw(int32_t a, int32_t b) {
    if (m_parent) m_parent->redraw(a, b);
}

void Vsprite::place(int32_t parentX, int32_t parentY, int32_t parentScale) {
    int32_t x = parentX + m_x;
    int32_t y = parentY + m_y;
    int32_t scale = m_scale;
    // At scale one the multiplications are skipped and positions simply add: a parent at 100 px
    // plus an m_x of 5 px gives 105 px, in fixed point.
    if (parentScale != kFixedOne) {
        x = parentX + mulFixed(m_x, parentScale);
        y = parentY + mulFixed(m_y, parentScale);
        scale = mulFixed(m_scale, parentScale);
    }
    // Only sized nodes track bounds. The old area is invalidated before the bounds move and the
    // new one after, so both get redrawn.
    if (m_width != 0) {
        const int32_t signature = layoutSignature(x, y, scale);
        if (signature != m_signature) {
            m_signature = signature;
            invalidate();
            computeBounds(x, y, scale);
            invalidate();
        }
    }
    // Children always get this node's position and scale, so a group without width still offsets
    // them.
    for (Vsprite* child = m_firstChild; child != nullptr; child = child->m_next) child->place(x, y, scale);
}

void Vsprite::computeBounds(int32_t x, int32_t y, int32_t scale) {
    // The scale is capped at m_maxScale. The hot spot is in whole pixels, so multiplying it by g
    // gives fixed point: x at 10 px, a hot spot of 4 and g of one give drawX 6 px, and a width of
    // 8 gives right 14.
    const int32_t g = std::min(m_maxScale, scale);
    m_drawX = static_cast<int32_t>(x - static_cast<int64_t>(m_hotX) * g);
    m_drawY = static_cast<int32_t>(y - static_cast<int64_t>(m_hotY) * g);
    m_left = ceilFixed(m_drawX);
    m_top = ceilFixed(m_drawY);
    m_right = ceilFixed(static_cast<int64_t>(g) * m_width + m_drawX);
    m_bottom = ceilFixed(static_cast<int64_t>(g) * m_height + m_drawY);
    m_drawScale = g;
}

void Vsprite::setAlpha(int32_t alpha) { m_alpha = alpha; }

void Vsprite::setHotSpot(int32_t x, int32_t y) {
    m_hotX = x;
    m_hotY = y;
}

void Vsprite::setFill(uint32_t colour) { m_fill = colour; }
void Vsprite::setGradient(uint32_t colour) { m_gradient = colour; }

bool Vsprite::setBounds(int32_t l, int32_t t, int32_t r, int32_t b) {
    // When all four edges match, it returns false and invalidates nothing. Otherwise width and
    // height follow from the edges.
    if (l == m_left && t == m_top && r == m_right && b == m_bottom) return false;
    invalidate();
    m_width = r - l;
    m_height = b - t;
    m_left = l;
    m_top = t;
    m_right = r;
    m_bottom = b;
    invalidate();
    return true;
}

void Vsprite::setTag(int32_t tag) { m_tag = tag; }

void Vsprite::setPicture(Vilib* library, int32_t index) {
    // Setting the same library and index again does nothing. A null library keeps the index but
    // leaves the size and hot spot as they were.
    if (library == m_pictures.get() && index == m_picture) return;
    m_pictures = library;
    m_picture = index;
    if (library == nullptr) return;
    Ref<Vpicture> picture = library->getPicture(index);
    // An index the library does not hold keeps the node's size.
    if (!picture) return;
    m_width = picture->m_width;
    m_height = picture->m_height;
    m_hotX = picture->m_hotX;
    m_hotY = picture->m_hotY;
}

void Vsprite::setPictureIndex(int32_t index) { setPicture(m_pictures, index); }
void Vsprite::setScale(int32_t scale) { m_scale = scale; }

void Vsprite::setSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
}

void Vsprite::setPosition3(int32_t x, int32_t y, int32_t z) {
    m_x3 = x;
    m_y3 = y;
    m_z3 = z;
}

void Vsprite::setPosition(int32_t x, int32_t y) {
    // Whole pixels are shifted into fixed point here; setPositionFixed takes values that are
    // already shifted.
    m_x = x << kFixedShift;
    m_y = y << kFixedShift;
}

void Vsprite::setPositionFixed(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
}

void Vsprite::setDepth(int32_t depth) { m_depth = depth; }

void Vsprite::playSound(const String* name) {
    if (m_parent) m_parent->playSound(name);
}

void Vsprite::playSoundSpaced(const String* name, int32_t interval) {
    if (m_parent) m_parent->playSoundSpaced(name, interval);
}

void discardTree(Vsprite* node) {
    if (node == nullptr) return;
    // Holds the node so it survives losing its parent's reference, then empties the whole subtree
    // below it.
    Ref<Vsprite> held = node;
    node->removeFromParent();
    node->removeAllDeep();
}

}  // namespace korvane
