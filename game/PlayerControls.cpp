// The player's keys turned into the frame's tank command: driving, turning, aiming and firing.
#include <algorithm>

#include "game/Tank.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {

// A shot needs more than 800 ms on m_timer since the last trigger pull.
constexpr int32_t kReloadMs = 800;
// Holding a key longer than this doubles the turning and aiming step.
constexpr int32_t kHoldDoublingMs = 500;

bool held(Tank& tank, int32_t code) { return tank.m_game->isKeyDown(code); }

// The turret sound repeats at 500 ms spacing while aiming and at 1500 ms otherwise.
void turretSound(Tank& tank, bool aiming) { tank.playSoundSpaced(literal("turret2"), aiming ? 500 : 1500); }

// No key pressed this frame: the held keys steer. Holding down does not brake a tank rolling forward and
// holding up does not stop a reversing one; a key press does.
void steerByHeldKeys(Tank& tank, TankCommand& c) {
    // Digit keys 4 and 6 mirror the left and right keys.
    c.left = held(tank, kKeyLeft) || held(tank, digitKey(4));
    c.right = held(tank, kKeyRight) || held(tank, digitKey(6));
    // Simple controls map 2 to up and 8 to down, with no aiming keys. They also return before the
    // hold counter, so the step never doubles.
    if (tank.m_simpleControls) {
        c.up = held(tank, digitKey(2));
        c.down = held(tank, digitKey(8));
        return;
    }
    // Digit 1 always aims up. Otherwise the up keys count only while aiming or while the tank is
    // not reversing (m_drive at or above zero).
    if (held(tank, digitKey(1))) {
        c.aim = true;
        c.up = true;
    } else if (c.aim || tank.m_drive >= 0) {
        c.up = held(tank, kKeyUp) || held(tank, digitKey(2));
    }
    if (held(tank, digitKey(7))) {
        c.aim = true;
        c.down = true;
    } else if (c.aim || tank.m_drive < 0) {
        c.down = held(tank, kKeyDown) || held(tank, digitKey(8));
    }
    // Each frame that turns or aims adds the command's step to the hold counter. Past 500 the step
    // doubles, and any other frame resets the counter.
    if ((c.aim && (c.up || c.down)) || c.left || c.right) {
        tank.m_turnHeld += c.step;
        if (tank.m_turnHeld > kHoldDoublingMs) c.step *= 2;
    } else {
        tank.m_turnHeld = 0;
    }
}

void pullTrigger(Tank& tank, TankCommand& c) {
    // A pull within the reload time is ignored. An empty pull also restarts the timer, so the
    // empty sound plays at most once per reload.
    if (tank.m_timer <= kReloadMs) return;
    tank.m_timer = 0;
    if (tank.m_rounds > 0) {
        tank.m_rounds -= 1;
        c.fire = true;
    } else {
        tank.playSound(literal("stinger5"));
    }
}

}  // namespace

TickOutcome playerControls(Tank& tank, TankCommand& c) {
    // A wreck or a tank that fell below kFallenHeight leaves the scene and gets no command.
    if (tank.m_damage > kPlayerWreck || tank.m_y3 < kFallenHeight) {
        tank.removeFromParent();
        return TickOutcome::Leave;
    }
    c.aim = tank.m_aiming != 0;
    // A fresh key press restarts the hold counter, so the doubled step never carries over from
    // earlier holding.
    if (tank.m_key != 0) tank.m_turnHeld = 0;
    switch (tank.m_key) {
        case 0:
            steerByHeldKeys(tank, c);
            break;
        case kKeyLeft:
        case digitKey(4):
            turretSound(tank, c.aim);
            c.left = true;
            break;
        case kKeyRight:
        case digitKey(6):
            turretSound(tank, c.aim);
            c.right = true;
            break;
        // Digit 1 sets aim and then falls through to share the up handling.
        case digitKey(1):
            c.aim = true;
            [[fallthrough]];
        case kKeyUp:
        case digitKey(2):
            if (c.aim) {
                tank.playSoundSpaced(literal("turret2"), 500);
            } else if (tank.m_drive < tunedUnits(5, 2) && !host().engineSounds()) {
                tank.playSoundSpaced(literal("motor"), 1200);
            }
            c.up = true;
            break;
        case digitKey(7):
            c.aim = true;
            [[fallthrough]];
        case kKeyDown:
        case digitKey(8):
            if (c.aim) tank.playSoundSpaced(literal("turret2"), 500);
            c.down = true;
            break;
        case kKeySelect:
        case kKeyNewLine:
        case kKeySpace:
        case digitKey(5):
            pullTrigger(tank, c);
            break;
        default:
            break;
    }
    return TickOutcome::Apply;
}

}  // namespace korvane
