// Our seeded landscape: a 256 x 256 grid (one cell per world unit) of ground kind and height, with
// rolling hills, a river running north to south across the middle with gravel fords to cross it, lakes,
// woods, fields, rock and flat open land in both spawn regions; quantised into the (kind, height) styles the map stores.
#pragma once
#include <cstdint>
#include <vector>

namespace korvane::tools {

constexpr int32_t kFieldSize = 256;

// Ground kinds as the game decodes them from a colour's non-zero components.
enum GroundKind : int32_t { kWater = 0, kMarsh = 1, kOpen = 2, kFord = 3, kFields = 4, kRock = 5, kWoods = 6 };

struct MapField {
    std::vector<int32_t> kind;    // per cell, row-major (z rows, x columns)
    std::vector<double> height;   // per cell, height bytes (16 to a world unit)
    std::vector<int32_t> label;   // per cell, index into colours
    std::vector<uint32_t> colours;  // 0x00RRGGBB of each label: kind in its components, height in one byte
    int32_t step = 0;             // height quantisation of the labels
};

MapField generateField(uint32_t seed, int32_t maxStyles);

// The colour the game decodes as this kind and height byte (1..255).
uint32_t kindColour(int32_t kind, int32_t height);
// The kind the game decodes from a colour.
int32_t colourKind(uint32_t colour);

}  // namespace korvane::tools
