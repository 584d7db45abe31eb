// The campaign map of Europe: land and sea from our outline, relief along the mountain ridges, rivers.
#include "tools/art/EuropeMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/art/Generators.h"
#include "tools/art/Noise.h"

namespace korvane::art {

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Equidistant conic: parallels are circles round a point far to the north.
constexpr float kScale = 12.0f, kApexLatitude = 104.0f, kCone = 0.76f, kCentralMeridian = 16.0f;
constexpr float kApexX = 147.09f, kApexY = -526.09f, kDegree = 3.14159265f / 180.0f;

// Longitude and latitude of a map pixel.
Point unproject(float x, float y)
{
    // Inverse of projectEurope. The distance from the apex gives latitude as kApexLatitude - r /
    // kScale. atan2(dx, dy) recovers the angle, and dividing it by kCone gives longitude.
    const float dx = x - kApexX, dy = y - kApexY;
    return {kCentralMeridian + std::atan2(dx, dy) / (kCone * kDegree), kApexLatitude - std::hypot(dx, dy) / kScale};
}

// Hermite smoothstep. edge0 may be greater than edge1, which reverses the ramp: smoothStep(50,
// 47.5, 48.75) has t = 0.5 and returns 0.5. Equal edges divide by zero.
float smoothStep(float edge0, float edge1, float v)
{
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Separable box blur: a horizontal pass into b, then a vertical pass back into a, repeated passes
// times. Reads past the borders are clamped to the edge pixel. Radius 4 averages 9 pixels per
// pass. in must hold kWidth x kHeight values.
std::vector<float> blur(const std::vector<float>& in, int radius, int passes)
{
    std::vector<float> a = in, b(in.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += a[static_cast<size_t>(y) * kWidth + std::clamp(x + k, 0, kWidth - 1)];
                b[static_cast<size_t>(y) * kWidth + x] = sum / (2 * radius + 1);
            }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += b[static_cast<size_t>(std::clamp(y + k, 0, kHeight - 1)) * kWidth + x];
                a[static_cast<size_t>(y) * kWidth + x] = sum / (2 * radius + 1);
            }
    }
    return a;
}

// Projects each longitude/latitude vertex of the outline to map pixels.
std::vector<Point> projected(const Outline& o)
{
    std::vector<Point> out;
    for (Point p : o.lonLat)
        out.push_back(projectEurope(p.x, p.y));
    return out;
}

// Land coverage per pixel: the union of the land outlines minus the seas and lakes inside them.
std::vector<float> landMask(const Canvas& canvas, const std::vector<Outline>& outlines)
{
    // The canvas only supplies the size, because coverage does not paint. Each land outline is
    // rasterised alone and merged by max, so overlapping land outlines do not cancel as they would
    // in one even-odd fill. The seas are filled together in a single even-odd pass and then taken
    // away multiplicatively.
    std::vector<float> land(static_cast<size_t>(kWidth) * kHeight, 0.0f);
    std::vector<std::vector<Point>> seas;
    for (const Outline& o : outlines) {
        if (o.kind == "sea")
            seas.push_back(projected(o));
        if (o.kind != "land")
            continue;
        const std::vector<float> c = canvas.coverage({projected(o)});
        for (size_t i = 0; i < land.size(); ++i)
            land[i] = std::max(land[i], c[i]);
    }
    const std::vector<float> sea = canvas.coverage(seas);
    for (size_t i = 0; i < land.size(); ++i)
        land[i] *= 1.0f - std::min(1.0f, sea[i]);
    return land;
}

// Height of the land, 0..1: mountains along the ridge lines and gentle hills elsewhere.
std::vector<float> relief(const std::vector<Outline>& outlines)
{
    std::vector<std::vector<Point>> ridges;
    for (const Outline& o : outlines)
        if (o.kind == "ridge")
            ridges.push_back(projected(o));
    // nearest starts at kReach, so a pixel more than 20 px from every ridge keeps 20. Segments
    // whose box, grown by 20 px, misses the pixel are skipped without measuring.
    constexpr float kReach = 20.0f;
    std::vector<float> height(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Point p{x + 0.5f, y + 0.5f};
            float nearest = kReach;
            for (const auto& ridge : ridges)
                for (size_t i = 0; i + 1 < ridge.size(); ++i) {
                    const Point a = ridge[i], b = ridge[i + 1];
                    if (p.x < std::min(a.x, b.x) - kReach || p.x > std::max(a.x, b.x) + kReach ||
                        p.y < std::min(a.y, b.y) - kReach || p.y > std::max(a.y, b.y) + kReach)
                        continue;  // too far for the mountain to show
                    nearest = std::min(nearest, segmentDistance(p, a, b));
                }
            const float rough = fractalNoise(p.x, p.y, 256, 8, 4, 301, 0.55f);
            // Folds the noise about its middle, so values near the middle become the crests.
            const float crests = 1.0f - std::fabs(2.0f * fractalNoise(p.x, p.y, 256, 24, 3, 302) - 1.0f);
            const float spread = 45.0f * (0.4f + rough);  // ranges swell and narrow along their length
            // Height falls off as a Gaussian in the distance to the nearest ridge, with spread as
            // its width. It is weighted by crests and roughness, has low hills of 0.18 x rough
            // added, and is capped at 1.
            const float mountain = std::exp(-nearest * nearest / spread) * (0.15f + 0.9f * crests * (0.4f + rough));
            height[static_cast<size_t>(y) * kWidth + x] = std::min(1.0f, mountain + 0.18f * rough);
        }
    return height;
}

// Lowland colour by region: forests to the north-east, steppe to the south-east, dry hills by the Mediterranean.
Colour lowland(float x, float y, float tone)
{
    // Regions are chosen in longitude and latitude, and wander moves their borders by up to ±2°.
    // Forest lies north of about 51–54° and east of about 18–24°, steppe south of 50–47.5° and
    // east of 26–31°, and the dry south below 44.5–42°.
    const Point lonLat = unproject(x, y);
    const float wander = (fractalNoise(x, y, 320, 4, 3, 331) - 0.5f) * 4.0f;  // degrees
    Colour c = mix(rgb(0x6f8048), rgb(0x8e9658), tone);
    const float forest = smoothStep(51.0f, 54.0f, lonLat.y + wander) * smoothStep(18.0f, 24.0f, lonLat.x + wander);
    c = mix(c, mix(rgb(0x50683a), rgb(0x627848), tone), forest);
    const float steppe = smoothStep(50.0f, 47.5f, lonLat.y + wander) * smoothStep(26.0f, 31.0f, lonLat.x + wander);
    c = mix(c, mix(rgb(0xa49c5c), rgb(0xb4a868), tone), steppe * 0.85f);
    const float south = smoothStep(44.5f, 42.0f, lonLat.y + wander * 0.5f);
    return mix(c, mix(rgb(0x96905a), rgb(0xa89c64), tone), south * 0.8f);
}

Colour landColour(Colour c, float height, float shadeLight)
{
    // Above height 0.3 the land blends toward brown, fully at 0.7. Above 0.65 it blends toward
    // pale rock, which at the maximum height 1 reaches (1 - 0.65) x 2 = 0.7, never full.
    c = mix(c, rgb(0x9a8458), std::clamp((height - 0.3f) * 2.5f, 0.0f, 1.0f));
    c = mix(c, rgb(0xb4ac98), std::clamp((height - 0.65f) * 2.0f, 0.0f, 1.0f));
    // shadeLight brightens the land when positive and darkens it when negative.
    return scaled(c, 1.0f + shadeLight);
}

Colour seaColour(float nearCoast, float wave)
{
    Colour c = mix(rgb(0x16304a), rgb(0x2e5a7a), nearCoast);
    return scaled(c, 0.95f + 0.1f * wave);
}

}  // namespace

// Equidistant conic: the radius from the apex grows linearly as latitude falls below
// kApexLatitude, and the angle is the longitude difference times kCone. The central meridian lands
// at x = kApexX.
Point projectEurope(float longitude, float latitude)
{
    const float r = kScale * (kApexLatitude - latitude);
    const float angle = kCone * (longitude - kCentralMeridian) * kDegree;
    return {kApexX + r * std::sin(angle), kApexY + r * std::cos(angle)};
}

// A line whose first word is a kind starts a new outline, named by the rest of the line. Any other
// line must be "lon lat", added to the last outline. Blank lines and lines starting with # are
// skipped. On a missing file or the first bad line, it reports to stderr and returns what was read
// so far.
std::vector<Outline> loadOutlines(const std::string& path)
{
    std::vector<Outline> out;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "europe map: cannot open %s\n", path.c_str());
        return out;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "land" || first == "sea" || first == "river" || first == "ridge" || first == "city") {
            std::string name;
            std::getline(fields >> std::ws, name);
            out.push_back({first, name, {}});
            continue;
        }
        float lon = 0, lat = 0;
        std::istringstream pair(line);
        // A point line before any section, or outside the valid ranges of longitude and latitude,
        // counts as an error.
        if (out.empty() || !(pair >> lon >> lat) || lon < -180 || lon > 180 || lat < -90 || lat > 90) {
            std::fprintf(stderr, "europe map: %s line %d is not a section or a point\n", path.c_str(), number);
            return out;
        }
        out.back().lonLat.push_back({lon, lat});
    }
    return out;
}

Picture makeEuropeMap()
{
    const std::vector<Outline> outlines = loadOutlines(std::string(KORVANE_ART_ASSETS) + "/europe.txt");
    Canvas canvas(kWidth, kHeight);
    const std::vector<float> land = landMask(canvas, outlines);
    // The wide blur gives the sea its gradient near the coast. The narrow one gives the coastline
    // itself: 1 - |2e - 1| peaks where edge is 0.5 and is 0 deep in land or sea.
    const std::vector<float> nearCoast = blur(land, 4, 3);
    const std::vector<float> edge = blur(land, 1, 1);
    const std::vector<float> height = relief(outlines);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            // Slopes facing the light from the north-west are brighter.
            const float slope = height[static_cast<size_t>(std::min(y + 1, kHeight - 1)) * kWidth +
                                       std::min(x + 1, kWidth - 1)] - height[i];
            const float tone = fractalNoise(x, y, 320, 5, 4, 311);
            const float wave = fractalNoise(x * 2.0f, y * 6.0f, 640, 8, 2, 321);
            // nearCoast is multiplied by 2.2 and capped at 1, so the sea is at its lightest
            // wherever the blurred land reaches about 0.45.
            Colour c = mix(seaColour(std::min(1.0f, nearCoast[i] * 2.2f), wave),
                           landColour(lowland(x + 0.5f, y + 0.5f, tone), height[i], slope * 3.0f), land[i]);
            const float coast = 1.0f - std::fabs(2.0f * edge[i] - 1.0f);
            c = mix(c, rgb(0x1e2a1c), coast * 0.5f);
            canvas.set(x, y, c);
        }
    // Rivers and cities are painted after the base colours, so they lie on top. A city uses only
    // its first point.
    for (const Outline& o : outlines)
        if (o.kind == "river") {
            const std::vector<Point> path = projected(o);
            for (size_t i = 0; i + 1 < path.size(); ++i)
                canvas.strokeLine(path[i], path[i + 1], 1.1f, rgb(0x34648a, 0.85f));
        }
    for (const Outline& o : outlines)
        if (o.kind == "city" && !o.lonLat.empty()) {
            const Point p = projectEurope(o.lonLat[0].x, o.lonLat[0].y);
            canvas.fillCircle(p.x, p.y, 2.0f, rgb(0xf0e8d0, 0.9f));
            canvas.fillCircle(p.x, p.y, 1.2f, rgb(0x3a2a1c));
        }
    // Darken the borders a little, as on a printed map.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // dx and dy run from -0.5 to 0.5. Darkening starts beyond √0.12 ≈ 0.35 from the centre
            // and reaches (0.5 - 0.12) x 1.2 ≈ 0.46 in the corners.
            const float dx = (x + 0.5f) / kWidth - 0.5f, dy = (y + 0.5f) / kHeight - 0.5f;
            canvas.blend(x, y, rgb(0x000000), std::max(0.0f, (dx * dx + dy * dy) - 0.12f) * 1.2f);
        }
    return canvas.toPicture("europe", false);
}

}  // namespace korvane::art
