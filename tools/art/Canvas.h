// A floating-point RGBA drawing surface with anti-aliased shapes, used by every picture generator.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/Art.h"

namespace korvane::art {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

Colour rgb(uint32_t hex, float alpha = 1.0f);
Colour mix(const Colour& p, const Colour& q, float t);
Colour scaled(const Colour& c, float factor);  // brightness, alpha kept

struct Point {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Straight (not premultiplied) colour of a pixel; coordinates wrap so tiling generators can read across edges.
    Colour get(int x, int y) const;
    void set(int x, int y, const Colour& c);
    // Draws c over the pixel with the given coverage (0..1).
    void blend(int x, int y, const Colour& c, float coverage);

    // Fills every pixel with a colour computed from its centre.
    void shade(const std::function<Colour(float x, float y)>& colourAt);
    // Paints c with coverage from a signed distance (pixels, negative inside) over a bounding box.
    void fillDistance(float x0, float y0, float x1, float y1, const std::function<float(float x, float y)>& distance,
                      const Colour& c);
    void fillCircle(float cx, float cy, float radius, const Colour& c);
    void strokeLine(Point a, Point b, float width, const Colour& c);
    // Even-odd fill of one or more closed outlines, 8 sub-rows per pixel, exact coverage along rows.
    void fillPolygons(const std::vector<std::vector<Point>>& outlines, const Colour& c);
    void fillPolygon(const std::vector<Point>& outline, const Colour& c) { fillPolygons({outline}, c); }
    // Coverage (0..1) of the same even-odd fill, without painting.
    std::vector<float> coverage(const std::vector<std::vector<Point>>& outlines) const;
    // Draws another canvas over this one at an offset.
    void draw(const Canvas& other, int dx, int dy, float opacity = 1.0f);

    Picture toPicture(const std::string& name, bool runLength, int hotX = 0, int hotY = 0) const;

private:
    int m_width = 0, m_height = 0;
    std::vector<Colour> m_pixels;  // premultiplied
};

// Signed distance from p to the segment a-b, minus half the width.
float segmentDistance(Point p, Point a, Point b);
// Regular star with n points (outer radius R, inner r) centred at c, first point straight up.
std::vector<Point> star(Point c, int n, float outer, float inner, float turn = 0.0f);
std::vector<Point> rectangle(float x0, float y0, float x1, float y1);
std::vector<Point> roundedRectangle(float x0, float y0, float x1, float y1, float radius);

}  // namespace korvane::art
