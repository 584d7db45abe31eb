// Simple stand-ins for the generators still being drawn.
#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"

namespace korvane::art {

namespace {
// shade calls the lambda for each pixel and ignores the coordinates, so the whole canvas gets one
// colour; hot is passed as both of toPicture's last two arguments.
Picture plain(const std::string& name, int width, int height, uint32_t colour, float alpha, bool runLength,
              int hot = 0)
{
    Canvas c(width, height);
    c.shade([&](float, float) { return rgb(colour, alpha); });
    return c.toPicture(name, runLength, hot, hot);
}
}  // namespace

std::vector<Picture> makeModelTextures()
{
    std::vector<Picture> out;
    // Makes one 64x64 picture per listed name, all in the same colour at full alpha and without
    // run-length, in the order of the list.
    for (const char* n : {"tiger_hull", "tiger_turret", "tiger_track", "sherman_hull", "sherman_turret",
                          "sherman_track", "t34_hull", "t34_turret", "t34_track", "truck_body", "truck_wheel"})
        out.push_back(plain(n, 64, 64, 0x505040, 1, false));
    return out;
}

}  // namespace korvane::art
