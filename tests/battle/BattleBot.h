// A player for tests and replays that knows where everything is: it plays a battle through the game's
// own keys (into the viewport's key queue, as the window thread hands them over), driving around water
// on a route over the map, crossing the river at a ford, aiming the turret and the gun at the nearest
// enemy and firing. It records every key it pressed and released with the game's tick count.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/Battle.h"

namespace korvane::test {

struct BotKey {
    int32_t ms;
    bool down;
    int32_t code;
};

class BattleBot {
public:
    explicit BattleBot(Battle* battle);

    // Chooses this frame's keys from the field; call once after every battle frame.
    void play();
    // Drives along a dry route to (x, z) at full throttle; true once within `near` of it (keys released).
    bool driveTo(int32_t x, int32_t z, int32_t near);
    void releaseAll();

    // The ford across the river nearest to z: its centre (raw), found on the map.
    bool findFord(int32_t z, int32_t& fordX, int32_t& fordZ) const;

    const std::vector<BotKey>& keys() const { return m_keys; }
    // The script name of a game key code ("left", "5", ...), empty when it has none.
    static std::string keyName(int32_t code);

private:
    struct Cell {
        int32_t i, j;
    };

    Tank* player() const { return m_battle->m_playerTank; }
    int32_t now() const;
    void hold(int32_t code, bool down);
    void press(int32_t code);
    Tank* nearestTarget(int32_t range) const;
    bool clearShot(Tank* target) const;
    void engage(Tank* target);
    void advance();
    void steer(int32_t heading, bool throttle);
    bool passable(int32_t i, int32_t j) const;
    void planRoute(int32_t x, int32_t z);
    Cell nextRouteCell() const;
    bool clearWay(int32_t x, int32_t z) const;
    bool onNearSide(int32_t x) const;

    Battle* m_battle;
    std::vector<BotKey> m_keys;
    std::vector<int32_t> m_held;
    std::vector<int32_t> m_distance;  // route steps to the destination per map cell, -1 unreachable
    int32_t m_routeX = -1, m_routeZ = -1;
    int32_t m_lastShot = -100000;
};

}  // namespace korvane::test
