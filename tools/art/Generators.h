// The picture generators, one per group of the library "app"; each returns its pictures in index order.
#pragma once
#include <vector>

#include "tools/art/Art.h"

namespace korvane::art {

// Ground textures by terrain kind 0..6 (water, marsh, open grass, mud, fields, rock, woods), summer or winter.
std::vector<Picture> makeGround(bool winter);
// Menu item backgrounds 7 (small screens, 13-pixel font), 8 (wide menus, 16-pixel font), 9 (narrow menus).
std::vector<Picture> makeMenuBackgrounds();
// Muzzle flash and explosion, 13 frames from flash to smoke.
std::vector<Picture> makeExplosion();
// German cross, Soviet star, Allied star.
std::vector<Picture> makeInsignia();
// Button icons: aim, down, close, left, menu, right, fire, up, view.
std::vector<Picture> makeIcons();
Picture makeEuropeMap();
Picture makeEndPicture();
Picture makeVictoryOverlay();
// A lost battle's picture, and a won one's with a plain flag whose centre is (kVictoryFlagX, kVictoryFlagY).
Picture makeDefeatPicture();
Picture makeBattleVictoryPicture();
// The aiming reticle (48) and the mark where the last shell landed (49).
Picture makeReticle();
Picture makeLandingMark();
constexpr int kVictoryFlagX = 250;
constexpr int kVictoryFlagY = 64;
Picture makeRadar();
Picture makeTitle();
// Textures of the tank and truck models, by name.
std::vector<Picture> makeModelTextures();

}  // namespace korvane::art
