// Anti-aliased drawing on a floating-point surface for the picture generators.
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace korvane::art {

namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Maps any v, negatives included, into 0..n-1, because C++ % keeps the sign of v: wrap(-1, 5) =
// ((-1 % 5) + 5) % 5 = 4. n must be positive.
int wrap(int v, int n) { return ((v % n) + n) % n; }

uint32_t toByte(float v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

// Splits 0xRRGGBB into channels in 0..1; any bits above the low 24 are ignored.
Colour rgb(uint32_t hex, float alpha)
{
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

Colour mix(const Colour& p, const Colour& q, float t)
{
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Colour scaled(const Colour& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Every pixel starts fully transparent, all four premultiplied channels zero.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, Colour{0, 0, 0, 0})
{
}

// Pixels are stored premultiplied, so the colour is divided by alpha to return it straight. A
// fully transparent pixel reads as zero, which avoids dividing by zero.
Colour Canvas::get(int x, int y) const
{
    const Colour& p = m_pixels[static_cast<size_t>(wrap(y, m_height)) * m_width + wrap(x, m_width)];
    if (p.a <= 0)
        return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Replaces the pixel rather than blending, and ignores coordinates outside the canvas, unlike get,
// which wraps. Channels are clamped and then premultiplied: {1, 0.5, 0, 0.5} is stored as {0.5,
// 0.25, 0, 0.5}.
void Canvas::set(int x, int y, const Colour& c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float a = clamp01(c.a);
    m_pixels[static_cast<size_t>(y) * m_width + x] = {clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a};
}

// Premultiplied source-over with effective alpha = colour alpha x coverage. Example: opaque white
// at coverage 0.25 over opaque black gives 0.25 grey with alpha 1. Zero or negative coverage
// leaves the pixel untouched.
void Canvas::blend(int x, int y, const Colour& c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    const float a = clamp01(c.a) * clamp01(coverage);
    if (a <= 0)
        return;
    Colour& d = m_pixels[static_cast<size_t>(y) * m_width + x];
    d.r = clamp01(c.r) * a + d.r * (1 - a);
    d.g = clamp01(c.g) * a + d.g * (1 - a);
    d.b = clamp01(c.b) * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

// colourAt receives pixel centres, and set overwrites every pixel, including its alpha.
void Canvas::shade(const std::function<Colour(float x, float y)>& colourAt)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            set(x, y, colourAt(x + 0.5f, y + 0.5f));
}

// The box is widened by one pixel each side and clipped to the canvas; parts of the shape outside
// it are not drawn. Coverage is 0.5 - distance: a centre exactly on the edge gets 0.5, half a
// pixel inside gets 1, and blend clamps anything beyond.
void Canvas::fillDistance(float x0, float y0, float x1, float y1,
                          const std::function<float(float x, float y)>& distance, const Colour& c)
{
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(m_width, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(m_height, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            blend(x, y, c, 0.5f - distance(x + 0.5f, y + 0.5f));
}

// The circle's signed distance is the distance from the centre minus the radius, so it is negative
// inside.
void Canvas::fillCircle(float cx, float cy, float radius, const Colour& c)
{
    fillDistance(cx - radius, cy - radius, cx + radius, cy + radius,
                 [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, c);
}

// Projects p onto the line a-b and clamps the parameter t to the segment, so the ends are measured
// as round. When a equals b, len2 is 0 and the distance is measured to a. This returns the plain
// distance; strokeLine subtracts the half width.
float segmentDistance(Point p, Point a, Point b)
{
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = clamp01(t);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// The box is grown by the half width around both ends. Because segmentDistance clamps to the
// segment, the stroke gets round caps.
void Canvas::strokeLine(Point a, Point b, float width, const Colour& c)
{
    const float h = width / 2;
    fillDistance(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h,
                 [=](float x, float y) { return segmentDistance({x, y}, a, b) - h; }, c);
}

// Scanline coverage. Each pixel row within the outlines' vertical extent is sampled on 8 sub-rows
// at y + 1/16, y + 3/16 and so on. For each sub-row, edge crossings are sorted and paired even-odd
// into spans. Each span adds its covered horizontal length / 8 to each pixel it touches. Example:
// a span from 2.25 to 4.5 adds 0.75/8 to pixel 2, 1/8 to pixel 3 and 0.5/8 to pixel 4.
std::vector<float> Canvas::coverage(const std::vector<std::vector<Point>>& outlines) const
{
    constexpr int kSub = 8;
    std::vector<float> cover(static_cast<size_t>(m_width) * m_height, 0.0f);
    std::vector<float> crossings;
    float top = 1e30f, bottom = -1e30f;
    for (const auto& outline : outlines)
        for (Point p : outline) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
    const int endRow = std::min(m_height, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = firstRow; y < endRow; ++y) {
        for (int s = 0; s < kSub; ++s) {
            const float sy = y + (s + 0.5f) / kSub;
            crossings.clear();
            for (const auto& outline : outlines) {
                const size_t n = outline.size();
                for (size_t i = 0; i < n; ++i) {
                    const Point a = outline[i], b = outline[(i + 1) % n];
                    // An edge counts only when its ends lie on opposite sides of sy. So horizontal
                    // edges never count, a shared vertex is counted once, and b.y - a.y is never
                    // zero in the division below.
                    if ((a.y <= sy) == (b.y <= sy))
                        continue;
                    crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            // With an odd number of crossings, the last one has no partner and is ignored.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // Spans are clamped to the canvas width, so a span lying wholly outside produces
                // no pixels.
                const float xa = std::max(0.0f, crossings[i]);
                const float xb = std::min(static_cast<float>(m_width), crossings[i + 1]);
                for (int x = static_cast<int>(std::floor(xa)); x < xb && x < m_width; ++x) {
                    const float covered = std::min(xb, x + 1.0f) - std::max(xa, static_cast<float>(x));
                    if (covered > 0)
                        cover[static_cast<size_t>(y) * m_width + x] += covered / kSub;
                }
            }
        }
    }
    return cover;
}

void Canvas::fillPolygons(const std::vector<std::vector<Point>>& outlines, const Colour& c)
{
    const std::vector<float> cover = coverage(outlines);
    for (size_t i = 0; i < cover.size(); ++i)
        if (cover[i] > 0)
            blend(static_cast<int>(i % m_width), static_cast<int>(i / m_width), c, cover[i]);
}

// The other canvas's pixels are made straight again and blended at the offset, with opacity used
// as coverage. Pixels that land outside this canvas are dropped by blend.
void Canvas::draw(const Canvas& other, int dx, int dy, float opacity)
{
    for (int y = 0; y < other.m_height; ++y)
        for (int x = 0; x < other.m_width; ++x) {
            const Colour& p = other.m_pixels[static_cast<size_t>(y) * other.m_width + x];
            if (p.a > 0)
                blend(x + dx, y + dy, {p.r / p.a, p.g / p.a, p.b / p.a, p.a}, opacity);
        }
}

// Converts the premultiplied floats to straight ARGB bytes. A pixel whose alpha rounds to 0
// becomes 0 in all channels. Colours are divided by the float alpha before rounding.
Picture Canvas::toPicture(const std::string& name, bool runLength, int hotX, int hotY) const
{
    Picture p;
    p.name = name;
    p.width = m_width;
    p.height = m_height;
    p.hotX = hotX;
    p.hotY = hotY;
    p.runLength = runLength;
    p.argb.resize(m_pixels.size());
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const Colour& c = m_pixels[i];
        const uint32_t a = toByte(c.a);
        if (a == 0) {
            p.argb[i] = 0;
            continue;
        }
        p.argb[i] = a << 24 | toByte(c.r / c.a) << 16 | toByte(c.g / c.a) << 8 | toByte(c.b / c.a);
    }
    return p;
}

// 2n vertices alternate between the outer and inner radius, π/n apart. With y pointing down, x +=
// sin and y -= cos turn clockwise from straight up; for n = 5 a vertex falls every 36°.
std::vector<Point> star(Point c, int n, float outer, float inner, float turn)
{
    std::vector<Point> out;
    for (int i = 0; i < 2 * n; ++i) {
        const float angle = turn + static_cast<float>(M_PI) * i / n;
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back({c.x + r * std::sin(angle), c.y - r * std::cos(angle)});
    }
    return out;
}

// Corners in order top-left, top-right, bottom-right, bottom-left for y pointing down.
std::vector<Point> rectangle(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Four quarter arcs of 9 points each, 36 vertices in all, running clockwise from the top of the
// top-right corner; neighbouring arcs are joined by the straight sides. A radius over half a side
// makes the arcs cross.
std::vector<Point> roundedRectangle(float x0, float y0, float x1, float y1, float radius)
{
    std::vector<Point> out;
    const Point centres[4] = {{x1 - radius, y0 + radius}, {x1 - radius, y1 - radius}, {x0 + radius, y1 - radius},
                              {x0 + radius, y0 + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= 8; ++i) {
            const float angle = static_cast<float>(M_PI) / 2 * (corner + i / 8.0f) - static_cast<float>(M_PI) / 2;
            out.push_back({centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    return out;
}

}  // namespace korvane::art
