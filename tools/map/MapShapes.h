// Turns the label grid into shape outlines: the cracks between differently labelled cells are joined
// into chains between junctions (or closed loops) and drawn as curves through the crack midpoints.
#pragma once
#include <vector>

#include "tools/map/MapField.h"
#include "tools/map/ShapeWriter.h"

namespace korvane::tools {

// Twips per label cell: the frame is 8192 twips for 512 map pixels, so a twip is 1/16 pixel.
constexpr int32_t kCellTwips = 32;
constexpr int32_t kFrameTwips = kFieldSize * kCellTwips;

std::vector<ShapePath> traceOutlines(const std::vector<int32_t>& label);

}  // namespace korvane::tools
