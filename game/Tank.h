// The game's vehicle: a physical object carrying a hull model with turret, gun and tracks as child nodes.
// Without a target it is the player's tank, steered by the keys; with one it is an enemy with its own logic.
#pragma once
#include <cstdint>

#include "game/GameState.h"
#include "physics/Vphob.h"

namespace korvane {

// Footprint radius of a tank, and of an enemy arriving from beyond the map edge.
constexpr int32_t kTankRadius = tunedUnits(5, 3);
constexpr int32_t kEdgeTankRadius = tunedUnits(25, 12);
// Drive limit: 5 units per physics second.
constexpr int32_t kMaxDrive = tunedUnits(5);
// Below this height a vehicle has fallen off the world.
constexpr int32_t kFallenHeight = -tunedUnits(5, 3);
// Gravity while a footprint corner is in water.
constexpr int32_t kWaterGravity = -89958;
// The player's tank of a new campaign and of a fresh battle: damage at most 40, at least 20 rounds and
// 20 whole units of fuel (the saved record keeps fuel in whole units).
constexpr int32_t kFreshDamage = 40;
constexpr int32_t kFreshRounds = 20;
constexpr int32_t kFreshFuelUnits = 20;
constexpr int32_t kFreshFuel = kFreshFuelUnits << kFixedShift;
// The player's tank is wrecked once its damage passes this.
constexpr int32_t kPlayerWreck = 49;
// The damage of a vehicle waiting hidden to appear.
constexpr int32_t kWaitingDamage = -1;
// Gun elevation limits: 16 degrees up (negative) to 10 degrees down.
constexpr int32_t kMinGunPitch = -degrees(16);
constexpr int32_t kMaxGunPitch = degrees(10);

// One row of the vehicle table: the kind's model parts (turret, gun, hull, tracks) and gun geometry.
struct TankKind {
    const char* name;
    const char* parts[4];
    int32_t partScale;
    int32_t muzzle;
    int32_t gunHeight;
    int32_t gunPivot;
};

// What the frame's controls or enemy logic ask of the vehicle; `step` is the frame's time step in ms.
struct TankCommand {
    bool aim = false;
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool fire = false;
    int32_t step = 0;
};

// The four footprint corners (front-left, front-right, rear-left, rear-right) against the ground: their
// heights, how many are not on land, and how many of those are in water.
struct Footprint {
    int32_t heights[4] = {};
    int32_t off = 0;
    int32_t wet = 0;
};

// Where a shell fired now leaves the gun, and its velocity (raw units per physics second).
struct ShotStart {
    int32_t x, y, z;
    int32_t vx, vy, vz;
};

// How a frame's behaviour ends: the command is applied, or the tick ends at once staying or leaving.
enum class TickOutcome { Apply, Stay, Leave };

// The kind of a tank type code: 2 "tiger", 1 "Sherman", any other "t34".
const TankKind& tankKind(int32_t type);
const TankKind& truckKind();

class Tank : public Vphob {
public:
    Tank();

    int32_t collide(Vphob* other, int32_t dt) override;
    void afterStep() override;
    bool tick(int32_t dt) override;

    // Creates a child node showing the named model at its mount offset; the model is scaled once.
    virtual Ref<Vsprite> addPart(const char* modelName, int32_t scale);
    // Whether the ground 3.5 units ahead along the heading is water or, for a visible tank, too steep.
    virtual bool isBlocked(int32_t heading);
    // Chooses a goal near the target within the spread around the camera's heading, and a fire range.
    virtual void pickWaypoint(int32_t spread);
    virtual void respawn();

    virtual void assemble(GameState* game, Vilib* pictures, const char* kind, int32_t partScale, int32_t muzzle,
                          int32_t gunHeight, int32_t gunPivot, int32_t armor);
    // Launches a shell and a muzzle flash from the gun.
    virtual void fire();
    // The muzzle point and velocity a shell would be fired with now, from the part matrices of the last
    // settle (uses the game's scratch matrix and vector, nothing else).
    ShotStart shotStart();
    // Whether the tank is drawn and not hidden behind something nearer (always true for the player's).
    virtual bool isVisible();
    // Fits the hull to the ground under its four footprint corners and rebuilds the part matrices.
    virtual void settle();
    // Turns, drives and aims as commanded, then fires.
    virtual void apply(const TankCommand& command);
    // Heading from the tank towards a ground point.
    virtual int32_t headingTo(int32_t x, int32_t z);
    virtual Footprint probeFootprint();
    virtual void rebuildPartMatrices();
    // The turret and gun (aiming) or the hull and its drive (driving) as commanded.
    virtual void aimTurret(const TankCommand& command);
    virtual void driveHull(const TankCommand& command);

    bool isPlayer() const { return m_target == nullptr; }
    // Hidden outside the map until its time to appear comes; the damage field says so.
    bool isWaiting() const { return m_damage == kWaitingDamage; }
    bool isParked() const { return m_x3 == kParked; }
    // Moves the vehicle to the parked position, far outside the map.
    void park() { setPosition3(kParked, kParked, kParked); }
    // Hides the vehicle to wait: parked, with the waiting damage.
    void hideToWait() {
        m_damage = kWaitingDamage;
        park();
    }

    uint8_t m_aiming = 0;
    int32_t m_damage = 0;
    int32_t m_armor = 0;
    Ref<Tank> m_target;
    int32_t m_fireRange = 0;
    int32_t m_fuel = 0;
    int32_t m_goalX = 0;
    int32_t m_goalZ = 0;
    Ref<Vsprite> m_gun;
    int32_t m_muzzle = 0;
    int32_t m_gunPivot = 0;
    int32_t m_gunHeight = 0;
    int32_t m_turnHeld = 0;
    uint8_t m_key = 0;
    uint8_t m_simpleControls = 0;
    uint8_t m_bumped = 0;
    int32_t m_distance = 0;
    int32_t m_rounds = 0;
    int32_t m_timer = 0;
    Ref<Vsprite> m_turret;
    int32_t m_drive = 0;
    Ref<GameState> m_game;
    // Footprint corner being probed by settle.
    Ref<Vector> m_corner;
};

// A tank of the type (2 "tiger", 1 "Sherman", other "t34") with the given armour, parts from the model
// registry and pictures from the game's library.
Ref<Tank> createTank(GameState* game, int32_t type, int32_t armor);

// The frame's behaviour of the player's tank (keys) and of an enemy (hunting its target).
TickOutcome playerControls(Tank& tank, TankCommand& command);
TickOutcome enemyBehaviour(Tank& tank, TankCommand& command);

// Angle wrapped to -16383..16384.
inline int32_t wrapAngle(int32_t angle) {
    const int32_t a = turnAngle(angle);
    return a > kHalfTurn ? a - kFullTurn : a;
}

}  // namespace korvane
