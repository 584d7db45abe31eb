#include "tests/vehicles/BattleGround.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine3d/ModelRegistry.h"
#include "game/Campaign.h"
#include "tests/vehicles/WorldQueries.h"
#include "vector/MapQuery.h"
#include "vector/Vswf.h"

namespace korvane::test {

namespace {

bool haveData() {
    const std::string dir = KORVANE_DATA_DIR;
    for (const char* name : {"layout", "p3d.bin", "app0.bin"}) {
        if (!std::filesystem::exists(dir + "/" + name)) return false;
    }
    return true;
}

// The level's map as a western mission sets it up: water code 0, open land 2.
Ref<VpolyTerrain> loadMap(Vilib* pictures) {
    Ref<VpolyTerrain> map = make<VpolyTerrain>();
    make<Vswf>()->loadMap(map, "layout", 512, 512, 13007, 64, 0);
    if (map->m_styleCount > 1) map->setStyleColour(0, map->m_styleColour[1]);
    for (int32_t s = 0; s < map->m_styleCount; ++s) {
        map->setStyleTexture(s, pictures, terrainKind(static_cast<uint32_t>(map->m_styleColour[s])));
    }
    map->buildHeights();
    map->setDepth(0x7FFFFFFF);
    return map;
}

}  // namespace

void BattleGround::SetUp() {
    if (!haveData()) GTEST_SKIP() << "the generated map, models and pictures are not built yet";
    m_ready = true;
    m_host.m_directory = std::string(KORVANE_DATA_DIR) + "/";
    resetRandom();
    loadModels("p3d");
    m_view = make<V3dView>();
    m_view->setSize(240, 320);
    m_view->setHorizon(4096);
    m_view->m_far = 6455296;
    m_pictures = make<Vilib>(Ref<Object>(m_view), "app");
    bindTextures(m_pictures, "sherman");
    m_map = loadMap(m_pictures);
    m_terrain = make<Vterrain>();
    m_terrain->setSize(240, 320);
    m_terrain->m_focal = m_view->m_focal;
    m_terrain->m_map = m_map;
    m_terrain->m_textures = m_pictures;
    m_terrain->setHorizonRow(320 >> 3);
    m_terrain->setSky(0x005995, 0x3399FF);
    m_terrain->setDepth(0x7FFFFFFF);
    m_view->add(m_terrain);
    m_world = make<Vphysics>();
    m_game = make<GameState>(m_view, m_terrain, m_world, m_pictures);
    m_game->m_spawnSide = 1;
    m_game->m_waterCode = 0;
    m_game->m_enemiesLeft = 5;
}

void BattleGround::TearDown() {
    if (!m_ready) return;
    m_game->dispose();
    m_view->dispose();
    m_player = nullptr;
    clearShellPool();
    clearTracerPool();
    clearFlashPool();
    clearModels();
    m_pictures->close();
}

// How many units of open dry land lie east of (x, z) within an eighth of a unit of its height (at most 40),
// with the same ground under the tank's footprint behind it (-1 when that is not so).
int32_t BattleGround::flatRun(int32_t x, int32_t z) {
    const int32_t h = m_terrain->heightAt(x, z);
    for (int32_t d = -3; d <= 40; ++d) {
        for (const int32_t side : {-1, 0, 1}) {
            const int32_t px = x + d * kGroundUnit;
            const int32_t pz = z + side * kGroundUnit;
            const int32_t dh = m_terrain->heightAt(px, pz) - h;
            if (m_map->textureAt(px, pz) == 0 || dh > 8192 || dh < -8192) return d < 0 ? -1 : d;
        }
    }
    return 40;
}

Ref<Tank> BattleGround::addPlayer() {
    // Among start points the level start would accept (open land in the western spawn band, level towards
    // the next half unit), the one with the longest flat stretch ahead, so that what the tests place in
    // front of the player stands level with it whatever the generated map looks like.
    int32_t x = 0;
    int32_t z = 0;
    int32_t best = -1;
    for (int32_t attempt = 0; attempt < 3000; ++attempt) {
        const int32_t r1 = random();
        const int32_t r2 = random();
        const int32_t cx = 1343488 + static_cast<int32_t>((static_cast<int64_t>(r2) * 6553601) >> 15);
        const int32_t cz = 1343488 + static_cast<int32_t>((static_cast<int64_t>(r1) * 14090241) >> 15);
        const int32_t slope = m_terrain->heightAt(cx, cz) - m_terrain->heightAt(cx + 32768, cz + 32768);
        if (m_map->textureAt(cx, cz) != 2 || slope < -10919 || slope > 10919) continue;
        const int32_t run = flatRun(cx, cz);
        if (run > best) {
            best = run;
            x = cx;
            z = cz;
        }
    }
    m_terrain->setHeading(8192);
    m_player = createTank(m_game, 3, 50);
    m_player->m_rounds = 20;
    m_player->m_fuel = 20 * kFixedOne;
    m_player->setPosition3(x, m_terrain->heightAt(x, z), z);
    m_player->m_angleY = 8192;
    m_player->settle();
    m_world->add(m_player);
    m_view->add(m_player);
    frames(1);
    return m_player;
}

int32_t BattleGround::aheadX(int32_t ahead) const { return m_player->m_x3 + ahead * 2 * sinFixed(m_player->m_angleY); }
int32_t BattleGround::aheadZ(int32_t ahead) const { return m_player->m_z3 - ahead * 2 * cosFixed(m_player->m_angleY); }

Ref<Tank> BattleGround::addEnemy(int32_t ahead, int32_t heading) {
    Ref<Tank> enemy = createTank(m_game, 3, 2);
    enemy->m_target = m_player;
    enemy->m_tag = kTagEnemy;
    enemy->respawn();
    const int32_t x = aheadX(ahead);
    const int32_t z = aheadZ(ahead);
    enemy->setPosition3(x, m_terrain->heightAt(x, z), z);
    enemy->m_angleY = heading;
    enemy->settle();
    m_world->add(enemy);
    m_view->add(enemy);
    return enemy;
}

void BattleGround::frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        m_game->m_command = Command(m_view);
        m_world->step(64);
        clearPressedKeys(m_world);
        // Camera follow: 10 units behind the tank and about 5.8 above it, looking along its heading.
        const int32_t h = m_player->m_angleY + m_cameraTurn;
        m_terrain->setHeading(h);
        const int32_t y = 382270 + std::max(0, m_player->m_y3);
        m_terrain->setPosition3(m_player->m_x3 - mulFixed(655320, m_terrain->m_sin), y,
                                m_player->m_z3 + mulFixed(655320, m_terrain->m_cos));
        m_view->setPosition3(m_terrain->m_x3, m_terrain->m_y3, m_terrain->m_z3);
        m_view->m_angleY = -h;
        m_view->place(0, 0, kFixedOne);
        m_host.m_now += 64;
    }
}

void BattleGround::press(int32_t code) {
    m_player->m_key = static_cast<uint8_t>(code);
    m_view->keyDown(code);
}

void BattleGround::release(int32_t code) { m_view->keyUp(code); }

int32_t BattleGround::soundCount(const char* name) const {
    return static_cast<int32_t>(std::count(m_host.m_sounds.begin(), m_host.m_sounds.end(), std::string(name)));
}

}  // namespace korvane::test
