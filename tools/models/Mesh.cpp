// Building convex parts, welding them into indexed models and encoding the model file.
#include "tools/models/Mesh.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace korvane::models {

namespace {

// The weld uses these vector helpers to drop degenerate triangles, orient faces and normalise
// normals.
Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point cross(Point a, Point b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(Point a) { return std::sqrt(dot(a, a)); }

// The game's face normal: (a - b) x (c - b) points out of the visible side.
Point faceNormal(const Triangle& t) { return cross(sub(t.p[0], t.p[1]), sub(t.p[2], t.p[1])); }

// t goes on the named axis, and a and b fill the other two in x, y, z order; for example, Axis::Y
// with t = 235, a = -250, b = -330 gives (-250, 235, -330).
Point onAxis(Axis axis, double t, double a, double b) {
    switch (axis) {
        case Axis::X: return {t, a, b};
        case Axis::Y: return {a, t, b};
        default: return {a, b, t};
    }
}

// Adds the triangle turned so that its normal points away from the solid's centre; drops slivers.
void addOutward(std::vector<Triangle>& out, Point a, Point b, Point c, Point centre, int material) {
    Triangle t{{a, b, c}, material};
    const Point n = faceNormal(t);
    // The cross product's length is twice the triangle's area, so near-zero triangles are skipped;
    // this also keeps weld from dividing by a near-zero normal length for triangles added here.
    if (length(n) < 1e-6) return;
    const Point mid = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
    // Swapping two corners reverses the winding and so flips the normal; comparing with the centre
    // works because the solid is convex.
    if (dot(n, sub(mid, centre)) < 0) std::swap(t.p[1], t.p[2]);
    out.push_back(t);
}

// Big-endian, and only the low 16 bits are written; for example, 300 gives 0x01 0x2C.
void putShort(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void putInt(std::vector<uint8_t>& out, int32_t v) {
    // The shift is done unsigned so that the top half is not sign-extended.
    putShort(out, static_cast<int32_t>(static_cast<uint32_t>(v) >> 16));
    putShort(out, v & 0xFFFF);
}

// A 16-bit byte count, then the raw bytes with no terminator.
void putString(std::vector<uint8_t>& out, const std::string& s) {
    putShort(out, static_cast<int32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

void putShorts(std::vector<uint8_t>& out, const std::vector<int16_t>& values) {
    for (int16_t v : values) putShort(out, v);
}

int16_t toShort(double v) {
    const long r = std::lround(v);
    if (r < -32768 || r > 32767) {
        std::fprintf(stderr, "model coordinate %ld out of range\n", r);
        std::exit(1);
    }
    return static_cast<int16_t>(r);
}

// The bounding box corners in the game's order: x, y, z each max before min, z fastest.
void appendBox(ModelRecord& m) {
    // Starting at the opposite extremes lets the first vertex set both bounds.
    int16_t lo[3] = {32767, 32767, 32767}, hi[3] = {-32768, -32768, -32768};
    for (size_t i = 0; i < m.x.size(); ++i) {
        const int16_t p[3] = {m.x[i], m.y[i], m.z[i]};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    }
    // Bit 2 of c picks the x minimum, bit 1 the y minimum and bit 0 the z minimum, so c = 0 is all
    // maxima and c = 7 all minima; zero u and v keep the five arrays the same length.
    for (int c = 0; c < 8; ++c) {
        m.x.push_back((c & 4) ? lo[0] : hi[0]);
        m.y.push_back((c & 2) ? lo[1] : hi[1]);
        m.z.push_back((c & 1) ? lo[2] : hi[2]);
        m.u.push_back(0);
        m.v.push_back(0);
    }
}

}  // namespace

void Mesh::loft(Axis axis, const std::vector<Station>& stations, int material) {
    Point centre;
    int count = 0;
    for (const Station& s : stations) {
        for (const auto& p : s.section) {
            const Point q = onAxis(axis, s.t, p[0], p[1]);
            centre = {centre.x + q.x, centre.y + q.y, centre.z + q.z};
            ++count;
        }
    }
    // The centre is the average of every station point and serves as the inside reference for
    // addOutward.
    centre = {centre.x / count, centre.y / count, centre.z / count};
    auto at = [&](size_t station, size_t j) {
        const Station& s = stations[station];
        // j wraps modulo the section size, so j + 1 on the last point closes the ring back to
        // point 0.
        const auto& p = s.section[j % s.section.size()];
        return onAxis(axis, s.t, p[0], p[1]);
    };
    // Each band between consecutive stations is split into two triangles per quad; this relies on
    // every station having the same point count.
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        for (size_t j = 0; j < stations[i].section.size(); ++j) {
            addOutward(m_triangles, at(i, j), at(i, j + 1), at(i + 1, j + 1), centre, material);
            addOutward(m_triangles, at(i, j), at(i + 1, j + 1), at(i + 1, j), centre, material);
        }
    }
    for (size_t end : {size_t{0}, stations.size() - 1}) {
        // Each end cap is a fan from point 0, giving n - 2 triangles for n points, which is valid
        // because sections are convex.
        for (size_t j = 1; j + 1 < stations[end].section.size(); ++j) {
            addOutward(m_triangles, at(end, 0), at(end, j), at(end, j + 1), centre, material);
        }
    }
}

void Mesh::box(Point lo, Point hi, int material) {
    const std::vector<std::array<double, 2>> section = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // Two stations give four side quads and two caps: 12 triangles.
    loft(Axis::Z, {{lo.z, section}, {hi.z, section}}, material);
}

void Mesh::cylinder(Axis axis, Point c, double radius, double t0, double t1, int sides, int material) {
    const double pi = 3.14159265358979323846;
    // a0 and b0 are the centre's coordinates on the other two axes in the order onAxis uses: X
    // maps to (y, z), Y to (x, z), Z to (x, y).
    double a0 = axis == Axis::X ? c.y : c.x;
    double b0 = axis == Axis::Z ? c.y : c.z;
    std::vector<std::array<double, 2>> section;
    for (int i = 0; i < sides; ++i) {
        // The half-step offset puts a flat side, not a vertex, at angle 0; with 8 sides the first
        // vertex lies at 22.5 degrees.
        const double angle = 2 * pi * (i + 0.5) / sides;
        section.push_back({a0 + radius * std::cos(angle), b0 + radius * std::sin(angle)});
    }
    loft(axis, {{t0, section}, {t1, section}}, material);
}

ModelRecord weld(const std::string& name, const Mesh& mesh, double creaseDegrees) {
    ModelRecord m;
    m.name = name;
    // Two unit normals join the same corner when their dot product is at least this cosine; 50
    // degrees gives about 0.643.
    const double creaseCos = std::cos(creaseDegrees * 3.14159265358979323846 / 180);
    // The key is the rounded short position, so points that round alike weld into one vertex.
    std::map<std::array<int, 3>, int> realIndex;
    // Per real vertex, its corner groups: the seed normal and the corner index.
    std::vector<std::vector<std::pair<Point, int>>> groups;
    // For each alias corner, in creation order, the real vertex it duplicates.
    std::vector<int> aliasOf;
    auto cornerIndex = [&](const Point& p, Point normal) {
        const std::array<int, 3> key = {toShort(p.x), toShort(p.y), toShort(p.z)};
        auto found = realIndex.find(key);
        int real;
        if (found == realIndex.end()) {
            real = static_cast<int>(m.x.size());
            realIndex[key] = real;
            m.x.push_back(static_cast<int16_t>(key[0]));
            m.y.push_back(static_cast<int16_t>(key[1]));
            m.z.push_back(static_cast<int16_t>(key[2]));
            // Texture coordinates follow the position, so creases never need a vertex of their own.
            m.u.push_back(toShort(p.z + p.x / 2));
            m.v.push_back(toShort(p.y + p.x / 2));
            groups.emplace_back();
        } else {
            real = found->second;
        }
        // A face is compared only with each group's seed normal, and the first match wins, so
        // grouping depends on triangle order.
        for (auto& [seed, corner] : groups[real]) {
            if (dot(seed, normal) >= creaseCos) return corner;
        }
        // The first group at a vertex uses the real index itself; later groups get provisional ids
        // -1, -2, … because the real vertex count is only known at the end. For example, a second
        // group at vertex 5 with two aliases already made gets -3, and aliasOf[2] becomes 5.
        const int corner = groups[real].empty() ? real : -1 - static_cast<int>(aliasOf.size());
        if (corner < 0) aliasOf.push_back(real);
        groups[real].push_back({normal, corner});
        return corner;
    };
    std::vector<std::array<int, 3>> corners;
    for (const Triangle& t : mesh.m_triangles) {
        Point n = faceNormal(t);
        const double len = length(n);
        // The normal is normalised so that its dot product with a seed is the cosine of the angle
        // between them.
        n = {n.x / len, n.y / len, n.z / len};
        corners.push_back({cornerIndex(t.p[0], n), cornerIndex(t.p[1], n), cornerIndex(t.p[2], n)});
        m.material.push_back(static_cast<uint8_t>(t.material));
    }
    // Alias corners were numbered -1, -2, ...; they follow the real vertices.
    const int real = static_cast<int>(m.x.size());
    for (const auto& c : corners) {
        for (int k = 0; k < 3; ++k) {
            // For example, with 40 real vertices, -3 resolves to 40 + 2 = 42.
            const int index = c[k] >= 0 ? c[k] : real + (-1 - c[k]);
            (k == 0 ? m.f0 : k == 1 ? m.f1 : m.f2).push_back(toShort(index));
        }
    }
    for (int a : aliasOf) m.alias.push_back(static_cast<int16_t>(a));
    // Bounds are taken before the corners are pushed, so they cover only the real vertices.
    appendBox(m);
    return m;
}

std::vector<uint8_t> encodeModelFile(const std::vector<Material>& materials, const std::vector<ModelRecord>& models) {
    std::vector<uint8_t> out;
    // The material count is a single byte.
    out.push_back(static_cast<uint8_t>(materials.size()));
    for (const Material& material : materials) {
        putString(out, material.name);
        putString(out, material.texture);
        // Both strings are always written; the texture name's length decides which of the two
        // layouts follows.
        if (!material.texture.empty()) {
            out.push_back(0);  // smooth shading
            out.push_back(0);  // one texture per 512 model units
        } else {
            putInt(out, static_cast<int32_t>(material.colour));
        }
    }
    // Per model: name, scale, three mount ints, vertex count with the x, y, z, u, v arrays, alias
    // count and list, face count with the three corner arrays, then one material byte per face.
    for (const ModelRecord& m : models) {
        putString(out, m.name);
        putInt(out, m.scale);
        for (int32_t v : m.mount) putInt(out, v);
        putShort(out, static_cast<int32_t>(m.x.size()));
        for (const auto* array : {&m.x, &m.y, &m.z, &m.u, &m.v}) putShorts(out, *array);
        putShort(out, static_cast<int32_t>(m.alias.size()));
        putShorts(out, m.alias);
        putShort(out, static_cast<int32_t>(m.f0.size()));
        for (const auto* array : {&m.f0, &m.f1, &m.f2}) putShorts(out, *array);
        out.insert(out.end(), m.material.begin(), m.material.end());
    }
    // A zero length, read as an empty name, ends the model list.
    putShort(out, 0);
    return out;
}

}  // namespace korvane::models
