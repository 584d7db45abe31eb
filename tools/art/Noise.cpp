// Periodic value and cellular noise; every lattice index wraps, so the patterns tile exactly.
#include "tools/art/Noise.h"

#include <cmath>

namespace korvane::art {

namespace {

// Unlike %, which keeps the sign of v in C++, this maps every v into 0..n-1 and needs a positive
// n; for example wrap(-1, 4) is -1 % 4 = -1, plus 4, giving 3.
int wrap(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

// A quintic fade, 6t^5 - 15t^4 + 10t^3. It maps 0 to 0 and 1 to 1, with zero first and second
// derivatives at both ends, so neighbouring cells meet without creases; t = 0.5 gives 0.5.
float smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float hash01(int x, int y, uint32_t seed)
{
    // Multiplying and xoring mixes the three inputs, then rounds of xor-shift and multiply spread
    // every input bit over the word. The same (x, y, seed) always gives the same value.
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the low 24 bits, which a float holds exactly, and divides by 2^24 - 1, so results run
    // from 0 to 1 inclusive.
    return (h & 0xFFFFFF) / 16777215.0f;
}

float valueNoise(float x, float y, int period, uint32_t seed)
{
    // Uses floor rather than truncation, so negative coordinates find the cell to their left: x =
    // -0.3 gives x0 = -1 and a fraction of 0.7.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - x0), fy = smooth(y - y0);
    // Corners are wrapped before hashing, so column period - 1 and column period (wrapped to 0)
    // hash as neighbours; this makes the value at x equal the value at x + period.
    const int i0 = wrap(x0, period), i1 = wrap(x0 + 1, period);
    const int j0 = wrap(y0, period), j1 = wrap(y0 + 1, period);
    const float a = hash01(i0, j0, seed), b = hash01(i1, j0, seed);
    const float c = hash01(i0, j1, seed), d = hash01(i1, j1, seed);
    // A bilinear blend with the smoothed fractions; the result lies between the smallest and
    // largest corner, so it stays in 0..1.
    const float top = a + (b - a) * fx;
    const float bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float fractalNoise(float x, float y, float size, int cells, int octaves, uint32_t seed, float persistence)
{
    float sum = 0, weight = 0, amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        // Each octave doubles the lattice and scales the coordinate by period / size, so every
        // octave repeats exactly every size units; with cells 4 and 3 octaves the periods are 4, 8
        // and 16.
        const int period = cells << i;
        // Giving each octave its own seed stops the octaves from sharing lattice values.
        sum += amplitude * valueNoise(x / size * period, y / size * period, period, seed + 101u * i);
        weight += amplitude;
        amplitude *= persistence;
    }
    // Dividing by the summed amplitudes keeps the weighted average in 0..1; with persistence 0.5
    // and 3 octaves the weights are 1, 0.5 and 0.25, totalling 1.75.
    return sum / weight;
}

Cell cellNoise(float x, float y, float size, int cells, uint32_t seed)
{
    const float cx = x / size * cells, cy = y / size * cells;
    const int ix = static_cast<int>(std::floor(cx)), iy = static_cast<int>(std::floor(cy));
    // 1e9 means "no point yet", so the first candidate replaces it.
    Cell out{1e9f, 1e9f, 0};
    // Searches only the 3x3 block of cells around the point. The unwrapped i and j place each
    // feature point in position for measuring distance, while the wrapped wi and wj pick its hash,
    // so the pattern tiles.
    for (int j = iy - 1; j <= iy + 1; ++j)
        for (int i = ix - 1; i <= ix + 1; ++i) {
            const int wi = wrap(i, cells), wj = wrap(j, cells);
            const float px = i + hash01(wi, wj, seed), py = j + hash01(wi, wj, seed + 7u);
            const float d = std::hypot(px - cx, py - cy);
            // Keeps the two smallest distances: a new nearest pushes the old nearest into second.
            if (d < out.distance) {
                out.second = out.distance;
                out.distance = d;
                out.id = hash01(wi, wj, seed + 13u);
            } else if (d < out.second) {
                out.second = d;
            }
        }
    return out;
}

}  // namespace korvane::art
