// Every sound of the game, each made by its own recipe, finished and at its own level.
#pragma once
#include "tools/sounds/Synth.h"

namespace korvane::sounds {

struct SoundRecipe {
    const char* name;
    Signal (*make)();
    // A loop joins its end to its start instead of fading in and out.
    bool loop = false;
};

// Effects: "shoot", "hit", "miss", "collide", "motor", "turret2", "stinger", "stinger5".
Signal makeShoot();
Signal makeHit();
Signal makeMiss();
Signal makeCollide();
Signal makeMotor();
Signal makeTurret();
// The running engine's loops: "engine1" slow, "engine2" fast.
Signal makeEngineSlow();
Signal makeEngineFast();
Signal makeStinger();
Signal makeCommandStinger();
// Music: "music2" (the campaign march, restarted every 4000 ms) and "music3" (the theme).
Signal makeMarch();
Signal makeTheme();

// In the order they are written.
const SoundRecipe* soundRecipes(int32_t& count);

}  // namespace korvane::sounds
