/*
 * Sets up and tears down a battle for tests. SetUp skips the test when the generated data files
 * are missing; otherwise it resets randomness, registers text nodes, and loads the models and the
 * default font. start builds a fresh view, picture library and Battle, and opens the run on it, so
 * it must come after SetUp and before run, press, tap or count. TearDown releases all of this and
 * empties the shell, tracer and flash pools, but only when m_ready shows SetUp got past the skip.
 */
#include "tests/battle/BattleFixture.h"

#include <filesystem>
#include <string>

#include "engine3d/ModelRegistry.h"
#include "game/Campaign.h"
#include "game/Flash.h"
#include "game/Shell.h"
#include "game/Tracer.h"
#include "scene/GameKeys.h"
#include "text/Vtext.h"

namespace korvane::test {

namespace {

bool haveData() {
    const std::string dir = KORVANE_DATA_DIR;
    // Every one of the four files must exist in the data directory, or the whole fixture is
    // skipped.
    for (const char* name : {"layout", "p3d.bin", "app0.bin", "f13.bin"}) {
        if (!std::filesystem::exists(dir + "/" + name)) return false;
    }
    return true;
}

}  // namespace

void BattleFixture::SetUp() {
    // GTEST_SKIP returns from SetUp here, so m_ready stays false and TearDown does nothing.
    if (!haveData()) GTEST_SKIP() << "the generated map, models, fonts and pictures are not built yet";
    m_ready = true;
    m_host.m_directory = std::string(KORVANE_DATA_DIR) + "/";
    resetRandom();
    registerTextNodes();
    loadModels("p3d");
    m_font = make<Vfont>();
    m_font->loadFont(literal("f13.bin"));
    Vtext::setDefaultFont(m_font);
}

void BattleFixture::start(int32_t width, int32_t height, int32_t buttonSize, int32_t side, int32_t front,
                          int32_t difficulty) {
    m_screen = make<V3dView>();
    m_screen->setSize(width, height);
    m_screen->setDisplay(make<Vdisplay>());
    m_pictures = make<Vilib>(Ref<Object>(m_screen), "app");
    // Closed before m_battle is replaced, so the run is opened afresh on the new Battle below.
    m_run.close();
    m_battle = make<Battle>(m_screen, &m_screens, m_pictures);
    m_screens.m_battle = m_battle;
    m_battle->m_side = side;
    m_battle->m_difficulty = difficulty;
    m_battle->m_campaignPos = front;
    const MissionPlan plan = planMission(side, front);
    m_battle->m_missionColumn = plan.missionColumn;
    m_battle->m_missionRow = plan.missionRow;
    // The second argument is true only when buttonSize is positive.
    m_battle->startUp(buttonSize, buttonSize > 0);
    m_run.open(m_battle);
}

void BattleFixture::TearDown() {
    if (!m_ready) return;
    m_run.close();
    if (m_battle) m_battle->dispose();
    if (m_screen) {
        m_screen->removeAllDeep();
        m_screen->dispose();
    }
    m_battle = nullptr;
    clearShellPool();
    clearTracerPool();
    clearFlashPool();
    clearModels();
    if (m_pictures) m_pictures->close();
    Vtext::setDefaultFont(nullptr);
}

bool BattleFixture::run(int32_t ms) {
    // Frames are stepped until the host clock reaches the end time; the last frame may carry it
    // past. A zero or negative ms runs no frame, and the first failing frame returns false at
    // once.
    const int32_t end = m_host.m_now + ms;
    while (m_host.m_now < end) {
        if (!frame()) return false;
    }
    return true;
}

void BattleFixture::press(int32_t code) {
    m_screen->keyDown(code);
    m_screen->keyUp(code);
}

void BattleFixture::tap(int32_t x, int32_t y) {
    // The tap point is stored first and then the select key is sent, so the view reads this point
    // when it handles the key.
    m_screen->m_tapX.store(x);
    m_screen->m_tapY.store(y);
    press(kKeySelect);
}

int32_t BattleFixture::count(int32_t tag) {
    int32_t n = 0;
    // Walks the physics world's object list and counts the objects that carry the given tag.
    for (Vphob* object = m_battle->m_game->m_physics->m_head; object != nullptr; object = object->m_nextInWorld) {
        if (object->m_tag == tag) ++n;
    }
    return n;
}

}  // namespace korvane::test
