// The campaign map's geography: our coarse outline of Europe and the projection onto the 320 x 240 grid.
#pragma once
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

namespace korvane::art {

struct Outline {
    std::string kind;  // "land", "sea", "river", "ridge" or "city"
    std::string name;
    std::vector<Point> lonLat;
};

// Reads assets/art/europe.txt; prints a diagnostic and returns what it could read on a malformed line.
std::vector<Outline> loadOutlines(const std::string& path);

// A conic projection fitted so that London, Berlin and Moscow fall into their campaign cells
// (column 0 row 4, column 6 row 4, column 15 row 1 of 20-pixel cells).
Point projectEurope(float longitude, float latitude);

}  // namespace korvane::art
