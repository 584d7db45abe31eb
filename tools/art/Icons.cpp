// Touch-button icons: a bright symbol on a round dark plate, readable at half opacity.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"

namespace korvane::art {

namespace {

// At 40 pixels square, kMid (20) is both the centre of the plate and the pivot that turn rotates
// about.
constexpr int kSize = 40;
constexpr float kMid = kSize / 2.0f;
const Colour kInk = rgb(0xf4f2e8);

using Glyph = std::function<void(Canvas&, const Colour&, float offset)>;

// Lays a dark disc of radius 19.5, then shades each pixel from the centre colour to the edge
// colour by its distance from a light point at (16, 15), reaching the edge colour 24 pixels away.
// The blend weight, 18.5 minus the distance from the centre, is 1 at radius 17.5 and 0 at 18.5. A
// pale ring from radius 17.6 to 18.8 is stroked last.
void plate(Canvas& canvas, uint32_t centre, uint32_t edge)
{
    canvas.fillCircle(kMid, kMid, 19.5f, rgb(0x0c0e10, 0.9f));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float light = std::hypot(px - (kMid - 4), py - (kMid - 5)) / 24.0f;  // lit from the upper left
            canvas.blend(x, y, mix(rgb(centre), rgb(edge), std::min(1.0f, light)),
                         18.0f + 0.5f - std::hypot(px - kMid, py - kMid));
        }
    canvas.fillDistance(0, 0, kSize, kSize,
                        [](float x, float y) { return std::fabs(std::hypot(x - kMid, y - kMid) - 18.2f) - 0.6f; },
                        rgb(0xb0b8c0, 0.7f));
}

// Draws a glyph twice: a soft shadow down and right, then the symbol.
Picture icon(const std::string& name, const Glyph& glyph, uint32_t centre = 0x465260, uint32_t edge = 0x1c232a)
{
    Canvas canvas(kSize, kSize);
    plate(canvas, centre, edge);
    // The shadow goes first, so the symbol drawn over it leaves only the 1.2-pixel offset down and
    // to the right showing.
    glyph(canvas, rgb(0x000000, 0.55f), 1.2f);
    glyph(canvas, kInk, 0.0f);
    return canvas.toPicture(name, true);  // hot spot top left: buttons centre their picture by its size
}

// Rotates about the centre by quarter turns clockwise on screen, and quarter & 3 folds any count
// into 0..3. For example, the tip (20, 7) goes to (33, 20) for 1, (20, 33) for 2 and (7, 20) for
// 3.
Point turn(Point p, int quarter)
{
    const float x = p.x - kMid, y = p.y - kMid;
    switch (quarter & 3) {
    case 1: return {kMid - y, kMid + x};
    case 2: return {kMid - x, kMid - y};
    case 3: return {kMid + y, kMid - x};
    default: return p;
    }
}

// An arrow pointing up, turned by quarter turns clockwise.
Glyph arrow(int quarter)
{
    return [quarter](Canvas& canvas, const Colour& c, float o) {
        const std::vector<Point> up = {{20, 7},  {32, 20}, {25, 20}, {25, 32},
                                       {15, 32}, {15, 20}, {8, 20}};
        std::vector<Point> shape;
        for (Point p : up) {
            const Point q = turn(p, quarter);
            // The offset is added after turning, so each arrow's shadow falls down and right
            // whichever way it points.
            shape.push_back({q.x + o, q.y + o});
        }
        canvas.fillPolygon(shape, c);
    };
}

void aim(Canvas& canvas, const Colour& c, float o)
{
    const float m = kMid + o;
    canvas.fillDistance(0, 0, kSize, kSize,
                        [m](float x, float y) { return std::fabs(std::hypot(x - m, y - m) - 9.0f) - 1.4f; }, c);
    canvas.strokeLine({m, m - 14}, {m, m - 5}, 2.6f, c);
    canvas.strokeLine({m, m + 5}, {m, m + 14}, 2.6f, c);
    canvas.strokeLine({m - 14, m}, {m - 5, m}, 2.6f, c);
    canvas.strokeLine({m + 5, m}, {m + 14, m}, 2.6f, c);
    canvas.fillCircle(m, m, 1.8f, c);
}

void close(Canvas& canvas, const Colour& c, float o)
{
    canvas.strokeLine({11 + o, 11 + o}, {29 + o, 29 + o}, 5.0f, c);
    canvas.strokeLine({29 + o, 11 + o}, {11 + o, 29 + o}, 5.0f, c);
}

void menu(Canvas& canvas, const Colour& c, float o)
{
    for (float y : {13.0f, 20.0f, 27.0f})
        canvas.strokeLine({11 + o, y + o}, {29 + o, y + o}, 4.0f, c);
}

void fire(Canvas& canvas, const Colour& c, float o)
{
    canvas.fillPolygon(star({kMid + o, kMid + o}, 8, 15.0f, 6.5f, 0.2f), c);
    // The amber inner star is drawn only on the symbol pass, so the shadow stays a single outline.
    if (o == 0)
        canvas.fillPolygon(star({kMid, kMid}, 8, 10.0f, 4.5f, 0.2f), rgb(0xffc030));
}

void view(Canvas& canvas, const Colour& c, float o)
{
    const float m = kMid + o;
    // The eye's outline is where two large circles overlap.
    auto lens = [m](float x, float y) {
        return std::max(std::hypot(x - m, y - (m + 11)), std::hypot(x - m, y - (m - 11))) - 17.0f;
    };
    canvas.fillDistance(0, 0, kSize, kSize, [&](float x, float y) { return std::fabs(lens(x, y)) - 1.4f; }, c);
    canvas.fillCircle(m, m, 5.5f, c);
    if (o == 0)
        canvas.fillCircle(m, m, 2.2f, rgb(0x202830));
}

}  // namespace

std::vector<Picture> makeIcons()
{
    // The order matches the icon list in Generators.h, which is index order. Only fire gets the
    // red plate.
    return {icon("icon_aim", aim),       icon("icon_down", arrow(2)),  icon("icon_close", close),
            icon("icon_left", arrow(3)), icon("icon_menu", menu),      icon("icon_right", arrow(1)),
            icon("icon_fire", fire, 0xb8321a, 0x4a0c06), icon("icon_up", arrow(0)), icon("icon_view", view)};
}

}  // namespace korvane::art
