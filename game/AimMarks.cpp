/*
 * Places the aiming marks on the screen each frame by projecting world points through the terrain
 * view's camera. build must run before update, since it makes the predictor, the two picture nodes
 * and the readout text. update hides everything when there is no view or player, otherwise
 * rescales the nodes. It then places the reticle and readout only while aiming, and the landing
 * mark in every mode. The last landing's point and remaining time persist between frames in the
 * m_mark fields and m_landingsSeen.
 */
#include "game/AimMarks.h"

#include <cstdio>
#include <string>

#include "game/Overlay.h"
#include "game/UiScale.h"
#include "physics/Vphob.h"

namespace korvane {

namespace {

constexpr int32_t kMarkDepth = 0;
constexpr uint32_t kReadoutFill = 0x80606080;
// The top row: the hint line goes under it, and both stay above the horizon on the shortest screen.
constexpr int32_t kReadoutTop = 0;
// The terrain view's depth range for pictures on the ground.
constexpr int32_t kNearest = 0x40001;
constexpr int32_t kFarthest = 0x2FFFFFF;

// Adds the node only when it has no parent, so calling this every frame never attaches it twice.
void show(Vsprite* screen, Vsprite* node, int32_t x, int32_t y) {
    if (!node->hasParent()) screen->add(node);
    node->setPosition(x, y);
}

void hideNode(Vsprite* node) {
    if (node != nullptr && node->hasParent()) node->removeFromParent();
}

}  // namespace

// The offset from the camera is rotated by the view's sin and cos into depth along the view and
// distance across it. The depth range check also keeps the division below away from zero. The
// focal scale then places the point relative to the screen's centre column and horizon row.
bool projectPoint(const Vterrain& view, int32_t x, int32_t y, int32_t z, int32_t& screenX, int32_t& screenY) {
    const int32_t dx = x - view.m_x3;
    const int32_t dz = view.m_z3 - z;
    const int32_t depth = mulFixed(view.m_sin, dx) + mulFixed(view.m_cos, dz);
    if (depth < kNearest || depth > kFarthest) return false;
    const int32_t across = mulFixed(view.m_cos, dx) - mulFixed(view.m_sin, dz);
    const int64_t k = (static_cast<int64_t>(view.m_focal) << 30) / depth;
    const int64_t sx = ((across * k) >> kFixedShift) + static_cast<int64_t>(view.m_width) * (kFixedOne / 2);
    const int64_t sy = static_cast<int64_t>(view.m_horizonRow) * kFixedOne - ((static_cast<int64_t>(y - view.m_y3) * k) >> kFixedShift);
    screenX = static_cast<int32_t>(sx >> kFixedShift);
    screenY = static_cast<int32_t>(sy >> kFixedShift);
    return true;
}

// Negated so that raising the gun gives a positive value.
int32_t gunDegrees(const Tank& tank) {
    if (tank.m_gun == nullptr) return 0;
    const int32_t angle = -tank.m_gun->m_angleX;
    // Rounded to the nearest degree, either way from level.
    const int32_t scaled = angle * 360;
    // Rounds half away from zero, since integer division truncates toward zero. A quarter turn
    // gives 90.5 full turns over kFullTurn, which truncates to 90.
    return (scaled + (scaled >= 0 ? kFullTurn / 2 : -kFullTurn / 2)) / kFullTurn;
}

void AimMarks::build(Vilib* pictures) {
    m_predictor = make<ShotPredictor>();
    m_reticle = make<OverlaySprite>();
    m_reticle->setPicture(pictures, kReticlePicture);
    m_reticle->setDepth(kMarkDepth);
    m_landingMark = make<OverlaySprite>();
    m_landingMark->setPicture(pictures, kLandingPicture);
    m_landingMark->setDepth(kMarkDepth);
    m_readout = make<OverlayText>();
    m_readout->setFill(kReadoutFill);
    m_readout->setDepth(kMarkDepth);
}

void AimMarks::update(Vsprite* screen, Vterrain* view, Tank* player, bool aiming, int32_t frameMs) {
    // Also covers a terrain view that is no longer on the screen, such as while the map is shown.
    if (view == nullptr || player == nullptr || !view->hasParent()) {
        hide();
        return;
    }
    // The marks and the readout are drawn at the interface's scale.
    const int32_t factor = uiScale(screen->m_height);
    // Scales are reset every frame so a change of screen height takes effect at once.
    for (Vsprite* node : {m_reticle.get(), m_landingMark.get(), static_cast<Vsprite*>(m_readout.get())}) {
        node->setScale(factor << kFixedShift);
    }
    if (aiming) {
        placeReticle(screen, view, player, frameMs);
    } else {
        hideNode(m_reticle);
        hideNode(m_readout);
    }
    placeLandingMark(screen, view, player, frameMs);
}

void AimMarks::placeReticle(Vsprite* screen, Vterrain* view, Tank* player, int32_t frameMs) {
    // Kept in m_landing so the readout below and the tests see this frame's prediction.
    m_landing = m_predictor->predict(*player, frameMs);
    int32_t x = 0, y = 0;
    if (m_landing.landed && projectPoint(*view, m_landing.x, m_landing.y, m_landing.z, x, y)) {
        show(screen, m_reticle, x, y);
    } else {
        hideNode(m_reticle);
    }
    char line[48];
    const int32_t gun = gunDegrees(*player);
    if (m_landing.landed) {
        const int32_t range = octagonalDistance(static_cast<int64_t>(m_landing.x) - player->m_x3,
                                                static_cast<int64_t>(m_landing.z) - player->m_z3) >> 16;
        std::snprintf(line, sizeof line, "Gun %+d  Range %d", gun, range);
    } else {
        std::snprintf(line, sizeof line, "Gun %+d  Range -", gun);
    }
    m_readout->setText(String::copyOf(line, static_cast<int32_t>(std::char_traits<char>::length(line))));
    const int32_t factor = uiScale(screen->m_height);
    // Centred using the text's width times the interface scale.
    show(screen, m_readout, (screen->m_width - m_readout->m_width * factor) / 2, kReadoutTop * factor);
}

void AimMarks::placeLandingMark(Vsprite* screen, Vterrain* view, Tank* player, int32_t frameMs) {
    const BattleStats& stats = player->m_game->m_stats;
    // A higher count means a new landing, so the mark shows for kLandingMarkMs. For example, seen
    // 3 and now 4 starts the timer. A lower count, such as 5 back to 0 in a new battle, only
    // resynchronises and shows nothing.
    if (stats.landings != m_landingsSeen) {
        // A new battle starts its count again: nothing has landed in it yet.
        const bool fresh = stats.landings > m_landingsSeen;
        m_landingsSeen = stats.landings;
        m_markX = stats.landingX;
        m_markY = stats.landingY;
        m_markZ = stats.landingZ;
        m_markLeft = fresh ? kLandingMarkMs : 0;
    }
    int32_t x = 0, y = 0;
    if (m_markLeft > 0 && projectPoint(*view, m_markX, m_markY, m_markZ, x, y)) {
        show(screen, m_landingMark, x, y);
    } else {
        hideNode(m_landingMark);
    }
    // Keeps counting down below zero; the mark stays hidden until the next landing resets the
    // timer.
    m_markLeft -= frameMs;
}

void AimMarks::hide() {
    hideNode(m_reticle);
    hideNode(m_readout);
    hideNode(m_landingMark);
    // Zeroing the timer stops the landing mark reappearing when updates resume.
    m_markLeft = 0;
}

}  // namespace korvane
