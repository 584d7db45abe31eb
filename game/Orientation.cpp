/*
 * Finds the river's fords in the terrain, turns the nearest ford into a one-line warning, and
 * keeps two kinds of screen marks up to date. findFords scans the texture grid once and its list
 * feeds both fordWarning and MapMarks::build. HintLine holds one timed text node: build must run
 * before show, and update, called each frame, spends the time, rescales and places the line, and
 * takes it off once the time runs out. MapMarks::update repositions a reused pool of dots, plus
 * one label per ford, from the map node's position and scale, and removes any dots left over from
 * the previous frame.
 */
#include "game/Orientation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/GameState.h"
#include "game/Overlay.h"
#include "game/UiScale.h"
#include "physics/Vphysics.h"

namespace korvane {

namespace {

// One map cell in raw coordinates; findFords samples each cell at its centre, i * kUnit + kUnit /
// 2.
constexpr int32_t kUnit = 65536;
constexpr int32_t kCells = 256;
// The river keeps to the middle quarter of the map's width.
constexpr int32_t kRiverFirst = 96;
constexpr int32_t kRiverEnd = 160;
// The ford gravel's texture code is the level's water code plus this offset.
constexpr int32_t kFordKind = 3;
constexpr uint32_t kHintFill = 0xA0303848;
// The line keeps to the sky's top rows, above where any target stands, and is drawn over the status panel
// and the radar (nearer than the heads-up display's depth) rather than under them.
constexpr int32_t kHintTop = 0;
constexpr int32_t kHintDepth = -1001 << kFixedShift;
constexpr uint32_t kPlayerColour = 0xFFFFE040;
constexpr uint32_t kEnemyColour = 0xFFFFC0C0;
constexpr uint32_t kTruckColour = 0xFF80FF80;
constexpr uint32_t kFordColour = 0xFFE8E0C0;
constexpr uint32_t kLabelFill = 0x80303030;

// Copies the text's bytes with an explicit length into the engine's String type.
Ref<String> textOf(const std::string& text) { return String::copyOf(text.c_str(), static_cast<int32_t>(text.size())); }

// A world coordinate on the map node, in whole pixels.
int32_t mapPixel(int32_t origin, int32_t position, int32_t scale) {
    // Position and scale are both fixed-point, so the product is taken in 64 bits, and shifting by
    // twice the fixed shift drops both fractions.
    return origin + static_cast<int32_t>((static_cast<int64_t>(position) * scale) >> (2 * kFixedShift));
}

}  // namespace

// A ford is a run of consecutive rows that each hold ford cells in the river strip. Its x is the
// mean of the rows' mean columns, and its z is the run's middle row. For example, rows 10 to 13
// give middleRow 10 + 4 / 2 = 12.
std::vector<Ford> findFords(VpolyTerrain* map, int32_t waterCode) {
    std::vector<Ford> fords;
    if (map == nullptr) return fords;
    int64_t sumX = 0;
    int32_t rows = 0, firstRow = 0;
    // The extra pass at j == kCells samples no cells, because the inner loop stops at once, so a
    // band that reaches the map's last row is still closed and recorded.
    for (int32_t j = 0; j <= kCells; ++j) {
        int64_t rowX = 0;
        int32_t cells = 0;
        for (int32_t i = kRiverFirst; j < kCells && i < kRiverEnd; ++i) {
            if (map->textureAt(i * kUnit + kUnit / 2, j * kUnit + kUnit / 2) != waterCode + kFordKind) continue;
            rowX += i;
            ++cells;
        }
        if (cells > 0) {
            if (rows == 0) firstRow = j;
            // Integer division truncates each row's mean; for example, ford cells in columns 100
            // and 101 give 201 / 2 = 100.
            sumX += rowX / cells;
            ++rows;
            continue;
        }
        if (rows > 0) {
            const int32_t middleRow = firstRow + rows / 2;
            fords.push_back(Ford{static_cast<int32_t>(sumX / rows) * kUnit + kUnit / 2, middleRow * kUnit + kUnit / 2});
        }
        // Any row without ford cells resets the run, so two bands separated by a single dry row
        // count as two fords.
        sumX = 0;
        rows = 0;
    }
    return fords;
}

std::string fordWarning(const std::vector<Ford>& fords, int32_t x, int32_t z) {
    const Ford* nearest = nullptr;
    int64_t best = 0;
    for (const Ford& ford : fords) {
        // Squared distances in raw units overflow 32 bits, so they are taken in 64. On a tie the
        // earlier ford is kept.
        const int64_t dx = static_cast<int64_t>(ford.x) - x, dz = static_cast<int64_t>(ford.z) - z;
        const int64_t distance = dx * dx + dz * dz;
        if (nearest == nullptr || distance < best) {
            nearest = &ford;
            best = distance;
        }
    }
    if (nearest == nullptr) return "Deep water! Turn back";
    // The distance is north–south only, in whole units truncated toward zero. For example, a ford
    // 10.7 units toward smaller z gives dz = -10, which reads "Ford 10 units north".
    const int32_t dz = (nearest->z - z) / kUnit;
    char line[64];
    // Within 5 whole units the player is told the ford is here rather than given a distance.
    if (std::abs(dz) < 6) {
        std::snprintf(line, sizeof line, "Deep water! Ford right here");
    } else {
        std::snprintf(line, sizeof line, "Deep water! Ford %d units %s", std::abs(dz), dz < 0 ? "north" : "south");
    }
    return line;
}

void HintLine::build() {
    // show and update dereference m_node, so build must come first.
    m_node = make<OverlayText>();
    m_node->setFill(kHintFill);
    m_node->setDepth(kHintDepth);
}

void HintLine::show(Vsprite* screen, const std::string& text, int32_t ms) {
    // An empty text leaves any line already showing untouched.
    if (text.empty()) return;
    m_text = text;
    m_node->setText(textOf(text));
    m_left = ms;
    if (!m_node->hasParent()) screen->add(m_node);
    // A zero frame time places the line at once without spending any of its time. With no `above`
    // node, the line starts at the top row.
    update(screen, 0, nullptr);
}

void HintLine::update(Vsprite* screen, int32_t frameMs, Vsprite* above) {
    if (m_left <= 0) return;
    m_left -= frameMs;
    if (m_left <= 0) {
        hide();
        return;
    }
    // The interface's scale, less where the line would not fit across the screen.
    const int32_t width = std::max(m_node->m_width, 1);
    // The factor is at least 1. For example, with a screen 240 wide, a text 100 wide and an
    // interface scale of 3, the factor is min(3, 240 / 100) = 2.
    const int32_t factor = std::max(std::min(uiScale(screen->m_height), screen->m_width / width), 1);
    m_node->setScale(factor << kFixedShift);
    int32_t top = kHintTop;
    if (above != nullptr && above->hasParent()) {
        // The line goes below the bottom edge of `above`: its y in pixels plus its height times
        // its fixed-point scale.
        top = std::max(top, (above->getY() >> kFixedShift) + ((above->m_height * above->getScale()) >> kFixedShift));
    }
    m_node->setPosition(std::max((screen->m_width - width * factor) / 2, 0), top);
}

void HintLine::hide() {
    m_left = 0;
    // The null check lets hide run before build.
    if (m_node && m_node->hasParent()) m_node->removeFromParent();
}

void MapMarks::build(const std::vector<Ford>& fords) {
    // Old labels are taken off the screen before the list is cleared; otherwise they would stay
    // drawn with nothing left to remove them.
    hide();
    m_fords = fords;
    m_labels.clear();
    for (size_t i = 0; i < fords.size(); ++i) {
        // One label per ford, kept at the same index as m_fords.
        Ref<Vtext> label = make<OverlayText>(literal("Ford"));
        label->setFill(kLabelFill);
        m_labels.push_back(label);
    }
}

// Dots are created only when the pool is too short and are reused across frames; colour and size
// are set again on every call.
Ref<Vsprite> MapMarks::dot(size_t index, uint32_t colour, int32_t size) {
    while (m_dots.size() <= index) m_dots.push_back(make<OverlaySprite>());
    Ref<Vsprite> node = m_dots[index];
    node->setFill(colour);
    node->setSize(size, size);
    return node;
}

void MapMarks::update(Vsprite* screen, Vsprite* map, Tank* player, Vphysics* world) {
    const int32_t scale = map->getScale();
    const int32_t left = map->getX() >> kFixedShift;
    const int32_t top = map->getY() >> kFixedShift;
    auto place = [&](Vsprite* node, int32_t x, int32_t z, int32_t dx, int32_t dy) {
        if (!node->hasParent()) screen->add(node);
        node->setPosition(mapPixel(left, x, scale) + dx, mapPixel(top, z, scale) + dy);
    };
    for (size_t i = 0; i < m_fords.size(); ++i) {
        Vtext* label = m_labels[i];
        // Each label sits 4 pixels to the right of its ford, centred vertically.
        place(label, m_fords[i].x, m_fords[i].z, 4, -label->m_height / 2);
    }
    // m_used counts the dots claimed this frame in order: fords, then vehicles, then the player's
    // own dot last.
    m_used = 0;
    for (size_t i = 0; i < m_fords.size(); ++i) {
        Ref<Vsprite> node = dot(m_used++, kFordColour, 3);
        // An offset of -1 centres the 3-pixel dot on the ford; the 4- and 5-pixel dots below use
        // -2.
        place(node, m_fords[i].x, m_fords[i].z, -1, -1);
    }
    // The vehicles as the radar shows them: enemy tanks and the truck inside the map, not those waiting.
    for (Vphob* object = world->m_head; object != nullptr; object = object->m_nextInWorld) {
        if (object->m_tag != kTagEnemy && object->m_tag != kTagTruck) continue;
        if (!object->hasParent() || !insideMap(object->m_x3, object->m_z3)) continue;
        Ref<Vsprite> node = dot(m_used++, object->m_tag == kTagEnemy ? kEnemyColour : kTruckColour, 4);
        place(node, object->m_x3, object->m_z3, -2, -2);
    }
    Ref<Vsprite> own = dot(m_used++, kPlayerColour, 5);
    place(own, player->m_x3, player->m_z3, -2, -2);
    // Dots beyond this frame's count are removed, for example when an enemy is gone since the last
    // frame.
    for (size_t i = m_used; i < m_dots.size(); ++i) {
        if (m_dots[i]->hasParent()) m_dots[i]->removeFromParent();
    }
}

void MapMarks::hide() {
    for (const Ref<Vsprite>& node : m_dots) {
        if (node->hasParent()) node->removeFromParent();
    }
    for (const Ref<Vtext>& label : m_labels) {
        if (label->hasParent()) label->removeFromParent();
    }
}

}  // namespace korvane
