#include "game/ShotPrediction.h"

#include <algorithm>

#include "game/Shell.h"
#include "physics/Vphysics.h"

namespace korvane {

namespace {

bool boxesOverlap(const Vphob* a, const Vphob* b) {
    return std::max(a->m_minZ, b->m_minZ) < std::min(a->m_maxZ, b->m_maxZ) &&
           std::max(a->m_minX, b->m_minX) < std::min(a->m_maxX, b->m_maxX);
}

// The vehicle a shell at the probe would strike in this sub-step, as the world pairs a new shell with
// every older object and the shell decides.
Vphob* struckVehicle(const Vphob* probe, Vphysics* world, const Tank& owner) {
    if (world == nullptr) return nullptr;
    for (Vphob* other = world->m_head; other != nullptr; other = other->m_nextInWorld) {
        if (other == &owner || other->m_gravity == 0 || other->m_radius == kShellRadius) continue;
        if (!boxesOverlap(probe, other)) continue;
        if (probe->m_y3 < other->m_y3 + other->m_radius) return other;
    }
    return nullptr;
}

}  // namespace

ShotPredictor::ShotPredictor() : m_probe(make<Vphob>()) { m_probe->m_radius = kShellRadius; }

ShotLanding ShotPredictor::predict(Tank& tank, int32_t frameMs, int32_t maxFrames) {
    GameState& game = *tank.m_game;
    Vphob* probe = m_probe;
    const ShotStart start = tank.shotStart();
    probe->m_gravity = kGravity;
    probe->setPosition3(start.x, start.y, start.z);
    probe->setVel(start.vx, start.vy, start.vz);
    // A shell joins the world during the frame's update pass: its first frame flies with no force yet.
    probe->m_accel->set(0, 0, 0);
    ShotLanding landing;
    for (int32_t frame = 0; frame < maxFrames; ++frame) {
        if (frame > 0) probe->prepareForces();
        for (int32_t remaining = frameMs * kPhysicsTicksPerMs; remaining > 0;) {
            const int32_t dt = std::min(remaining, kMaxSubStep);
            probe->save();
            probe->integrate(dt);
            remaining -= dt;
            if (Vphob* vehicle = struckVehicle(probe, game.m_physics, tank)) {
                const Vector* before = probe->m_prevPos;
                landing = ShotLanding{true, before->m_x, before->m_y, before->m_z, vehicle, frame + 1};
                return landing;
            }
            const int32_t ground = game.groundHeight(probe->m_x3, probe->m_z3);
            if (probe->m_y3 < ground) {
                landing = ShotLanding{true, probe->m_x3, ground, probe->m_z3, nullptr, frame + 1};
                return landing;
            }
        }
    }
    return landing;
}

}  // namespace korvane
