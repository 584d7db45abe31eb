// The enemy tank's frame: destroyed and waiting to reappear, the leash, wandering between goal points,
// engaging the target and the ballistic aim of its gun.
#include <algorithm>

#include "game/Tank.h"

namespace korvane {

namespace {

constexpr int32_t kEngageAfterMs = 10000;
constexpr int32_t kCruiseDrive = tunedUnits(10, 3);
constexpr int32_t kFastTarget = tunedUnits(5, 2);
constexpr int32_t kMaxShotTilt = degrees(20);

int32_t scaledRandom(int32_t range) {
    return static_cast<int32_t>((static_cast<int64_t>(random()) * range) >> kFixedShift);
}

int32_t turretYaw(const Tank& tank) { return tank.m_turret != nullptr ? tank.m_turret->m_angleY : 0; }
int32_t gunPitch(const Tank& tank) { return tank.m_gun != nullptr ? tank.m_gun->m_angleX : 0; }

bool within(int32_t angle, int32_t limit) { return angle >= -limit && angle <= limit; }

struct Bearing {
    int32_t distance = 0;
    int32_t heading = 0;
};

Bearing bearingTo(Tank& tank, const Tank& target) {
    const int32_t dx = target.m_x3 - tank.m_x3;
    const int32_t dz = tank.m_z3 - target.m_z3;
    Bearing b;
    b.distance = sqrt15((static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dz) * dz) >> kFixedShift);
    b.heading = tank.arcTan2(dx, dz);
    return b;
}

// Destroyed or fallen: the enemy leaves for good once no kills are needed, else waits 1 to 5 s hidden.
bool wreck(Tank& tank, TickOutcome& outcome) {
    GameState& game = *tank.m_game;
    const bool destroyed = tank.m_damage >= tank.m_armor;
    if (destroyed) {
        tank.playSound(literal("stinger"));
        if (game.m_enemiesLeft > 0) --game.m_enemiesLeft;
    }
    if (!destroyed && tank.m_y3 >= kFallenHeight) return false;
    tank.removeFromParent();
    if (game.m_enemiesLeft == 0) {
        // Gone for good: its parts and the hull hold each other, so the tree is taken apart.
        tank.release();
        outcome = TickOutcome::Leave;
        return true;
    }
    tank.m_timer = -1000 - scaledRandom(4001);
    tank.hideToWait();
    outcome = TickOutcome::Stay;
    return true;
}

// Waiting hidden; returns true while it keeps waiting. The last enemies always come from beyond the edge.
bool waiting(Tank& tank) {
    if (!tank.isWaiting()) return false;
    tank.park();
    if (tank.m_timer < 0) return true;
    tank.respawn();
    if (tank.m_game->m_enemiesLeft < 3 && tank.m_damage == 0) {
        tank.hideToWait();
        return true;
    }
    tank.m_game->show(&tank);
    return false;
}

// Far off the screen and behind the target's back, the enemy is brought round to the front again.
void leash(Tank& tank, const Tank& target, Bearing& b) {
    if (tank.m_game->onScreen(&tank)) return;
    if (b.distance <= (target.m_drive != 0 ? tunedUnits(50, 3) : 96 * kWorldUnit)) return;
    const int32_t view = target.m_angleY + (target.m_aiming ? turretYaw(target) : 0);
    const uint32_t away = static_cast<uint32_t>(turnAngle(view - b.heading - kHalfTurn) - (kQuarterTurn + 1));
    if (away > 16382u) return;
    tank.respawn();
    b = bearingTo(tank, target);
}

// Elevation of the gun for a shell falling onto the target, compared with the gun's current world pitch.
void aimGun(Tank& tank, const Tank& target, int32_t range, TankCommand& c) {
    const int32_t t = divFixed(range, tank.m_muzzle * 20);
    const int32_t drop = mulFixed(mulFixed(t, t), kGravity) / 2;
    const int32_t wanted = tank.arcTan2(drop - target.m_y3 + tank.m_y3 + tunedUnits(1), range);
    Vmat* m = tank.m_world;
    m->setIdentity();
    m->rotateX(gunPitch(tank));
    m->rotateY(turretYaw(tank));
    m->rotateZ(tank.m_angleZ);
    m->rotateX(tank.m_angleX);
    m->rotateY(tank.m_angleY);
    const int32_t current = tank.arcSin(m->m_e[9]);
    const int32_t pitch = gunPitch(tank);
    if (wanted - current >= 92 && pitch < kMaxGunPitch) {
        c.down = true;
    } else if (wanted - current <= -92 && pitch > kMinGunPitch) {
        c.up = true;
    } else if (tank.m_timer > 5000) {
        c.fire = pitch > kMinGunPitch && pitch < kMaxGunPitch;
        tank.m_timer = scaledRandom(5001);
        tank.pickWaypoint(2730);
    }
}

// Where to turn: the angle still to go, and whether to keep driving for a clear shot.
struct Steering {
    int32_t error = 0;
    bool reposition = false;
};

// Blocked while wandering (or just bumped): stop, and choose another goal if this one lies straight ahead.
void unblock(Tank& tank) {
    tank.m_drive = 0;
    const int32_t ahead = turnAngle(tank.headingTo(tank.m_goalX, tank.m_goalZ) - tank.m_angleY);
    if (ahead > 31858 || ahead < 910) tank.pickWaypoint(16380);
}

Steering wander(Tank& tank, bool blocked, TankCommand& c) {
    c.aim = false;
    if (tank.m_timer > 200 && !blocked && tank.m_drive < kCruiseDrive) c.up = true;
    Steering s;
    s.error = tank.headingTo(tank.m_goalX, tank.m_goalZ) - tank.m_angleY;
    return s;
}

// Within range (or blocked): stop and aim the turret, unless a hill between the two or a tilted hull spoils
// the shot; out of range: turn the hull towards the target and close in.
Steering engage(Tank& tank, const Tank& target, const Bearing& b, bool blocked, TankCommand& c) {
    Steering s;
    c.aim = b.distance < tank.m_fireRange || blocked;
    if (c.aim) {
        const int32_t midX = static_cast<int32_t>((static_cast<int64_t>(target.m_x3) + tank.m_x3) / 2);
        const int32_t midZ = static_cast<int32_t>((static_cast<int64_t>(target.m_z3) + tank.m_z3) / 2);
        const int32_t hill = tank.m_game->heightSample(midX, midZ);
        if ((target.m_y3 + tank.m_y3) / 2 + tunedUnits(1, 3) < hill || !within(tank.m_angleX, kMaxShotTilt) ||
            !within(tank.m_angleZ, kMaxShotTilt)) {
            c.aim = false;
            s.reposition = true;
        }
    }
    if (c.aim) {
        c.down = tank.m_drive > 0;
        if (c.down) c.aim = false;
    }
    s.error = c.aim ? b.heading - tank.m_angleY - turretYaw(tank) : b.heading - tank.m_angleY;
    return s;
}

// Turns towards the error at a step that does not overshoot; once aligned, drives on or aims the gun.
void steer(Tank& tank, const Tank& target, const Bearing& b, const Steering& s, TankCommand& c) {
    const int32_t error = wrapAngle(s.error);
    const int32_t deadBand = target.m_drive > kFastTarget ? 91 : 4;
    if (error < -deadBand) {
        c.left = true;
        c.step = std::min(c.step, -error / 4);
    } else if (error > deadBand) {
        c.right = true;
        c.step = std::min(c.step, error / 4);
    } else if (!c.aim) {
        if (!c.down && (s.reposition || tank.m_drive < kCruiseDrive)) c.up = true;
    } else {
        aimGun(tank, target, b.distance, c);
    }
}

}  // namespace

TickOutcome enemyBehaviour(Tank& tank, TankCommand& c) {
    TickOutcome outcome = TickOutcome::Apply;
    if (wreck(tank, outcome)) return outcome;
    if (waiting(tank)) return TickOutcome::Stay;
    const Tank& target = *tank.m_target;
    Bearing b = bearingTo(tank, target);
    leash(tank, target, b);
    bool wandering = tank.m_timer < kEngageAfterMs;
    bool blocked = tank.isBlocked(tank.m_angleY);
    if (tank.m_bumped) {
        tank.m_timer = 0;
        tank.m_bumped = 0;
        blocked = true;
        wandering = true;
    }
    if (blocked && wandering) unblock(tank);
    const Steering s = wandering ? wander(tank, blocked, c) : engage(tank, target, b, blocked, c);
    steer(tank, target, b, s, c);
    return TickOutcome::Apply;
}

}  // namespace korvane
