// Menus: adding items and buttons, key, shortcut and stylus choice, highlighting and the button layout.
#include "ui/Vmenu.h"

#include <cstring>

#include "runtime/Host.h"
#include "scene/GameKeys.h"
#include "text/Vtext.h"

namespace korvane {

namespace {

// Vmenu keeps its items as a linked list of child sprites with one selected item, and m_buttonSize
// picks the mode. When it is zero the menu is a vertical text list moved with up and down. When it
// is non-zero the items are picture buttons placed by layoutButtons. Every selection change runs
// unhighlight, sets m_selected, then highlight, which moves the alpha of selectedNode between full
// and m_restAlpha. In button mode, fadeSelection dims the lit button again 200 ms later. These
// globals are read when menus and items are created, so they are set before any menu is built.
uint32_t g_panelColour = 0x80606080;
bool g_touchScreen = false;
Ref<Vilib> g_buttonPictures;

constexpr int32_t kFullAlpha = kFixedOne;
constexpr int32_t kHighlightMs = 200;

// Null text counts as having no colon.
bool hasColon(const String* text) { return text != nullptr && std::strchr(text->chars(), ':') != nullptr; }

}  // namespace

void Vmenu::setDefaultPanelColour(uint32_t colour) { g_panelColour = colour; }
void Vmenu::setTouchScreen(bool touch) { g_touchScreen = touch; }
bool Vmenu::touchScreen() { return g_touchScreen; }
void Vmenu::setButtonPictures(Vilib* library) { g_buttonPictures = library; }

Vmenu::Vmenu() {
    m_fill = g_panelColour;
    m_depth = -1000 << kFixedShift;
}

Vmenu::~Vmenu() = default;

void Vmenu::drawChildren(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                         int32_t b) {
    Vsprite::drawChildren(pixels, stride, rows, l, t, r, b);
    // Only text menus draw icons here; each button shows its icon through its own child sprite.
    if (m_buttonSize != 0) return;
    for (Vsprite* item = m_firstChild; item != nullptr; item = item->m_next) {
        if (item->m_picture < 0 || !item->m_pictures) continue;
        Ref<Vpicture> icon = item->m_pictures->getPicture(item->m_picture);
        if (!icon || icon->m_height <= 0) continue;
        const int32_t size = item->m_bottom - item->m_top;
        // This fixed-point scale fits the icon to the line height; a 16-pixel line with a 32-pixel
        // icon gives half of kFixedOne.
        const int32_t scale = (size << kFixedShift) / icon->m_height;
        const int32_t x = (m_right - 2 - size) << kFixedShift;
        const int32_t y = item->m_top << kFixedShift;
        item->m_pictures->drawPicture(item->m_picture, pixels, stride, rows, l, t, r, b, x, y, scale, 0,
                                      item->m_alpha);
    }
}

Ref<Vsprite> Vmenu::addItem(const String* text, int32_t code) {
    Ref<Vtext> item = make<Vtext>();
    item->setText(text);
    item->setTag(code);
    m_height += 2;
    appendItem(item);
    m_height += 2;
    return item;
}

Ref<Vsprite> Vmenu::addText(const char* text) {
    // The code is taken before the prefix is dropped, so "0 Menu" still answers to '0' on a touch
    // screen; an empty string gives code 0.
    const int32_t code = static_cast<uint8_t>(text[0]);
    // On touch screens the key name is not shown: "0 Menu" reads "Menu".
    if (g_touchScreen && text[0] != '\0' && text[1] == ' ') text += 2;
    return addItem(String::copyOf(text, static_cast<int32_t>(std::strlen(text))), code);
}

Ref<Vsprite> Vmenu::addTextWithIcon(const char* text, int32_t picture) {
    Ref<Vsprite> item = addText(text);
    item->m_pictures = g_buttonPictures;
    // With no library the index is -1, so drawChildren skips the item and selectedTextItem still
    // treats it as text.
    item->m_picture = g_buttonPictures ? picture : -1;
    // Room for the icon at the right end of the line.
    if (g_buttonPictures) m_width += item->m_height;
    return item;
}

void Vmenu::appendItem(Vsprite* node) {
    if (m_selected) {
        // The first item appended becomes the selection, and every later one starts dimmed.
        node->setAlpha(16384);
    } else {
        m_selected = node;
    }
    addBelow(node);
}

Ref<Vsprite> Vmenu::addButton(int32_t code, int32_t picture) {
    Ref<Vsprite> button = make<Vsprite>();
    // The size is read here, so m_buttonSize must be set before adding buttons; while it stays
    // zero the menu behaves as a text list.
    button->setSize(m_buttonSize, m_buttonSize);
    button->setFill(m_fill);
    button->setTag(code);
    Ref<Vsprite> icon = make<Vsprite>();
    icon->setPicture(g_buttonPictures, picture);
    // The icon starts dim; highlight lights it because selectedNode returns the button's last
    // child.
    icon->setAlpha(m_restAlpha);
    button->addCentered(icon);
    appendItem(button);
    return button;
}

// Undoes what highlight did, on the same node: an item that wears a button picture is lit through its text
// (or icon), so dimming the wrapper instead would leave the text lit inside a dim item and the next
// highlight of that item would not show.
void Vmenu::unhighlight() {
    Ref<Vsprite> node = selectedNode();
    if (node) node->setAlpha(m_restAlpha);
}

void Vmenu::fadeSelection() {
    if (m_buttonSize == 0 || !m_selected) return;
    // Buttons fade through their icon, while a node with no children fades itself.
    Vsprite* shown = m_selected->m_firstChild ? m_selected->m_firstChild.get() : m_selected.get();
    if (shown->m_alpha > m_restAlpha && ticksBetween(m_highlightTime, host().tickCount()) > kHighlightMs) {
        shown->setAlpha(m_restAlpha);
    }
}

Ref<Vsprite> Vmenu::selectedNode() {
    // Returns the last child of the selection, or the selection itself when it has no children.
    if (!m_selected || !m_selected->m_firstChild) return m_selected;
    Vsprite* last = m_selected->m_firstChild;
    while (last->m_next) last = last->m_next;
    return Ref<Vsprite>(last);
}

Ref<Vsprite> Vmenu::selectedTextItem() {
    Ref<Vsprite> node = selectedNode();
    // Only a node without a picture index counts as text, so an item given an icon returns null
    // here.
    return node && node->m_picture < 0 ? node : nullptr;
}

void Vmenu::select(Vsprite* item) {
    unhighlight();
    m_selected = item;
    highlight();
}

Vsprite* Vmenu::itemWithCode(int32_t code) {
    for (Vsprite* item = m_firstChild; item != nullptr; item = item->m_next) {
        if (item->m_tag == code) return item;
    }
    return nullptr;
}

// A letter typed in lower case finds the item whose code is its upper case.
Vsprite* Vmenu::itemWithLetter(int32_t key) {
    Vsprite* item = itemWithCode(key);
    // A lower-case letter falls back to its upper-case code, so 'q' (113) finds the item coded 'Q'
    // (81).
    if (item == nullptr && key >= 'a' && key <= 'z') item = itemWithCode(key - 'a' + 'A');
    return item;
}

Vsprite* Vmenu::itemAt(int32_t position) {
    Vsprite* item = m_firstChild;
    // A position past the end gives null.
    for (int32_t i = 0; item != nullptr && i < position; ++i) item = item->m_next;
    return item;
}

int32_t Vmenu::itemCount() {
    int32_t count = 0;
    for (Vsprite* item = m_firstChild; item != nullptr; item = item->m_next) ++count;
    return count;
}

int32_t Vmenu::chooseByStylus(int32_t x, int32_t y) {
    if (m_buttonSize != 0) {
        for (Vsprite* button = m_firstChild; button != nullptr; button = button->m_next) {
            // Button hits include the right and bottom edges, while text rows below exclude them.
            if (x >= button->m_left && x <= button->m_right && y >= button->m_top && y <= button->m_bottom) {
                select(button);
                return button->m_tag;
            }
        }
        return -1;
    }
    if (x < m_left || x >= m_right || y < m_top || y >= m_bottom) return -1;
    for (Vsprite* item = m_firstChild; item != nullptr; item = item->m_next) {
        if (y >= item->m_top && y < item->m_bottom) {
            select(item);
            return item->m_tag;
        }
    }
    return -1;
}

int32_t Vmenu::navigate(int32_t key) {
    const int32_t count = itemCount();
    // An empty menu ignores navigation.
    if (count == 0) return 0;
    const int32_t index = selectedIndex();
    // Moving up from the first item wraps to the last, and moving down from the last wraps to the
    // first; with 3 items, down from index 2 selects index 0.
    if (key == kKeyUp) selectIndex(index == 0 ? count - 1 : index - 1);
    if (key == kKeyDown) selectIndex(index + 1 >= count ? 0 : index + 1);
    return 0;
}

int32_t Vmenu::handleKey(int32_t key, int32_t x, int32_t y) {
    fadeSelection();
    // A select key with non-zero coordinates is a stylus tap, and a miss clears the key so that it
    // is not taken as the select key below.
    if (key == kKeySelect && (x != 0 || y != 0)) {
        const int32_t code = chooseByStylus(x, y);
        if (code >= 0) return code;
        key = 0;
    }
    if (m_buttonSize == 0) {
        if (key == kKeyLeft || key == kKeyRight) {
            Ref<Vsprite> item = selectedTextItem();
            Vtext* text = dynamic_cast<Vtext*>(item.get());
            // Left and right report the selection only when its text contains ':'; otherwise they
            // return 0.
            return text != nullptr && hasColon(text->m_text) ? m_selected->m_tag : 0;
        }
        if (key == kKeyUp || key == kKeyDown) return navigate(key);
        if (key == kKeySelect || key == kKeyNewLine) return m_selected ? m_selected->m_tag : 0;
    }
    if (key == kKeyNone) return 0;
    // The key comes back as it was: a lower-case letter only moves the selection, so that the letter keys
    // that stand in for the keypad on keyboard phones never take an item by themselves.
    Vsprite* match = itemWithLetter(key);
    if (match != nullptr) select(match);
    return key;
}

void Vmenu::layoutButtons(int32_t width, int32_t height) {
    const int32_t s = m_buttonSize;
    // For width 176 and height 208: e = 48 and r = min(48, 69) = 48, so m_height = 136; with s =
    // 32 this gives v = 8 and d = 8, leftX = 0 and rightX = 144.
    const int32_t e = (width - 128) / 3 + 32;
    const int32_t r = e < height / 3 ? e : height / 3;
    m_height = 3 * r - (r - 32) / 2;
    m_width = 0;
    const int32_t v = (r - s) / 2;
    const int32_t d = ((width - 128) / 3) / 2;
    const int32_t leftX = (e - s) / 2 - d;
    const int32_t rightX = width + (e - s) / 2 + d - e;
    int32_t i = 0;
    for (Vsprite* button = m_firstChild; button != nullptr; button = button->m_next, ++i) {
        if (i < 4) {
            // The first four buttons form two columns: i & 1 picks the side and i >> 1 the row, so
            // button 3 sits at (144, 56).
            button->setPosition((i & 1) != 0 ? rightX : leftX, v + (i >> 1) * r);
        } else {
            // Later buttons share the third row, stepping e across from leftX.
            button->setPosition(leftX + (i - 4) * e, v + 2 * r);
        }
    }
}

void Vmenu::selectByCode(int32_t code) {
    for (Vsprite* item = m_firstChild; item != nullptr; item = item->m_next) {
        // The first match wins, and an item that is already selected is skipped, so its highlight
        // time is not reset.
        if (item->m_tag == code && item != m_selected.get()) {
            select(item);
            return;
        }
    }
}

void Vmenu::highlight() {
    // With nothing selected, the first item is lit.
    if (!m_selected) m_selected = m_firstChild;
    Ref<Vsprite> node = selectedNode();
    if (node) node->setAlpha(kFullAlpha);
    // fadeSelection measures its 200 ms from this time stamp.
    m_highlightTime = host().tickCount();
}

void Vmenu::selectIndex(int32_t position) {
    unhighlight();
    Vsprite* item = itemAt(position);
    if (item == nullptr) return;
    m_selected = item;
    highlight();
}

int32_t Vmenu::selectedIndex() {
    int32_t i = 0;
    for (Vsprite* item = m_firstChild; item != nullptr; item = item->m_next, ++i) {
        if (item == m_selected.get()) return i;
    }
    // A selection that is not in the list reads as index 0.
    return 0;
}

void Vmenu::setButtonAlpha(int32_t alpha) {
    if (m_buttonSize == 0) return;
    // Text menus ignore this call; the new rest level also applies to later unhighlight and
    // addButton calls.
    m_restAlpha = alpha;
    for (Vsprite* button = m_firstChild; button != nullptr; button = button->m_next) {
        // Only each button's first child is dimmed, and the selected button is dimmed too.
        if (button->m_firstChild) button->m_firstChild->setAlpha(alpha);
    }
}

}  // namespace korvane
