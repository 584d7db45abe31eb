// Tank assembly, the frame's application of controls, firing, ground settling, contacts and waypoints.
#include "game/Tank.h"

#include <algorithm>
#include <cstring>

#include "engine3d/ModelParts.h"
#include "engine3d/V3dView.h"
#include "game/Flash.h"
#include "game/Shell.h"

namespace korvane {

namespace {

const TankKind kTiger = {"tiger", {"Turret", "gun_ti", "Tiger_Tank", nullptr}, 649, -148889, 72688, 46079};
const TankKind kSherman = {"Sherman", {"turret_sh", "gun_sh", "body_sh", "tracks_sh"}, 750, -148889, 87000, 38250};
const TankKind kT34 = {"t34", {"Turret2", "Gun2", "T34_Tank", "TRACK2"}, 561, -148889, 77418, 37587};
const TankKind kTruck = {"truck", {"atruck", nullptr, nullptr, nullptr}, 586, 0, 0, 0};

// Footprint corners in hull space: front-left, front-right, rear-left, rear-right.
constexpr int32_t kCornerX = tunedUnits(11, 12);
constexpr int32_t kCornerZ = tunedUnits(4, 3);
constexpr int32_t kFootprintWidth = 2 * kCornerX;
constexpr int32_t kFootprintLength = 2 * kCornerZ;
// A corner within this height of the ground touches it.
constexpr int32_t kGroundTolerance = 910;
constexpr int32_t kMaxTilt = 6369;
constexpr int32_t kShellHop = tunedUnits(1);
constexpr int32_t kRecoilHop = tunedUnits(1, 2);
constexpr int32_t kMaxSteep = tunedUnits(5, 3);

const TankKind* kindNamed(const char* name) {
    for (const TankKind* kind : {&kTruck, &kT34, &kTiger, &kSherman}) {
        if (std::strcmp(kind->name, name) == 0) return kind;
    }
    return nullptr;
}

constexpr int32_t kFullDrive = 327660;
// Enemy engines are heard within 40 units of the player.
constexpr int64_t kEngineHeard = tunedUnits(40);

// The difference of two positions, kept where an octagonal length of it cannot overflow (a parked
// vehicle is far outside the map).
int32_t apart(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) - b, -kEngineHeard * 2, kEngineHeard * 2));
}

// A moving tank's engine is heard: its revs follow the commanded speed; the player's grows louder with
// the speed and the climb, an enemy's fades with its distance from the player. The levels leave the gun
// room above them (the loudest engine and the gun together stay under full scale).
void reportEngine(Tank& tank, int32_t slope) {
    if (tank.m_drive == 0 || !tank.m_game || !tank.m_game->m_view) return;
    const int32_t revs = static_cast<int32_t>(std::abs(static_cast<int64_t>(tank.m_drive)) * 1024 / kFullDrive);
    int32_t level = 0;
    if (tank.isPlayer()) {
        const int32_t climb = std::clamp(-slope, 0, 16384);
        level = 90 + revs * 25 / 1024 + climb * 15 / 16384;
    } else {
        const Tank* player = tank.m_target.get();
        const int64_t d = planarLength(apart(tank.m_x3, player->m_x3), apart(tank.m_z3, player->m_z3));
        if (d >= kEngineHeard) return;
        const int64_t near = kEngineHeard - d;
        level = static_cast<int32_t>(100 * near * near / (kEngineHeard * kEngineHeard));
    }
    if (level > 0) tank.m_game->m_view->runEngine(reinterpret_cast<uintptr_t>(&tank), revs, level);
}

// Moves a value towards 0 by step without crossing it.
int32_t towardsZero(int32_t value, int32_t step) {
    if (value > 0) return std::max(0, value - step);
    return std::min(0, value + step);
}

// Lets a pitch or yaw decay towards 0 by the fraction 32·o / 32768 of itself, at least one unit a frame so
// that it comes to rest at 0 rather than a few units short of it.
int32_t decay(int32_t angle, int32_t o) {
    int32_t step = static_cast<int32_t>((static_cast<int64_t>(angle) * 32 * o) >> kFixedShift);
    if (step == 0) step = angle > 0 ? 1 : -1;
    const int32_t next = angle - step;
    return (angle > 0) == (next > 0) ? next : 0;
}

bool withinTilt(int32_t angle) { return angle >= -kMaxTilt && angle <= kMaxTilt; }

}  // namespace

const TankKind& tankKind(int32_t type) {
    if (type == 2) return kTiger;
    if (type == 1) return kSherman;
    return kT34;
}

const TankKind& truckKind() { return kTruck; }

Tank::Tank() : m_corner(make<Vector>()) {}

Ref<Vsprite> Tank::addPart(const char* modelName, int32_t scale) { return attachModelPart(this, modelName, scale); }

void Tank::assemble(GameState* game, Vilib* pictures, const char* kind, int32_t partScale, int32_t muzzle,
                    int32_t gunHeight, int32_t gunPivot, int32_t armor) {
    m_game = game;
    m_pictures = pictures;
    m_muzzle = muzzle;
    m_gunPivot = gunPivot;
    m_gunHeight = gunHeight;
    m_bumped = 0;
    if (const TankKind* row = kindNamed(kind)) {
        for (int i = 0; i < 4 && row->parts[i] != nullptr; ++i) {
            Ref<Vsprite> part = addPart(row->parts[i], partScale);
            if (i == 0) m_turret = part;
            if (i == 1) m_gun = part;
        }
    }
    m_radius = kTankRadius;
    m_gravity = kGravity;
    m_armor = armor;
    setPosition3(0, 0, 0);
    if (armor == 50) m_damage = 40;
}

Ref<Tank> createTank(GameState* game, int32_t type, int32_t armor) {
    const TankKind& kind = tankKind(type);
    Ref<Tank> tank = make<Tank>();
    tank->assemble(game, game->m_pictures, kind.name, kind.partScale, kind.muzzle, kind.gunHeight, kind.gunPivot,
                   armor);
    return tank;
}

bool Tank::tick(int32_t dt) {
    // The enemy's gun aiming uses the world matrix as scratch before the frame is drawn.
    if (m_world == nullptr) m_world = make<Vmat>();
    const int32_t ms = dt >> 5;
    const int32_t driven = mulFixed(m_speed, dt);
    m_fuel = std::max(0, m_fuel - (driven >> 7));
    m_timer += ms;
    m_distance += driven;
    TankCommand command;
    command.step = std::min(ms, 125);
    const TickOutcome outcome = isPlayer() ? playerControls(*this, command) : enemyBehaviour(*this, command);
    if (outcome != TickOutcome::Apply) return outcome == TickOutcome::Stay;
    apply(command);
    return true;
}

void Tank::apply(const TankCommand& c) {
    if (c.aim) {
        aimTurret(c);
    } else {
        driveHull(c);
    }
    m_drive = towardsZero(m_drive, 64 * c.step);
    int32_t slope = 0;
    if (m_groundContacts > 0) {
        int32_t v = m_drive;
        if (isVisible()) {
            // Uphill slows the tank, downhill speeds it up.
            const int32_t s = sinFixed(m_drive < 0 ? -m_angleX : m_angleX);
            slope = s;
            v = static_cast<int32_t>((static_cast<int64_t>(v) * (s + s / 2 + kFixedOne)) >> kFixedShift);
            if (v > 0 && s < -16384 && isPlayer() && !host().engineSounds()) playSoundSpaced(literal("motor"), 2000);
        }
        m_vel->set(mulFixed(v, sinFixed(m_angleY)), m_vel->m_y, -mulFixed(v, cosFixed(m_angleY)));
    }
    reportEngine(*this, slope);
    if (c.fire) {
        fire();
        if (isPlayer()) {
            ++m_game->m_stats.shotsFired;
            playSound(literal("shoot"));
        } else {
            playSoundSpaced(literal("shoot"), 100);
        }
        m_vel->add(0, kRecoilHop, 0);
    }
}

void Tank::aimTurret(const TankCommand& c) {
    const int32_t o = c.step;
    if (m_turret != nullptr) {
        if (c.left) m_turret->m_angleY = wrapAngle(m_turret->m_angleY - 4 * o);
        if (c.right) m_turret->m_angleY = wrapAngle(m_turret->m_angleY + 4 * o);
    }
    if (m_gun != nullptr) {
        int32_t pitch = m_gun->m_angleX;
        if (c.up) pitch -= 2 * o;
        if (c.down) pitch += 2 * o;
        m_gun->m_angleX = std::clamp(pitch, kMinGunPitch, kMaxGunPitch);
    }
}

void Tank::driveHull(const TankCommand& c) {
    const int32_t o = c.step;
    const int32_t turn = (isPlayer() ? 8 : 6) * o;
    if (c.left) m_angleY = wrapAngle(m_angleY - turn);
    if (c.right) m_angleY = wrapAngle(m_angleY + turn);
    if (c.up) m_drive = std::min(m_drive + 2048 * o, kMaxDrive);
    if (c.down) {
        // Braking stops a tank rolling forward; only a further press reverses it.
        const int32_t before = m_drive;
        m_drive -= 2048 * o;
        if (before > 0 && m_drive < 0) m_drive = 0;
        m_drive = std::max(m_drive, -kMaxDrive);
    }
    // While driving the gun levels out and the turret swings back to the front.
    if (m_gun != nullptr && m_gun->m_angleX != 0 && (m_drive >= kMaxDrive || c.up)) {
        m_gun->m_angleX = decay(m_gun->m_angleX, o);
    }
    if (m_turret != nullptr && m_turret->m_angleY != 0) m_turret->m_angleY = decay(m_turret->m_angleY, o);
}

ShotStart Tank::shotStart() {
    // Muzzle: the gun's local forward offset turned by the gun and the hull; mount: the gun's height.
    Vmat* m = m_game->m_scratchMatrix;
    Vector* v = m_game->m_scratchVector;
    if (m_gun != nullptr) {
        m->setMat(m_gun);
    } else {
        m->setIdentity();
    }
    m->multiplyMat(this);
    v->set(0, 0, m_muzzle);
    m->rotateVecInPlace(v);
    const int32_t mx = v->m_x;
    const int32_t my = v->m_y;
    const int32_t mz = v->m_z;
    m->setMat(this);
    v->set(0, m_gunHeight, 0);
    m->rotateVecInPlace(v);
    return ShotStart{m_x3 + v->m_x + mx, m_y3 + v->m_y + my, m_z3 + v->m_z + mz, 20 * mx, 20 * my, 20 * mz};
}

void Tank::fire() {
    Ref<Shell> shell = takeShell();
    Ref<Flash> flash = takeFlash();
    shell->m_owner = this;
    shell->m_game = m_game;
    shell->m_tag = isPlayer() ? kTagPlayerShell : kTagEnemyShell;
    const ShotStart start = shotStart();
    flash->setPosition3(start.x, start.y, start.z);
    shell->setScale(512 / kFireDetail);
    shell->setVel(start.vx, start.vy, start.vz);
    shell->setPosition3(start.x, start.y, start.z);
    shell->setPicture(m_pictures, kFirstFirePicture);
    flash->setPicture(m_pictures, kFirstFirePicture);
    Vphysics* world = m_game->m_physics;
    if (world != nullptr) world->add(shell);
    // A recycled shell keeps the matrix it was given the first time.
    if (shell->m_world == nullptr) shell->m_world = make<Vmat>();
    m_game->show(shell);
    m_game->show(flash);
    if (world != nullptr) world->add(flash);
}

void Tank::afterStep() { settle(); }

void Tank::settle() {
    // A hidden vehicle is parked far outside the map: there is no ground to fit.
    if (isWaiting()) return;
    const Footprint f = probeFootprint();
    // Water buoys the hull.
    m_gravity = f.wet > 0 ? kWaterGravity : kGravity;
    const int32_t* h = f.heights;
    if (m_drive != 0 || f.off > 1) {
        int32_t roll = arcSin(divFixed(h[0] - h[1], kFootprintWidth));
        int32_t pitch = -arcSin(divFixed(h[0] - h[2], kFootprintLength));
        if (m_game->onScreen(this)) {
            roll = (roll + arcSin(divFixed(h[2] - h[3], kFootprintWidth))) / 2;
            pitch = (pitch - arcSin(divFixed(h[1] - h[3], kFootprintLength))) / 2;
        }
        if (withinTilt(roll)) m_angleZ = roll;
        if (withinTilt(pitch)) m_angleX = pitch;
    }
    if (f.off < 4) {
        setPosition3(m_x3, (h[2] + h[1]) / 2, m_z3);
        if (f.off < 2) m_vel->m_y = 0;
    }
    m_groundContacts = 4 - f.off;
    rebuildPartMatrices();
}

Footprint Tank::probeFootprint() {
    setIdentity();
    rotateZ(m_angleZ);
    rotateX(m_angleX);
    rotateY(m_angleY);
    translate(m_x3, m_y3, m_z3);
    static const int32_t kCorners[4][2] = {
        {-kCornerX, -kCornerZ}, {kCornerX, -kCornerZ}, {-kCornerX, kCornerZ}, {kCornerX, kCornerZ}};
    Footprint f;
    for (int i = 0; i < 4; ++i) {
        m_corner->set(kCorners[i][0], 0, kCorners[i][1]);
        transformPointInPlace(m_corner);
        const int32_t g = m_game->groundHeight(m_corner->m_x, m_corner->m_z);
        const int32_t hc = m_corner->m_y;
        const bool down = hc < g + kGroundTolerance;
        if (down && !m_game->isWater(m_corner->m_x, m_corner->m_z)) {
            f.heights[i] = g;
            continue;
        }
        if (down) ++f.wet;
        ++f.off;
        f.heights[i] = hc;
    }
    return f;
}

// The hull's matrix without translation (the 3D view adds node positions); the gun turns about its pivot.
void Tank::rebuildPartMatrices() {
    setIdentity();
    rotateZ(m_angleZ);
    rotateX(m_angleX);
    rotateY(m_angleY);
    const int32_t turretYaw = m_turret != nullptr ? m_turret->m_angleY : 0;
    if (m_gun != nullptr) {
        m_gun->setIdentity();
        m_gun->rotateX(m_gun->m_angleX);
        if (m_gunPivot != 0) m_gun->translate(0, 0, -m_gunPivot);
        m_gun->rotateY(turretYaw);
        if (m_gunPivot != 0) m_gun->translate(0, 0, m_gunPivot);
    }
    if (m_turret != nullptr) {
        m_turret->setIdentity();
        m_turret->rotateY(turretYaw);
    }
}

int32_t Tank::collide(Vphob* other, int32_t dt) {
    if (other->m_radius == kShellRadius) {
        m_vel->add(0, kShellHop, 0);
        m_angleY += random() < 16384 ? 182 : -182;
        // Enemies do not hurt each other; the player's shells and any shell hitting the player do.
        if (other->m_tag == kTagPlayerShell || isPlayer()) ++m_damage;
        if (other->m_tag == kTagPlayerShell && !isPlayer() && m_game) ++m_game->m_stats.hits;
        if (m_damage >= m_armor) {
            other->m_maxScale = 2147483647;
            other->m_scale += other->m_scale / 2;
        }
        playSound(literal("hit"));
        return dt;
    }
    const int32_t dy = m_y3 - other->m_y3;
    if (dy > m_radius || dy < -m_radius) return dt;
    // An equal-mass elastic exchange along the line between the two vehicles.
    Vector* u = m_tangentImpulse;
    u->setVector(m_vel);
    u->subVector(other->m_vel);
    Vector* n = m_contactNormal;
    n->set(m_x3 - other->m_x3, dy / 4, m_z3 - other->m_z3);
    n->normalize();
    const int32_t k = u->dot(n);
    if (k < 0) {
        const int32_t ix = mulFixed(n->m_x, -k);
        const int32_t iy = mulFixed(n->m_y, -k);
        const int32_t iz = mulFixed(n->m_z, -k);
        m_vel->add(ix, iy, iz);
        other->m_vel->add(-ix, -iy, -iz);
        m_bumped = 1;
        if (other == m_target.get() || isPlayer()) playSoundSpaced(literal("collide"), 1000);
    }
    return dt;
}

bool Tank::isVisible() {
    if (isPlayer()) return true;
    if (!insideMap(m_x3, m_z3)) return false;
    Vsprite* n = m_turret != nullptr ? m_turret.get() : m_firstChild.get();
    if (n == nullptr || !m_game->onScreen(n)) return false;
    Viewport* view = m_game->m_view;
    const int32_t cx = (n->m_left + n->m_right) / 2;
    const int32_t cy = (n->m_top + n->m_bottom) / 2;
    const int64_t i = cx + static_cast<int64_t>(cy) * view->m_width;
    if (i < 0 || i >= view->m_pixels.length()) return false;
    // Depth byte of the pixel at the turret's centre: is anything drawn well in front of it?
    const int32_t depth = pixelDepth(static_cast<uint32_t>(view->m_pixels[static_cast<int32_t>(i)]));
    return n->m_depth - depth < tunedUnits(1);
}

bool Tank::isBlocked(int32_t heading) {
    const int32_t px = m_x3 + 7 * sinFixed(heading);
    const int32_t pz = m_z3 - 7 * cosFixed(heading);
    if (m_game->isWater(px, pz)) return true;
    if (!isVisible()) return false;
    return m_angleX < -degrees(20) || m_game->heightSample(px, pz) - m_game->heightSample(m_x3, m_z3) > kMaxSteep;
}

int32_t Tank::headingTo(int32_t x, int32_t z) { return arcTan2(x - m_x3, m_z3 - z); }

void Tank::pickWaypoint(int32_t spread) {
    // From 16 2/3 to 33 1/3 units.
    m_fireRange = tunedUnits(50, 3) +
                  static_cast<int32_t>((static_cast<int64_t>(random()) * (tunedUnits(50, 3) + 1)) >> kFixedShift);
    const Tank* around = m_target != nullptr ? m_target.get() : this;
    const int32_t side = m_game->m_spawnSide;
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        const int32_t s = attempt == 0 ? spread : 16380;
        const int32_t d = static_cast<int32_t>((static_cast<int64_t>(random()) * (2 * s + 1)) >> kFixedShift) - s;
        const int32_t q = m_game->viewHeading() + d;
        const int32_t reach = (d >= -2729 && d <= 2729) ? 192 : 66;
        const int32_t gx = around->m_x3 + reach * sinFixed(q);
        const int32_t gz = around->m_z3 - reach * cosFixed(q);
        m_goalX = gx;
        m_goalZ = gz;
        // Only the spawn side lets a goal lie beyond the map edge.
        if ((gx < 0 && side != 3) || (gx >= kMapSize && side != 1) || gz < 0 || gz >= kMapSize) continue;
        if (m_game->isWater(gx, gz)) continue;
        if (m_x3 == 0 || isParked()) return;
        const int32_t g = headingTo(gx, gz);
        if (!m_game->isWater(m_x3 + 10 * sinFixed(g), m_z3 - 10 * cosFixed(g))) return;
    }
}

void Tank::respawn() {
    pickWaypoint(degrees(30));
    setPosition3(m_goalX, m_game->groundHeight(m_goalX, m_goalZ), m_goalZ);
    m_timer = 10000;
    if (insideMap(m_goalX, m_goalZ)) {
        m_radius = kTankRadius;
        m_damage = 0;
    } else {
        // Beyond the spawn-side edge: one hit from destruction.
        m_radius = kEdgeTankRadius;
        m_damage = m_armor - 1;
    }
}

}  // namespace korvane
