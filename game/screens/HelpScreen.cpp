// The help screen.
#include "game/screens/HelpScreen.h"

#include "game/App.h"
#include "game/FrameLoop.h"
#include "game/UiScale.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {

constexpr uint32_t kPanelFill = 0x80606080;
// The panel and its pictures share a column of 240 pixels (the screen's width on narrower screens); the
// pictures, drawn at half size, stand in a strip beside the text so that they never cover it.
constexpr int32_t kColumnWidth = 240;
constexpr int32_t kPictureScale = kFixedOne / 2;
constexpr int32_t kStripWidth = 22;
constexpr int32_t kClosePicture = 35;
constexpr int32_t kPageUpPicture = 40;
constexpr int32_t kPageDownPicture = 34;
constexpr int32_t kCloseTop = 6;
constexpr int32_t kPageUpTop = 64;
constexpr int32_t kPageDownLift = 10;
// The pictures answer taps from 36 pixels left to 20 pixels right of the panel's edge, and 24 pixels
// below each picture.
constexpr int32_t kTapLeft = 36;
constexpr int32_t kTapRight = 20;
constexpr int32_t kTapSlack = 24;

enum class HelpAction { none, pageUp, pageDown, close };

bool hits(Vsprite* picture, int32_t y, int32_t factor) {
    return picture->hasParent() && y >= picture->m_top && y < picture->m_bottom + kTapSlack * factor;
}

Ref<Vsprite> pictureNode(Vilib* pictures, int32_t index) {
    Ref<Vsprite> node = make<Vsprite>();
    node->setPicture(pictures, index);
    node->setScale(kPictureScale);
    return node;
}

// Shows or hides a page picture as the text allows scrolling that way.
void showIf(Vsprite* screen, Vsprite* picture, bool shown) {
    if (shown && !picture->hasParent()) screen->add(picture);
    if (!shown && picture->hasParent()) screen->remove(picture);
}

void placeHelp(Vsprite* screen, HelpView& view, int32_t width, int32_t height) {
    const int32_t column = std::min(kColumnWidth, width);
    const int32_t left = (width - column) / 2;
    view.scrolled = std::clamp(view.scrolled, 0, view.lastScroll(height));
    view.panel->setPosition(left, -view.scrolled);
    view.edge = (left + view.panel->m_width) * view.factor;
    const int32_t pictureX = left + view.panel->m_width + 1;
    const int32_t pageDownHeight = (view.pageDown->m_height * kPictureScale) >> kFixedShift;
    view.close->setPosition(pictureX, kCloseTop);
    view.pageUp->setPosition(pictureX, kPageUpTop);
    view.pageDown->setPosition(pictureX, height - kPageDownLift - pageDownHeight);
    showIf(screen, view.pageUp, view.scrolled > 0);
    showIf(screen, view.pageDown, view.scrolled < view.lastScroll(height));
}

HelpAction tapAction(const HelpView& view, int32_t x, int32_t y) {
    if (x < view.edge - kTapLeft * view.factor || x > view.edge + kTapRight * view.factor) return HelpAction::none;
    if (hits(view.close, y, view.factor)) return HelpAction::close;
    if (hits(view.pageUp, y, view.factor)) return HelpAction::pageUp;
    if (hits(view.pageDown, y, view.factor)) return HelpAction::pageDown;
    return HelpAction::none;
}

// Up, down and their digits page; a tap (key 5 with a position) acts by the picture it hits, and elsewhere
// leaves the stylus to drag; every other key closes.
HelpAction keyAction(const HelpView& view, int32_t key, int32_t tapX, int32_t tapY) {
    if (key == kKeyNone) return HelpAction::none;
    if (key == kKeyUp || key == digitKey(2)) return HelpAction::pageUp;
    if (key == kKeyDown || key == digitKey(8)) return HelpAction::pageDown;
    if (key == kKeySelect && (tapX != 0 || tapY != 0)) return tapAction(view, tapX, tapY);
    return HelpAction::close;
}

}  // namespace

// On the desktop the page is drawn at the interface's scale: it is laid out in interface pixels, and taps
// and drags are measured in them.
void HelpScreen::enter() {
    HelpView& view = m_view;
    view.factor = uiScale(m_app.m_height);
    if (host().desktop()) {
        m_layer = makeUiLayer(view.factor);
        m_app.add(m_layer);
    }
    Vsprite* screen = shownOn();
    view.panel = make<Vtext>();
    view.panel->setFill(kPanelFill);
    const int32_t width = std::min(kColumnWidth, m_app.m_width / view.factor) - kStripWidth;
    view.panel->setSize(width, 0);
    view.panel->loadText(literal(host().desktop() ? "help-desktop.txt" : "help.txt"));
    view.panel->setSize(width, view.panel->m_height);
    view.close = pictureNode(m_app.m_pictures, kClosePicture);
    view.pageUp = pictureNode(m_app.m_pictures, kPageUpPicture);
    view.pageDown = pictureNode(m_app.m_pictures, kPageDownPicture);
    screen->add(view.panel);
    screen->add(view.close);
    m_app.m_dragX.store(0, std::memory_order_relaxed);
    m_app.m_dragY.store(0, std::memory_order_relaxed);
    m_app.m_tapX.store(0, std::memory_order_relaxed);
    m_app.m_tapY.store(0, std::memory_order_relaxed);
    place();
}

Vsprite* HelpScreen::shownOn() { return m_layer ? m_layer.get() : static_cast<Vsprite*>(&m_app); }

void HelpScreen::layout() {
    if (!m_layer) return;
    m_view.factor = uiScale(m_app.m_height);
    m_layer->setScale(m_view.factor << kFixedShift);
}

void HelpScreen::place() {
    const int32_t factor = m_view.factor;
    m_view.scrolled -= m_app.m_dragY.exchange(0, std::memory_order_acq_rel) / factor;
    m_app.m_dragX.store(0, std::memory_order_relaxed);
    placeHelp(shownOn(), m_view, m_app.m_width / factor, m_app.m_height / factor);
}

void HelpScreen::tick(Command& command) {
    m_app.logScreen("help");
    const int32_t height = m_app.m_height / m_view.factor;
    const int32_t lineHeight = std::max(Vtext::defaultFont()->getLineHeight(), 1);
    const int32_t page = (height / lineHeight - 1) * lineHeight;
    const HelpAction action = keyAction(m_view, command.takeKey(), command.tapX, command.tapY);
    m_app.m_tapX.store(0, std::memory_order_relaxed);
    m_app.m_tapY.store(0, std::memory_order_relaxed);
    if (action == HelpAction::close || !m_app.isRunning()) {
        m_loop->pop(0);
        return;
    }
    if (action == HelpAction::pageUp) m_view.scrolled -= page;
    if (action == HelpAction::pageDown && m_view.scrolled < m_view.lastScroll(height)) m_view.scrolled += page;
    place();
}

void HelpScreen::draw(int32_t) { m_app.redraw(0, 0); }

void HelpScreen::leave() {
    for (Vsprite* node : {static_cast<Vsprite*>(m_view.panel.get()), m_view.close.get(), m_view.pageUp.get(),
                          m_view.pageDown.get(), m_layer.get()}) {
        if (node != nullptr) node->removeFromParent();
    }
}

}  // namespace korvane
