// The marks that make aiming readable: in aim mode a reticle where a shell fired now would land and a line
// with the gun's elevation and that range; in every mode a brief mark where the player's last shell came
// down. They are screen nodes placed each frame by projecting the world points the way the terrain view
// places its pictures.
#pragma once
#include <cstdint>

#include "engine3d/Vterrain.h"
#include "game/ShotPrediction.h"
#include "text/Vtext.h"

namespace korvane {

// Pictures of the reticle and of the landing mark (centred on their point).
constexpr int32_t kReticlePicture = 48;
constexpr int32_t kLandingPicture = 49;
// How long the landing mark stays.
constexpr int32_t kLandingMarkMs = 1500;

// A world point on the screen of the terrain view, in whole pixels; false when it lies behind the camera or
// beyond its reach.
bool projectPoint(const Vterrain& view, int32_t x, int32_t y, int32_t z, int32_t& screenX, int32_t& screenY);

// The gun's elevation in whole degrees, up positive.
int32_t gunDegrees(const Tank& tank);

class AimMarks : public Object {
public:
    void build(Vilib* pictures);
    // Places or hides the marks for this frame: the reticle and the readout while aiming with the terrain
    // view shown, the landing mark for a moment after each of the player's shells came down.
    void update(Vsprite* screen, Vterrain* view, Tank* player, bool aiming, int32_t frameMs);
    // Takes every mark off the screen (the end of a battle, the map view).
    void hide();

    // The line with the gun's elevation and range (on the screen only while aiming).
    Vsprite* readout() const { return m_readout.get(); }

    // The last prediction, for the tests and the readout.
    ShotLanding m_landing;

private:
    void placeReticle(Vsprite* screen, Vterrain* view, Tank* player, int32_t frameMs);
    void placeLandingMark(Vsprite* screen, Vterrain* view, Tank* player, int32_t frameMs);

    Ref<ShotPredictor> m_predictor;
    Ref<Vsprite> m_reticle;
    Ref<Vsprite> m_landingMark;
    Ref<Vtext> m_readout;
    int32_t m_landingsSeen = 0;
    int32_t m_markLeft = 0;
    int32_t m_markX = 0, m_markY = 0, m_markZ = 0;
};

}  // namespace korvane
