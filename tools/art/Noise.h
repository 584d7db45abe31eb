// Seeded, periodic noise for textures that tile without seams.
#pragma once
#include <cstdint>

namespace korvane::art {

// A hash of integer coordinates and a seed to 0..1.
float hash01(int x, int y, uint32_t seed);

// Smooth value noise in 0..1 on a lattice of `period` cells that repeats every `period` cells;
// x and y are in cells.
float valueNoise(float x, float y, int period, uint32_t seed);

// Fractal sum of value noise over a square of `size` units (repeating every `size`), starting with
// `cells` lattice cells across and doubling per octave; result roughly 0..1.
float fractalNoise(float x, float y, float size, int cells, int octaves, uint32_t seed, float persistence = 0.5f);

struct Cell {
    float distance = 0;  // to the nearest feature point, in cells
    float second = 0;    // to the second nearest
    float id = 0;        // 0..1, a value per nearest feature point
};
// Cellular noise with `cells` jittered points per side, repeating every `size` units.
Cell cellNoise(float x, float y, float size, int cells, uint32_t seed);

}  // namespace korvane::art
