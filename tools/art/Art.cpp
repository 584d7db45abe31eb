// Assembles the library "app" in index order from the individual picture generators.
#include "tools/art/Art.h"

namespace korvane::art {

namespace {

Picture plain(const std::string& name, int width, int height, uint32_t argb, bool runLength)
{
    Picture p;
    p.name = name;
    p.width = width;
    p.height = height;
    p.argb.assign(static_cast<size_t>(width) * height, argb);
    p.runLength = runLength;
    return p;
}

}  // namespace

std::vector<Picture> makeAppPictures()
{
    std::vector<Picture> out;
    const char* ground[] = {"water", "marsh", "grass", "mud", "fields", "rock", "woods"};
    for (int i = 0; i < 7; ++i)
        out.push_back(plain(ground[i], 64, 64, 0xff306030 + i * 0x101010, false));
    out.push_back(plain("menu_small", 64, 16, 0xff404850, false));
    out.push_back(plain("menu_wide", 128, 16, 0xff404850, false));
    out.push_back(plain("menu", 64, 16, 0xff404850, false));
    const char* winter[] = {"ice", "snow_marsh", "snow", "snow_mud", "snow_fields", "snow_rock", "snow_woods"};
    for (int i = 0; i < 7; ++i)
        out.push_back(plain(winter[i], 64, 64, 0xffc0c8d0 + i * 0x040404, false));
    for (int i = 0; i < 13; ++i) {
        Picture p = plain("flash" + std::to_string(i), 32, 32, 0x80ffc040, true);
        p.hotX = 16;
        p.hotY = 16;
        out.push_back(p);
    }
    const char* flags[] = {"flag_de", "flag_su", "flag_al"};
    for (int i = 0; i < 3; ++i)
        out.push_back(plain(flags[i], 20, 20, 0xc0ffffff, true));
    const char* icons[] = {"icon_aim", "icon_down", "icon_close", "icon_left", "icon_menu",
                           "icon_right", "icon_fire", "icon_up", "icon_view"};
    for (int i = 0; i < 9; ++i)
        out.push_back(plain(icons[i], 48, 48, 0xc0808080, true));
    out.push_back(plain("europe", 320, 240, 0xff204060, false));
    out.push_back(plain("end", 320, 240, 0xff403020, false));
    out.push_back(plain("victory", 320, 240, 0x00000000, true));
    out.push_back(plain("radar", 64, 64, 0x8000ff00, true));
    for (int i = 46; i < 50; ++i)
        out.push_back(plain("spare" + std::to_string(i), 8, 8, 0xff808080, true));
    out.push_back(plain("title", 240, 320, 0xff6080a0, false));
    const char* textures[] = {"tiger_hull", "tiger_turret", "tiger_track", "sherman_hull", "sherman_turret",
                              "sherman_track", "t34_hull", "t34_turret", "t34_track", "truck_body", "truck_wheel"};
    for (const char* t : textures)
        out.push_back(plain(t, 64, 64, 0xff505040, false));
    return out;
}

}  // namespace korvane::art
