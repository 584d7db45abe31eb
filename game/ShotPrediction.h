// Where a shell fired now would come down: the shell's own flight (the physics world's sub-steps, its drag
// and gravity, its tests against the ground and the vehicles) run on a probe that belongs to no world and
// no scene, so predicting changes nothing in the battle.
#pragma once
#include <cstdint>

#include "game/Tank.h"
#include "physics/Vphob.h"

namespace korvane {

struct ShotLanding {
    bool landed = false;
    int32_t x = 0, y = 0, z = 0;
    // The vehicle the shell would strike, or null when it comes down on the ground.
    Vphob* vehicle = nullptr;
    // Frames the flight takes.
    int32_t frames = 0;
};

class ShotPredictor : public Object {
public:
    ShotPredictor();

    // The landing of a shell the tank fires at its next frame, frames of `frameMs` apart; not landed when
    // the flight would outlast `maxFrames` (a shot off the map).
    ShotLanding predict(Tank& tank, int32_t frameMs, int32_t maxFrames = 160);

private:
    Ref<Vphob> m_probe;
};

}  // namespace korvane
