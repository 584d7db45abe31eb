// The list of the game's sounds and the recipe of each.
#include "tools/sounds/Sounds.h"

namespace korvane::sounds {

const SoundRecipe* soundRecipes(int32_t& count) {
    static const SoundRecipe recipes[] = {
        {"shoot", makeShoot},     {"hit", makeHit},         {"miss", makeMiss},
        {"collide", makeCollide}, {"motor", makeMotor},     {"turret2", makeTurret},
        {"stinger", makeStinger}, {"stinger5", makeCommandStinger},
        {"music2", makeMarch},    {"music3", makeTheme},
        {"engine1", makeEngineSlow, true}, {"engine2", makeEngineFast, true},
    };
    count = static_cast<int32_t>(sizeof recipes / sizeof recipes[0]);
    return recipes;
}

}  // namespace korvane::sounds
