// The projectile: flies under gravity dropping tracers, hits a vehicle or the ground, then plays its
// explosion (pictures 17 to 29) and may leave a crater. Finished shells wait in a free pool for reuse.
#pragma once
#include <cstdint>

#include "game/GameState.h"
#include "physics/Vphob.h"

namespace korvane {

class Tank;

// The radius by which vehicles recognise a shell.
constexpr int32_t kShellRadius = 2730;
// The flash and explosion pictures carry this many pixels for each pixel of a 32-pixel frame, so that
// a blast close to the camera stays smooth; shells, tracers and flashes are drawn at the scale divided
// by it, the same size on the screen.
constexpr int32_t kFireDetail = 4;
// The fire pictures: a shell, its flash and its tracers start at the first; explosions and flashes run to
// the last.
constexpr int32_t kFirstFirePicture = 17;
constexpr int32_t kLastFirePicture = 29;

class Shell : public Vphob {
public:
    Shell();
    ~Shell() override;

    int32_t collideWorld(int32_t dt) override;
    int32_t collide(Vphob* other, int32_t dt) override;
    bool tick(int32_t dt) override;

    Ref<Tank> m_owner;
    int32_t m_animTime = 0;
    Ref<Shell> m_nextFree;
    uint8_t m_grounded = 0;
    Ref<GameState> m_game;

private:
    // Stops the flight where the shell is and starts the explosion.
    void explode();
    bool animate(int32_t dt);
};

// A shell from the pool (or a new one), ready to fly.
Ref<Shell> takeShell();
// Puts a finished shell back; it lets go of its owner and battle.
void freeShell(Shell* shell);
int32_t freeShellCount();
void clearShellPool();

}  // namespace korvane
