// The convoy truck's frame, its tipping over when rammed and the supply loads it hands out.
#include "game/Truck.h"

#include <algorithm>

namespace korvane {

namespace {

// The truck's timer counts physics time: 327680 is 10240 ms, 6553 about 205 ms.
constexpr int32_t kWaitTime = 327680;
constexpr int32_t kLoadTime = 6553;
constexpr int32_t kTruckDrive = tunedUnits(8, 3);
constexpr int32_t kBackingDrive = -tunedUnits(1, 6);
constexpr int32_t kTippedOver = 8192;
constexpr int32_t kDisablingRoll = degrees(20);
constexpr int32_t kLoads = 10;
constexpr int32_t kGoalReached = tunedUnits(5, 3);
constexpr int32_t kDriveAwayDistance = tunedUnits(100, 3);
constexpr int32_t kSteerBand = 273;
constexpr int32_t kFarOff = 909;
constexpr int32_t kMaxTilt = 910;

}  // namespace

Ref<Truck> createTruck(GameState* game, Tank* player) {
    const TankKind& kind = truckKind();
    Ref<Truck> truck = make<Truck>();
    truck->assemble(game, game->m_pictures, kind.name, kind.partScale, kind.muzzle, kind.gunHeight, kind.gunPivot,
                    1);
    truck->m_target = player;
    truck->m_damage = kWaitingDamage;
    truck->m_tag = kTagTruck;
    return truck;
}

void Truck::respawn() {
    m_damage = 0;
    m_armor = 1;
    m_disabled = 0;
    m_supplies = -1;
    pickWaypoint(16380);
    setPosition3(m_goalX, m_game->groundHeight(m_goalX, m_goalZ), m_goalZ);
    m_timer = 0;
    pickWaypoint(16380);
}

int32_t Truck::collide(Vphob* other, int32_t dt) {
    if (other == m_target.get()) {
        // Pushed by the player's tank, the truck tips over; past 20 degrees it is disabled.
        if (m_angleZ < kTippedOver) m_angleZ += dt;
        if (m_supplies == -1 && !m_disabled && m_angleZ > kDisablingRoll) {
            m_disabled = 1;
            m_supplies = kLoads;
            playSound(literal("stinger"));
        }
    }
    return Tank::collide(other, dt);
}

bool Truck::tick(int32_t dt) {
    m_timer += dt;
    if (isWaiting() && waiting()) return true;
    GameState& game = *m_game;
    if (m_damage >= 1) {
        // Shot before it was rammed: a kill.
        if (m_supplies == -1) {
            playSound(literal("stinger"));
            if (game.m_enemiesLeft > 0) --game.m_enemiesLeft;
        }
        return leave();
    }
    if (m_y3 < kFallenHeight) return leave();
    return drive(dt);
}

// Hidden; returns true while it keeps waiting. It reappears inside the map only when the player needs it.
bool Truck::waiting() {
    park();
    if (m_timer < kWaitTime || m_supplies > 0) return true;
    m_timer = 0;
    respawn();
    if (insideMap(m_x3, m_z3) && !needed()) {
        hideToWait();
        return true;
    }
    m_game->show(this);
    return false;
}

bool Truck::needed() {
    const Tank* player = m_target;
    if (m_game->m_enemiesLeft <= 2 && player->m_rounds > 0) return false;
    return !(player->m_rounds > 15 && player->m_fuel > 327680 && player->m_damage < 40);
}

bool Truck::drive(int32_t dt) {
    if (octagonalDistance(static_cast<int64_t>(m_goalX) - m_x3, static_cast<int64_t>(m_goalZ) - m_z3) < kGoalReached) {
        m_timer = 0;
        pickWaypoint(16380);
    }
    steer(dt);
    if (m_timer > kWaitTime) {
        m_timer = 0;
        if (distanceTo(m_target) > kDriveAwayDistance && !m_game->onScreen(this)) {
            return leave();
        }
    }
    if (m_groundContacts <= 0) return true;
    const int32_t v =
        static_cast<int32_t>((static_cast<int64_t>(m_drive) * (sinFixed(m_angleX) + kFixedOne)) >> kFixedShift);
    m_vel->set(mulFixed(v, sinFixed(m_angleY)), m_vel->m_y, -mulFixed(v, cosFixed(m_angleY)));
    return true;
}

void Truck::steer(int32_t dt) {
    if (m_disabled) {
        m_drive = 0;
        return;
    }
    m_drive = kTruckDrive;
    const int32_t error = wrapAngle(headingTo(m_goalX, m_goalZ) - m_angleY);
    if (error < -kSteerBand) m_angleY = wrapAngle(m_angleY - dt / 16);
    if (error > kSteerBand) m_angleY = wrapAngle(m_angleY + dt / 16);
    const bool far = error > kFarOff || error < -kFarOff;
    if (isBlocked(m_angleY)) {
        m_drive = kBackingDrive;
        if (!far) pickWaypoint(16380);
    } else if ((m_angleX < -kMaxTilt || m_angleX > kMaxTilt || m_angleZ < -kMaxTilt || m_angleZ > kMaxTilt) && !far) {
        pickWaypoint(16380);
    }
}

// Destroyed, fallen or driven away: the truck waits hidden to come back while kills are still needed; once
// none are, it leaves the world for good and its tree is taken apart.
bool Truck::leave() {
    removeFromParent();
    hideToWait();
    if (m_game->m_enemiesLeft > 0) return true;
    release();
    return false;
}

void transferSupplies(Truck* truck, Tank* player) {
    while (truck->m_supplies >= 1 && truck->m_timer > kLoadTime) {
        truck->m_timer = 0;
        truck->m_supplies -= 1;
        BattleStats& stats = truck->m_game->m_stats;
        if (player->m_fuel < 1310720) {
            player->m_fuel += 16384;
            stats.fuelTaken += 16384;
        }
        if (player->m_rounds <= 97) {
            player->m_rounds += 2;
            stats.roundsTaken += 2;
        }
        if (player->m_damage > 20) player->m_damage -= 1;
    }
}

}  // namespace korvane
