// The shared battle state and the terrain, scene and sound services the game's objects ask of it.
#include "game/GameState.h"

#include "engine3d/Vterrain.h"
#include "vector/VpolyTerrain.h"

namespace korvane {

// Both constructors get the scratch matrix and vector from here. The second one delegates to it
// and then stores the view and services, any of which may be null.
GameState::GameState() : m_scratchMatrix(make<Vmat>()), m_scratchVector(make<Vector>()) {}

GameState::GameState(Viewport* view, Vterrain* terrain, Vphysics* physics, Vilib* pictures) : GameState() {
    m_view = view;
    m_terrain = terrain;
    m_physics = physics;
    m_pictures = pictures;
}

GameState::~GameState() = default;

int32_t GameState::groundHeight(int32_t x, int32_t z) { return m_terrain != nullptr ? m_terrain->heightAt(x, z) : 0; }

// The map is 256 by 256 cells of 65536 units, and the position wraps every 256 cells. For example,
// x 0x30000 and z 0x20000 give index 2·256+3 = 515. The stored byte is multiplied by 4096, and an
// index past the array's end gives 0.
int32_t GameState::heightSample(int32_t x, int32_t z) {
    if (m_terrain == nullptr || m_terrain->m_map == nullptr) return 0;
    const ByteArray& heights = m_terrain->m_map->m_heights;
    const int32_t index = (((z >> 16) & 255) << 8) | ((x >> 16) & 255);
    return index < heights.length() ? heights[index] * 4096 : 0;
}

bool GameState::isWater(int32_t x, int32_t z) {
    if (m_terrain == nullptr || m_terrain->m_map == nullptr) return false;
    return m_terrain->m_map->textureAt(x, z) == m_waterCode;
}

int32_t GameState::viewHeading() { return m_terrain != nullptr ? m_terrain->getHeading() : 0; }

void GameState::editMap(int32_t x, int32_t depth, int32_t z, int32_t radius) {
    if (m_terrain != nullptr) m_terrain->editMap(x, depth, z, radius);
}

void GameState::showTerrainEdit() {
    if (m_terrain == nullptr) return;
    // The render flag is set and then the terrain's whole rectangle is invalidated, so the edited
    // ground is drawn again.
    m_terrain->m_render = 1;
    m_terrain->invalidateRect(m_terrain->m_left, m_terrain->m_top, m_terrain->m_right, m_terrain->m_bottom);
}

void GameState::redraw() {
    if (m_view != nullptr) m_view->redraw(0, 0);
}

bool GameState::onScreen(Vsprite* node) { return m_view != nullptr && m_view->isVisible(node); }

// This answers from the command read at the start of the tick, not from the live keyboard.
bool GameState::isKeyDown(int32_t code) { return m_command.held(code); }

void GameState::show(Vsprite* node) {
    if (m_view != nullptr) m_view->add(node);
}

void GameState::dispose() {
    // Physics is cleared before the scene is emptied, and either step is skipped if that service
    // is null.
    if (m_physics != nullptr) m_physics->clearExcept(nullptr);
    if (m_view != nullptr) m_view->removeAllDeep();
}

}  // namespace korvane
