// Model sources in code: convex parts made of triangles, welded into the game's model arrays with alias
// corners where faces meet at a crease.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::models {

struct Point {
    double x = 0, y = 0, z = 0;
};

// Axis along which a loft's stations lie; the section's (a, b) are the other two axes in x, y, z order.
enum class Axis { X, Y, Z };

struct Station {
    double t = 0;
    std::vector<std::array<double, 2>> section;  // convex, the same number of points at every station
};

struct Triangle {
    Point p[3];
    int material = 0;
};

class Mesh {
public:
    // A convex solid between consecutive stations, with flat end caps; faces turned outwards.
    void loft(Axis axis, const std::vector<Station>& stations, int material);
    void box(Point lo, Point hi, int material);
    // A cylinder of `sides` flat sides along the axis, centred at c, from t0 to t1 along it.
    void cylinder(Axis axis, Point c, double radius, double t0, double t1, int sides, int material);

    std::vector<Triangle> m_triangles;
};

struct Material {
    std::string name;
    std::string texture;  // empty: the colour is used
    uint32_t colour = 0;
};

// One model record of the file, ready to write.
struct ModelRecord {
    std::string name;
    int32_t scale = 0;
    int32_t mount[3] = {};
    std::vector<int16_t> x, y, z, u, v;  // real vertices, then the eight box corners
    std::vector<int16_t> alias;
    std::vector<int16_t> f0, f1, f2;
    std::vector<uint8_t> material;
};

// Welds a mesh: one real vertex per position (texture coordinates follow from the position), one corner
// index per group of faces within `creaseDegrees` of each other at that vertex (further groups are aliases).
ModelRecord weld(const std::string& name, const Mesh& mesh, double creaseDegrees);

// The model file: material table, model records, the empty-name marker.
std::vector<uint8_t> encodeModelFile(const std::vector<Material>& materials, const std::vector<ModelRecord>& models);

}  // namespace korvane::models
