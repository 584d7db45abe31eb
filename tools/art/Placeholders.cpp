// Simple stand-ins for the generators still being drawn.
#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"

namespace korvane::art {

namespace {
Picture plain(const std::string& name, int width, int height, uint32_t colour, float alpha, bool runLength,
              int hot = 0)
{
    Canvas c(width, height);
    c.shade([&](float, float) { return rgb(colour, alpha); });
    return c.toPicture(name, runLength, hot, hot);
}
}  // namespace

std::vector<Picture> makeMenuBackgrounds()
{
    return {plain("menu_small", 112, 24, 0x404850, 1, false), plain("menu_wide", 160, 32, 0x404850, 1, false),
            plain("menu", 56, 24, 0x404850, 1, false)};
}
std::vector<Picture> makeExplosion()
{
    std::vector<Picture> out;
    for (int i = 0; i < 13; ++i)
        out.push_back(plain("flash" + std::to_string(i), 32, 32, 0xffc040, 0.5f, true, 16));
    return out;
}
std::vector<Picture> makeInsignia()
{
    return {plain("flag_de", 20, 20, 0, 1, true), plain("flag_su", 20, 20, 0xff0000, 1, true),
            plain("flag_al", 20, 20, 0xffffff, 1, true)};
}
std::vector<Picture> makeIcons()
{
    std::vector<Picture> out;
    for (const char* n : {"icon_aim", "icon_down", "icon_close", "icon_left", "icon_menu", "icon_right", "icon_fire",
                          "icon_up", "icon_view"})
        out.push_back(plain(n, 40, 40, 0x808080, 0.7f, true, 20));
    return out;
}
Picture makeEuropeMap() { return plain("europe", 320, 240, 0x204060, 1, false); }
Picture makeEndPicture() { return plain("end", 320, 240, 0x403020, 1, false); }
Picture makeVictoryOverlay() { return plain("victory", 320, 240, 0, 0, true); }
Picture makeRadar() { return plain("radar", 64, 64, 0x00ff00, 0.5f, true); }
Picture makeTitle() { return plain("title", 240, 320, 0x6080a0, 1, false); }
std::vector<Picture> makeModelTextures()
{
    std::vector<Picture> out;
    for (const char* n : {"tiger_hull", "tiger_turret", "tiger_track", "sherman_hull", "sherman_turret",
                          "sherman_track", "t34_hull", "t34_turret", "t34_track", "truck_body", "truck_wheel"})
        out.push_back(plain(n, 64, 64, 0x505040, 1, false));
    return out;
}

}  // namespace korvane::art
