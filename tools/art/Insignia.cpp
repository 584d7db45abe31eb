// The three sides' vehicle insignia, used as flags on the campaign map: black cross, red star, white star.
#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"

namespace korvane::art {

namespace {

constexpr int kSize = 20;

std::vector<Point> cross(float c, float arm, float half)
{
    return {{c - half, c - arm}, {c + half, c - arm}, {c + half, c - half}, {c + arm, c - half},
            {c + arm, c + half}, {c + half, c + half}, {c + half, c + arm}, {c - half, c + arm},
            {c - half, c + half}, {c - arm, c + half}, {c - arm, c - half}, {c - half, c - half}};
}

Picture germanCross()
{
    Canvas canvas(kSize, kSize);
    const float c = kSize / 2.0f;
    // The white edging is part of the insignia; it keeps the cross visible on dark ground.
    canvas.fillPolygon(cross(c, 9.5f, 4.5f), rgb(0xffffff));
    canvas.fillPolygon(cross(c, 8.5f, 2.6f), rgb(0x101010));
    return canvas.toPicture("flag_de", true);
}

Picture redStar()
{
    Canvas canvas(kSize, kSize);
    canvas.fillPolygon(star({10, 10.8f}, 5, 9.8f, 4.0f), rgb(0x5a0a08));
    canvas.fillPolygon(star({10, 10.8f}, 5, 8.4f, 3.3f), rgb(0xd81e1a));
    return canvas.toPicture("flag_su", true);
}

Picture whiteStar()
{
    Canvas canvas(kSize, kSize);
    canvas.fillPolygon(star({10, 10.8f}, 5, 9.8f, 4.0f), rgb(0x202830));
    canvas.fillPolygon(star({10, 10.8f}, 5, 8.4f, 3.3f), rgb(0xf8f8f4));
    return canvas.toPicture("flag_al", true);
}

}  // namespace

std::vector<Picture> makeInsignia() { return {germanCross(), redStar(), whiteStar()}; }

}  // namespace korvane::art
