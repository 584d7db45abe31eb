// Shells: flight with tracers, hits on vehicles and the ground, the explosion animation and craters.
#include "game/Shell.h"

#include "game/FreePool.h"
#include "game/Tank.h"
#include "game/Tracer.h"

namespace korvane {

namespace {

FreePool<Shell>& pool() {
    static FreePool<Shell>* shells = new FreePool<Shell>();
    return *shells;
}

// The explosion picture after which a ground hit carves its crater.
constexpr int32_t kCraterPicture = 20;
// One explosion picture per 128 ms.
constexpr int32_t kPictureTime = 4096;
constexpr int32_t kExplosionScale = 4096 / kFireDetail;
// A crater that reads as one: a shallow bowl two units across at the ground and half a unit deep, not a
// one-cell pit. It is carved as a sphere of radius (a^2 + D^2) / 2D (a the bowl's ground radius, D its
// depth), centred that radius less the depth above the ground.
constexpr int32_t kCraterRadius = 278528;
constexpr int32_t kCraterLift = 245760;

}  // namespace

Shell::Shell() { m_radius = kShellRadius; }

Shell::~Shell() = default;

bool Shell::tick(int32_t dt) {
    if (m_gravity == 0) return animate(dt);
    Ref<Tracer> tracer = takeTracer();
    tracer->start(m_x3, m_y3, m_z3, m_pictures, m_scale);
    m_game->show(tracer);
    if (m_game->m_physics != nullptr) m_game->m_physics->add(tracer);
    return true;
}

bool Shell::animate(int32_t dt) {
    m_animTime += dt;
    while (m_animTime > 0) {
        const int32_t picture = m_picture;
        m_animTime -= kPictureTime;
        if (picture == kLastFirePicture) {
            removeFromParent();
            freeShell(this);
            return false;
        }
        // The crater is drawn in place: the explosion hides the terrain while the map changes under it.
        if (m_grounded && picture == kCraterPicture && m_game->onScreen(this) && !m_game->isWater(m_x3, m_z3)) {
            m_game->redraw();
            setPictureIndex(picture + 1);
            m_game->editMap(m_x3, m_y3 + kCraterLift, m_z3, kCraterRadius);
            m_game->redraw();
            m_game->showTerrainEdit();
        }
        setPictureIndex(m_picture + 1);
    }
    return true;
}

void Shell::explode() {
    if (m_tag == kTagPlayerShell && m_game) {
        BattleStats& stats = m_game->m_stats;
        stats.landingX = m_x3;
        stats.landingY = m_y3;
        stats.landingZ = m_z3;
        ++stats.landings;
    }
    m_vel->set(0, 0, 0);
    m_gravity = 0;
    setScale(kExplosionScale);
}

int32_t Shell::collideWorld(int32_t dt) {
    const int32_t ground = m_game->groundHeight(m_x3, m_z3);
    if (m_y3 >= ground) return dt;
    m_grounded = 1;
    setPosition3(m_x3, ground, m_z3);
    explode();
    playSoundSpaced(literal("miss"), 100);
    return dt;
}

int32_t Shell::collide(Vphob* other, int32_t dt) {
    // Shells pass through one another: each would otherwise hand the hit back to the other without end.
    if (other == m_owner.get() || other->m_radius == kShellRadius) return dt;
    if (m_y3 >= other->m_y3 + other->m_radius) return dt;
    setPosition3(m_prevPos->m_x, m_prevPos->m_y, m_prevPos->m_z);
    explode();
    other->collide(this, dt);
    return dt;
}

Ref<Shell> takeShell() {
    Ref<Shell> shell = pool().take();
    shell->m_animTime = 0;
    shell->m_gravity = kGravity;
    shell->m_grounded = 0;
    return shell;
}

void freeShell(Shell* shell) {
    shell->m_owner = nullptr;
    shell->m_game = nullptr;
    pool().put(shell);
}

int32_t freeShellCount() { return pool().count(); }
void clearShellPool() { pool().clear(); }

}  // namespace korvane
