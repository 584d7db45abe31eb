#include "tests/vehicles/VehicleFixture.h"

#include <algorithm>

#include "engine3d/ModelRegistry.h"
#include "tests/vehicles/WorldQueries.h"

namespace korvane::test {

void VehicleTest::SetUp() {
    resetRandom();
    clearModels();
    for (const char* name : {"T34_Tank", "TRACK2", "atruck"}) registerStandInModel(name, 0);
    registerStandInModel("Turret2", 40000);
    registerStandInModel("Gun2", 60000);
    m_view = make<Viewport>();
    m_view->setSize(240, 320);
    m_world = make<Vphysics>();
    m_game = make<ScriptedGround>(m_view, m_world);
}

void VehicleTest::TearDown() {
    m_game->dispose();
    clearShellPool();
    clearTracerPool();
    clearFlashPool();
    clearModels();
}

Ref<Tank> VehicleTest::addPlayer() {
    Ref<Tank> tank = createTank(m_game, 3, 50);
    tank->setPosition3(kCentre, 0, kCentre);
    tank->settle();
    m_world->add(tank);
    m_view->add(tank);
    return tank;
}

Ref<Tank> VehicleTest::addEnemy(Tank* player, int32_t x, int32_t z) {
    Ref<Tank> tank = createTank(m_game, 3, 2);
    tank->m_target = player;
    tank->m_tag = kTagEnemy;
    tank->setPosition3(x, 0, z);
    tank->settle();
    m_world->add(tank);
    m_view->add(tank);
    return tank;
}

void VehicleTest::frames(int32_t count, int32_t ms) {
    for (int32_t i = 0; i < count; ++i) {
        m_game->m_command = Command(m_view);
        m_world->step(ms);
        // Clearing each tank's m_key after the step makes a press act for one frame, while the key
        // held in the view stays down until release.
        clearPressedKeys(m_world);
        m_host.m_now += ms;
    }
}

void VehicleTest::press(Tank* tank, int32_t code) {
    tank->m_key = static_cast<uint8_t>(code);
    m_view->keyDown(code);
}

void VehicleTest::release(int32_t code) { m_view->keyUp(code); }

int32_t VehicleTest::soundCount(const std::string& name) const {
    return static_cast<int32_t>(std::count(m_host.m_sounds.begin(), m_host.m_sounds.end(), name));
}

}  // namespace korvane::test
