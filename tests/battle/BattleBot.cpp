#include "tests/battle/BattleBot.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "game/Truck.h"
#include "physics/Vphysics.h"
#include "runtime/Host.h"
#include "scene/Vmat.h"
#include "vector/MapQuery.h"

namespace korvane::test {

namespace {

constexpr int32_t kUnit = 65536;
constexpr int32_t kCells = 256;
constexpr double kPi = 3.14159265358979323846;
// Game keys the bot uses.
constexpr int32_t kLeft = 1, kRight = 2, kFire = 5;
// A neighbouring cell higher than this is too steep to plan a route over.
constexpr int32_t kClimb = 20000;
// Enemies within this range are fought; farther ones are driven towards.
constexpr int32_t kEngageRange = 40 * kUnit;
constexpr int32_t kShellSpeed = 2977780;  // raw per physics second of 1024 ms
constexpr int32_t kShellGravity = 359834;
constexpr int32_t kMuzzleHeight = 80000;
// Where a shell hits a tank best: about half way up its hull.
constexpr int32_t kHullMiddle = 50000;
// How far behind the far bank the bot waits for the last enemies, in units from the river.
constexpr int32_t kHoldOut = 56;

int32_t toAngle(double radians) { return static_cast<int32_t>(std::lround(radians * 32768 / (2 * kPi))); }

// Heading from (x, z) to (tx, tz): heading h moves along (sin h, -cos h).
int32_t headingBetween(int64_t x, int64_t z, int64_t tx, int64_t tz) {
    return toAngle(std::atan2(static_cast<double>(tx - x), static_cast<double>(z - tz)));
}

}  // namespace

BattleBot::BattleBot(Battle* battle) : m_battle(battle) {}

int32_t BattleBot::now() const { return host().tickCount(); }

std::string BattleBot::keyName(int32_t code) {
    switch (code) {
        case 1: return "left";
        case 2: return "right";
        case 3: return "up";
        case 4: return "down";
        case 5: return "enter";
        default: break;
    }
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    return {};
}

void BattleBot::hold(int32_t code, bool down) {
    const auto it = std::find(m_held.begin(), m_held.end(), code);
    if (down == (it != m_held.end())) return;
    if (down) {
        m_held.push_back(code);
        m_battle->m_screen->keyDown(code);
    } else {
        m_held.erase(it);
        m_battle->m_screen->keyUp(code);
    }
    m_keys.push_back({now(), down, code});
}

void BattleBot::press(int32_t code) {
    m_battle->m_screen->keyDown(code);
    m_battle->m_screen->keyUp(code);
    m_keys.push_back({now(), true, code});
    m_keys.push_back({now(), false, code});
}

void BattleBot::releaseAll() {
    while (!m_held.empty()) hold(m_held.back(), false);
}

bool BattleBot::onNearSide(int32_t x) const {
    const bool fromWest = m_battle->m_game->m_spawnSide == 1;
    return fromWest ? x < 128 * kUnit : x > 128 * kUnit;
}

bool BattleBot::findFord(int32_t z, int32_t& fordX, int32_t& fordZ) const {
    VpolyTerrain* map = m_battle->m_map;
    const int32_t ford = m_battle->m_game->m_waterCode + 3;
    int32_t best = -1;
    for (int32_t j = 0; j < kCells; ++j) {
        int32_t first = -1, last = -1;
        for (int32_t i = 96; i < 160; ++i) {
            if (map->textureAt(i * kUnit + kUnit / 2, j * kUnit + kUnit / 2) != ford) continue;
            if (first < 0) first = i;
            last = i;
        }
        if (first < 0) continue;
        // The middle row of each ford: ford rows above and below it.
        const int32_t cz = j * kUnit + kUnit / 2;
        bool middle = true;
        for (int32_t d = 1; d <= 3 && middle; ++d) {
            middle = map->textureAt((first + last) * kUnit / 2, cz - d * kUnit) == ford &&
                     map->textureAt((first + last) * kUnit / 2, cz + d * kUnit) == ford;
        }
        if (!middle) continue;
        const int32_t distance = std::abs(cz - z);
        if (best >= 0 && distance >= best) continue;
        best = distance;
        fordX = (first + last + 1) * kUnit / 2;
        fordZ = cz;
    }
    return best >= 0;
}

// Dry ground, with dry ground all round it (a tank is wider than a cell), and nowhere a wall.
bool BattleBot::passable(int32_t i, int32_t j) const {
    if (i < 1 || j < 1 || i >= kCells - 1 || j >= kCells - 1) return false;
    GameState* game = m_battle->m_game;
    const int32_t h = game->groundHeight(i * kUnit + kUnit / 2, j * kUnit + kUnit / 2);
    for (int32_t dj = -1; dj <= 1; ++dj) {
        for (int32_t di = -1; di <= 1; ++di) {
            const int32_t x = (i + di) * kUnit + kUnit / 2, z = (j + dj) * kUnit + kUnit / 2;
            if (game->isWater(x, z)) return false;
            if (std::abs(game->groundHeight(x, z) - h) > kClimb) return false;
        }
    }
    return true;
}

// The cost of the way to (x, z) from every cell over the eight neighbours of passable cells (10 a
// straight step, 14 a diagonal one).
void BattleBot::planRoute(int32_t x, int32_t z) {
    if (x == m_routeX && z == m_routeZ) return;
    m_routeX = x;
    m_routeZ = z;
    m_distance.assign(kCells * kCells, -1);
    std::vector<uint8_t> open(kCells * kCells);
    for (int32_t j = 0; j < kCells; ++j)
        for (int32_t i = 0; i < kCells; ++i) open[j * kCells + i] = passable(i, j);
    const int32_t goal = std::clamp(z / kUnit, 0, kCells - 1) * kCells + std::clamp(x / kUnit, 0, kCells - 1);
    using Entry = std::pair<int32_t, int32_t>;  // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    queue.push({0, goal});
    m_distance[goal] = 0;
    while (!queue.empty()) {
        const auto [cost, c] = queue.top();
        queue.pop();
        if (cost > m_distance[c]) continue;
        const int32_t i = c % kCells, j = c / kCells;
        for (int32_t dj = -1; dj <= 1; ++dj) {
            for (int32_t di = -1; di <= 1; ++di) {
                const int32_t ni = i + di, nj = j + dj;
                if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= kCells || nj >= kCells) continue;
                const int32_t n = nj * kCells + ni;
                // No corner cutting past a blocked cell.
                if (!open[n] || !open[j * kCells + ni] || !open[nj * kCells + i]) continue;
                const int32_t next = cost + (di != 0 && dj != 0 ? 14 : 10);
                if (m_distance[n] >= 0 && m_distance[n] <= next) continue;
                m_distance[n] = next;
                queue.push({next, n});
            }
        }
    }
}

// Whether the straight way from the tank to (x, z) runs over passable cells only.
bool BattleBot::clearWay(int32_t x, int32_t z) const {
    const double fx = player()->m_x3, fz = player()->m_z3;
    const double length = std::hypot(x - fx, z - fz) / kUnit;
    const int32_t steps = static_cast<int32_t>(length * 2) + 1;
    for (int32_t k = 0; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const int32_t i = static_cast<int32_t>((fx + (x - fx) * t) / kUnit);
        const int32_t j = static_cast<int32_t>((fz + (z - fz) * t) / kUnit);
        if (i < 0 || j < 0 || i >= kCells || j >= kCells || m_distance[j * kCells + i] < 0) return false;
    }
    return true;
}

// A few cells down the route from the tank: where to steer.
BattleBot::Cell BattleBot::nextRouteCell() const {
    Cell at{player()->m_x3 / kUnit, player()->m_z3 / kUnit};
    for (int32_t step = 0; step < 5; ++step) {
        Cell best = at;
        int32_t bestDistance = at.i >= 0 && at.j >= 0 && at.i < kCells && at.j < kCells
                                   ? m_distance[at.j * kCells + at.i]
                                   : -1;
        if (bestDistance < 0) bestDistance = 1 << 30;
        for (int32_t dj = -1; dj <= 1; ++dj) {
            for (int32_t di = -1; di <= 1; ++di) {
                const int32_t ni = at.i + di, nj = at.j + dj;
                if (ni < 0 || nj < 0 || ni >= kCells || nj >= kCells) continue;
                const int32_t d = m_distance[nj * kCells + ni];
                if (d >= 0 && d < bestDistance) best = {ni, nj}, bestDistance = d;
            }
        }
        if (best.i == at.i && best.j == at.j) break;
        at = best;
    }
    return at;
}

void BattleBot::steer(int32_t heading, bool throttle) {
    const int32_t error = wrapAngle(heading - player()->m_angleY);
    hold(kLeft, error < -700);
    hold(kRight, error > 700);
    // Sharp turns are taken slowly, so the tank does not run wide of its route.
    hold('2', throttle && std::abs(error) < 6000);
}

bool BattleBot::driveTo(int32_t x, int32_t z, int32_t near) {
    Tank* tank = player();
    if (tank->m_aiming) {
        releaseAll();
        press('9');
        return false;
    }
    const int64_t dx = static_cast<int64_t>(x) - tank->m_x3, dz = static_cast<int64_t>(z) - tank->m_z3;
    if (dx * dx + dz * dz < static_cast<int64_t>(near) * near) {
        releaseAll();
        return true;
    }
    planRoute(x, z);
    const Cell next = nextRouteCell();
    const bool routed = m_distance[std::clamp(tank->m_z3 / kUnit, 0, kCells - 1) * kCells +
                                   std::clamp(tank->m_x3 / kUnit, 0, kCells - 1)] > 0;
    const bool straight = !routed || clearWay(x, z);
    const int32_t tx = straight ? x : next.i * kUnit + kUnit / 2;
    const int32_t tz = straight ? z : next.j * kUnit + kUnit / 2;
    steer(headingBetween(tank->m_x3, tank->m_z3, tx, tz), true);
    return false;
}

Tank* BattleBot::nearestTarget(int32_t range) const {
    Tank* best = nullptr;
    int64_t bestDistance = static_cast<int64_t>(range) * range;
    for (Vphob* object = m_battle->m_game->m_physics->m_head; object; object = object->m_nextInWorld) {
        auto* tank = dynamic_cast<Tank*>(object);
        if (tank == nullptr || tank->m_tag < 2 || !tank->hasParent() || tank->m_damage < 0) continue;
        if (auto* truck = dynamic_cast<Truck*>(tank); truck != nullptr && truck->m_supplies != -1) continue;
        const int64_t dx = static_cast<int64_t>(tank->m_x3) - player()->m_x3;
        const int64_t dz = static_cast<int64_t>(tank->m_z3) - player()->m_z3;
        if (dx * dx + dz * dz < bestDistance) {
            best = tank;
            bestDistance = dx * dx + dz * dz;
        }
    }
    return best;
}

// Aiming: the turret onto where the target will be when the shell arrives, the gun up by the shell's
// drop, then fire; one key a frame, as a person would tap them.
void BattleBot::engage(Tank* target) {
    Tank* tank = player();
    if (!tank->m_aiming) {
        releaseAll();
        press('9');
        return;
    }
    const double dx = static_cast<double>(target->m_x3) - tank->m_x3;
    const double dz = static_cast<double>(target->m_z3) - tank->m_z3;
    const double range = std::sqrt(dx * dx + dz * dz);
    const double flight = range / kShellSpeed;  // physics seconds
    const double vx = target->m_vel ? target->m_vel->m_x : 0, vz = target->m_vel ? target->m_vel->m_z : 0;
    const double ax = dx + vx * flight, az = dz + vz * flight;
    const double aimRange = std::sqrt(ax * ax + az * az);
    const int32_t bearing = toAngle(std::atan2(ax, -az));
    // The barrel's direction as the shell will leave it: the gun's matrix turned by the hull's.
    Ref<Vmat> turn3 = make<Vmat>();
    Ref<Vector> barrel = make<Vector>(0, 0, tank->m_muzzle);
    if (tank->m_gun) {
        turn3->setMat(tank->m_gun);
    } else {
        turn3->setIdentity();
    }
    turn3->multiplyMat(tank);
    turn3->rotateVecInPlace(barrel);
    const double bx = barrel->m_x, by = barrel->m_y, bz = barrel->m_z;
    const int32_t turn = wrapAngle(bearing - toAngle(std::atan2(bx, -bz)));
    // The shell falls g t^2 / 2 on its way.
    const double t = aimRange / kShellSpeed;
    const double rise =
        static_cast<double>(target->m_y3) + kHullMiddle - tank->m_y3 - kMuzzleHeight + 0.5 * kShellGravity * t * t;
    const int32_t lift = toAngle(std::atan2(rise, aimRange) - std::atan2(by, std::hypot(bx, bz)));
    const int32_t gunPitch = tank->m_gun ? tank->m_gun->m_angleX : 0;
    const bool gunCanRise = gunPitch > kMinGunPitch, gunCanDrop = gunPitch < kMaxGunPitch;
    if (turn < -128) {
        press(kLeft);
    } else if (turn > 128) {
        press(kRight);
    } else if (lift > 64 && gunCanRise) {
        press('2');
    } else if (lift < -64 && gunCanDrop) {
        press('8');
    } else if (now() - m_lastShot > 1000 && tank->m_timer > 800) {
        press(kFire);
        m_lastShot = now();
    }
}

// Nothing to fight near by: over the river at a ford, then on towards the edge the enemies come over,
// where the bot waits facing them.
void BattleBot::advance() {
    Tank* tank = player();
    const bool fromWest = m_battle->m_game->m_spawnSide == 1;
    const int32_t side = fromWest ? 1 : -1;
    if (onNearSide(tank->m_x3)) {
        int32_t fordX = 0, fordZ = 0;
        if (!findFord(tank->m_z3, fordX, fordZ)) return;
        driveTo(fordX + side * 12 * kUnit, fordZ, 2 * kUnit);
        return;
    }
    const int32_t holdX = 128 * kUnit + side * kHoldOut * kUnit;
    if (std::abs(tank->m_x3 - holdX) > 4 * kUnit) {
        driveTo(holdX, std::clamp(tank->m_z3, 40 * kUnit, 216 * kUnit), 3 * kUnit);
        return;
    }
    // Waiting: stopped, the hull towards the spawn-side edge.
    if (tank->m_aiming) {
        releaseAll();
        press('9');
        return;
    }
    steer(fromWest ? 8192 : -8192, false);
}

// Whether a shell aimed at the target clears the ground on its way: the arc over the straight line
// from the muzzle to the hull is g t (T - t) / 2.
bool BattleBot::clearShot(Tank* target) const {
    Tank* tank = player();
    GameState* game = m_battle->m_game;
    const double fromX = tank->m_x3, fromZ = tank->m_z3, fromY = tank->m_y3 + kMuzzleHeight;
    const double dx = target->m_x3 - fromX, dz = target->m_z3 - fromZ, dy = target->m_y3 + kHullMiddle - fromY;
    const double flight = std::hypot(dx, dz) / kShellSpeed;
    for (int32_t k = 1; k < 32; ++k) {
        const double f = k / 32.0;
        const double t = f * flight;
        const double y = fromY + dy * f + 0.5 * kShellGravity * t * (flight - t);
        const int32_t ground = game->groundHeight(static_cast<int32_t>(fromX + dx * f), static_cast<int32_t>(fromZ + dz * f));
        if (ground > y - 8192) return false;
    }
    return true;
}

void BattleBot::play() {
    Tank* target = nearestTarget(kEngageRange);
    if (target == nullptr) {
        advance();
    } else if (clearShot(target)) {
        engage(target);
    } else {
        // Behind a rise: closer, until the shell clears it.
        driveTo(target->m_x3, target->m_z3, 8 * kUnit);
    }
}

}  // namespace korvane::test
