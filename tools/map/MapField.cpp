// The landscape generator: periodic value noise (so the map tiles without seams), carved river valley,
// lake basins, levelled spawn meadows, then kinds, quantised heights and the cleaned label grid.
#include "tools/map/MapField.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace korvane::tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRiverLevel = 20;
constexpr double kBankRise = 6;

struct Disc {
    double x, z, r;
    double level = 0;  // height of a meadow's floor or a lake's water
};

// Value noise on a lattice of `cells` x `cells` points spanning the map, wrapping at its edges.
class PeriodicNoise {
public:
    PeriodicNoise(std::mt19937& rng, int32_t cells) : m_cells(cells), m_values(static_cast<size_t>(cells) * cells) {
        for (double& v : m_values) v = static_cast<double>(rng() >> 8) / 16777216.0;
    }
    double at(double x, double z) const {
        const double fx = x / kFieldSize * m_cells, fz = z / kFieldSize * m_cells;
        const int32_t ix = static_cast<int32_t>(std::floor(fx)), iz = static_cast<int32_t>(std::floor(fz));
        const double u = fade(fx - ix), v = fade(fz - iz);
        const double a = value(ix, iz), b = value(ix + 1, iz), c = value(ix, iz + 1), d = value(ix + 1, iz + 1);
        return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
    }

private:
    static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    double value(int32_t x, int32_t z) const {
        x = ((x % m_cells) + m_cells) % m_cells;
        z = ((z % m_cells) + m_cells) % m_cells;
        return m_values[static_cast<size_t>(z) * m_cells + x];
    }
    int32_t m_cells;
    std::vector<double> m_values;
};

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Shortest distance on the wrapping map.
double wrapDistance(double ax, double az, double bx, double bz) {
    double dx = std::fabs(ax - bx), dz = std::fabs(az - bz);
    dx = std::min(dx, kFieldSize - dx);
    dz = std::min(dz, kFieldSize - dz);
    return std::sqrt(dx * dx + dz * dz);
}

double riverCentre(double z) {
    return 127.5 + 3.0 * std::sin(2 * kPi * 2 * z / kFieldSize) + 1.5 * std::sin(2 * kPi * 5 * z / kFieldSize + 1.3);
}

double riverHalfWidth(double z) { return 3.0 + 0.8 * std::sin(2 * kPi * 3 * z / kFieldSize + 0.5); }

// Fords: bands of shallow gravel across the river, spread north to south, each a few tank widths wide.
constexpr double kFordCentres[] = {44, 128, 212};
constexpr double kFordHalfWidth = 6;
constexpr double kFordLevel = 23;
// Around a ford the valley sides ease over this much more ground, so a tank drives down and up them.
constexpr double kFordApproach = 20;

// 1 across a ford, falling to 0 over its approaches north and south.
double fordShare(double z) {
    double share = 0;
    for (double centre : kFordCentres) {
        const double d = std::fabs(z - centre);
        share = std::max(share, 1 - smoothstep(kFordHalfWidth, kFordHalfWidth + kFordApproach, d));
    }
    return share;
}

bool onFord(double z) {
    for (double centre : kFordCentres) {
        if (std::fabs(z - centre) < kFordHalfWidth) return true;
    }
    return false;
}

struct Generator {
    explicit Generator(uint32_t seed)
        : rng(seed), hills(rng, 4), rolls(rng, 8), bumps(rng, 16), grain(rng, 32), woods(rng, 16),
          woodGrain(rng, 48), shore(rng, 32), patch(rng, 24) {
        const Disc meadows[] = {{48, 58, 16}, {92, 128, 15}, {52, 200, 17}, {168, 62, 16}, {212, 136, 15}, {172, 204, 17}};
        for (const Disc& d : meadows) {
            flats.push_back({d.x + jitter(6), d.z + jitter(6), d.r});
            flats.back().level = hillHeight(flats.back().x, flats.back().z);
        }
        const Disc basins[] = {{22, 120, 9}, {98, 228, 6}, {232, 96, 8}, {190, 12, 6}};
        for (const Disc& d : basins) {
            lakes.push_back({d.x + jitter(3), d.z + jitter(3), d.r});
            lakes.back().level = lakeLevel(lakes.back());
        }
    }

    double jitter(double amount) { return (static_cast<double>(rng() >> 8) / 16777216.0 - 0.5) * 2 * amount; }

    double hillHeight(double x, double z) const {
        const double n = 0.55 * hills.at(x, z) + 0.27 * rolls.at(x, z) + 0.12 * bumps.at(x, z) + 0.06 * grain.at(x, z);
        return 24 + 140 * std::clamp((n - 0.25) / 0.5, 0.0, 1.0);
    }

    // Below the lowest ground around the basin, so the water never stands above its shore.
    double lakeLevel(const Disc& lake) const {
        double lowest = 255;
        for (int32_t k = 0; k < 24; ++k) {
            const double a = 2 * kPi * k / 24;
            lowest = std::min(lowest, hillHeight(lake.x + 1.5 * lake.r * std::cos(a), lake.z + 1.5 * lake.r * std::sin(a)));
        }
        return std::max(lowest - 10, kRiverLevel + 8);
    }

    // Distance to the lake's shore in radii: below 1 is water; the shore wobbles.
    double lakeRadius(const Disc& lake, double x, double z) const {
        return wrapDistance(x, z, lake.x, lake.z) / (lake.r * (0.8 + 0.4 * shore.at(x, z)));
    }

    void cell(double x, double z, int32_t& kind, double& h) const {
        h = hillHeight(x, z);
        kind = kOpen;
        // Meadows: levelled to the height at their centre, open land throughout.
        bool meadow = false;
        for (const Disc& f : flats) {
            const double d = wrapDistance(x, z, f.x, f.z);
            h = f.level + (h - f.level) * smoothstep(f.r, f.r + 12, d);
            meadow = meadow || d < f.r + 4;
        }
        // The river valley falls to the banks; the river runs the whole height of the map.
        const double d = std::fabs(x - riverCentre(z));
        const double w = riverHalfWidth(z);
        const double bank = kRiverLevel + kBankRise;
        h = bank + (h - bank) * smoothstep(w + 1, w + 24 + kFordApproach * fordShare(z), d);
        for (const Disc& lake : lakes) {
            const double level = lake.level;
            const double t = lakeRadius(lake, x, z);
            h = std::min(h, level + kBankRise + (h - level - kBankRise) * smoothstep(1.0, 2.4, t));
            if (t < 1) {
                kind = kWater;
                h = level;
                return;
            }
            if (t < 1.2) kind = kMarsh;
        }
        if (d < w + 1.8 && onFord(z)) {
            kind = kFord;
            h = kFordLevel + (bank - kFordLevel) * smoothstep(0, w + 1.8, d);
            return;
        }
        if (d < w) {
            kind = kWater;
            h = kRiverLevel;
            return;
        }
        if (d < w + 1.8) {
            kind = kMarsh;
            return;
        }
        if (kind != kOpen || meadow) return;
        if (h > 132) kind = kRock;
        else if (0.75 * woods.at(x, z) + 0.25 * woodGrain.at(x, z) > 0.6) kind = kWoods;
        else if (h < 100 && d > w + 8) kind = fieldAt(x, z);
    }

    // A patchwork of rectangular fields in rows of staggered plots.
    int32_t fieldAt(double x, double z) const {
        const double plotW = 14, plotH = 10;
        const int32_t row = static_cast<int32_t>(std::floor(z / plotH));
        const double shift = (row % 3) * 5.0;
        const int32_t col = static_cast<int32_t>(std::floor((x + shift) / plotW));
        const double px = (x + shift) - col * plotW, pz = z - row * plotH;
        if (px < 1 || pz < 1) return kOpen;
        const double pick = patch.at(col * plotW + 7 - shift, row * plotH + 5);
        return pick > 0.56 ? kFields : kOpen;
    }

    std::mt19937 rng;
    PeriodicNoise hills, rolls, bumps, grain, woods, woodGrain, shore, patch;
    std::vector<Disc> flats, lakes;
};

// A cell that shares its label with none of its four neighbours takes the most common neighbour label.
void removeSpecks(std::vector<int32_t>& label) {
    const std::vector<int32_t> in = label;
    for (int32_t j = 0; j < kFieldSize; ++j) {
        for (int32_t i = 0; i < kFieldSize; ++i) {
            const int32_t n[4] = {in[j * kFieldSize + (i + 1) % kFieldSize], in[j * kFieldSize + (i + 255) % kFieldSize],
                                  in[((j + 1) % kFieldSize) * kFieldSize + i], in[((j + 255) % kFieldSize) * kFieldSize + i]};
            const int32_t self = in[j * kFieldSize + i];
            if (std::find(n, n + 4, self) != n + 4) continue;
            int32_t best = n[0], bestCount = 0;
            for (int32_t a : n) {
                const int32_t count = static_cast<int32_t>(std::count(n, n + 4, a));
                if (count > bestCount) best = a, bestCount = count;
            }
            label[j * kFieldSize + i] = best;
        }
    }
}

int32_t quantise(double h, int32_t step) {
    return std::clamp(static_cast<int32_t>(std::lround(h / step)) * step, step, 255 / step * step);
}

// Labels for one quantisation step; false when they need more styles than allowed.
bool labelField(MapField& field, int32_t step, int32_t maxStyles) {
    std::map<uint32_t, int32_t> index;
    field.colours.clear();
    field.label.assign(field.kind.size(), 0);
    for (size_t c = 0; c < field.kind.size(); ++c) {
        const uint32_t colour = kindColour(field.kind[c], quantise(field.height[c], step));
        auto [it, added] = index.emplace(colour, static_cast<int32_t>(field.colours.size()));
        if (added) field.colours.push_back(colour);
        field.label[c] = it->second;
    }
    removeSpecks(field.label);
    field.step = step;
    return static_cast<int32_t>(field.colours.size()) <= maxStyles;
}

}  // namespace

uint32_t kindColour(int32_t kind, int32_t height) {
    const uint32_t h = static_cast<uint32_t>(std::clamp(height, 1, 255));
    switch (kind) {
        case kWater: return h;
        case kMarsh: return 0x5000u | h;
        case kOpen: return h << 8;
        case kFord: return 0x500000u | h;
        case kFields: return h << 16;
        case kRock: return 0x808000u | h;
        default: return 0x400000u | h << 8;
    }
}

int32_t colourKind(uint32_t colour) {
    static const int32_t byMask[8] = {kRock, kWater, kOpen, kMarsh, kFields, kFord, kWoods, kRock};
    const int32_t mask = ((colour & 0xFF) ? 1 : 0) | ((colour & 0xFF00) ? 2 : 0) | ((colour & 0xFF0000) ? 4 : 0);
    return byMask[mask];
}

MapField generateField(uint32_t seed, int32_t maxStyles) {
    const Generator gen(seed);
    MapField field;
    field.kind.resize(kFieldSize * kFieldSize);
    field.height.resize(kFieldSize * kFieldSize);
    for (int32_t j = 0; j < kFieldSize; ++j) {
        for (int32_t i = 0; i < kFieldSize; ++i) {
            const size_t c = static_cast<size_t>(j) * kFieldSize + i;
            gen.cell(i + 0.5, j + 0.5, field.kind[c], field.height[c]);
        }
    }
    for (int32_t step = 4; step < 32; ++step) {
        if (labelField(field, step, maxStyles)) break;
    }
    return field;
}

}  // namespace korvane::tools
