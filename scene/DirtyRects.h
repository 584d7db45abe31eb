// The dirty-rectangle list of a viewport: 4 ints per rectangle (left, top, right, bottom; right and
// bottom exclusive), kept free of rectangles that overlap or touch.
#pragma once
#include <cstdint>

#include "runtime/Array.h"

namespace korvane {

constexpr int32_t kMaxDirtyRects = 32;

// Adds a non-empty rectangle to `list`, of which `count` ints are in use. A rectangle already covered
// adds nothing; one that overlaps or touches a stored one is merged with it (and again with whatever the
// union then reaches). When all 32 places are taken, a further disjoint rectangle is merged into the
// stored one whose union with it grows least in area, so no dirty area is ever lost.
void addDirtyRect(IntArray& list, int32_t& count, int32_t l, int32_t t, int32_t r, int32_t b);

}  // namespace korvane
