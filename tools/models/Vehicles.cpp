// Vehicle geometry in model units of 1/512 world unit, x right, y up, forward along -z. The hull origin
// is on the ground under the turret axis; a gun's origin is its trunnion, a turret's the centre of its base.
#include "tools/models/Vehicles.h"

#include <cmath>

namespace korvane::models {

namespace {

constexpr double kRawPerUnit = 128;  // raw world units per model unit
// How far a barrel reaches ahead of the turret axis: every part of a vehicle stays within its collision
// radius (109220 raw, 853 model units) of its centre, so vehicles the physics keeps apart never overlap
// on the screen. The shell and the muzzle flash still start at the tanks' muzzle point (148889 raw), just
// ahead of it.
constexpr double kGunReach = 830;
constexpr double kCrease = 50;  // degrees: rounder than this is smooth, sharper is a hard edge

enum MaterialIndex { TigerHull, TigerTurret, TigerTrack, ShermanHull, ShermanTurret, ShermanTrack, T34Hull, T34Turret,
                     T34Track, TruckBody, TruckWheel };

using Section = std::vector<std::array<double, 2>>;

// Raw world length in model units.
double mu(int32_t raw) { return raw / kRawPerUnit; }

// The tank table's rows, the one source of each vehicle's part scale, gun height and gun pivot.
enum VehicleRow { TigerRow, ShermanRow, T34Row, TruckRow };
const std::vector<VehicleParts>& table() {
    static const std::vector<VehicleParts> rows = {
        {"tiger", 649, {"Turret", "gun_ti", "Tiger_Tank"}, 72688, 46079},
        {"Sherman", 750, {"turret_sh", "gun_sh", "body_sh", "tracks_sh"}, 87000, 38250},
        {"t34", 561, {"Turret2", "Gun2", "T34_Tank", "TRACK2"}, 77418, 37587},
        {"truck", 586, {"atruck"}, 0, 0}};
    return rows;
}

ModelRecord record(const char* name, const Mesh& mesh, int32_t partScale, int32_t mountX, int32_t mountY, int32_t mountZ) {
    ModelRecord m = weld(name, mesh, kCrease);
    // After the part scale, one model unit is kRawPerUnit raw: scale = 128 << 15, mounts in raw units.
    m.scale = static_cast<int32_t>(std::lround(kRawPerUnit * 32768.0 * 32768.0 / partScale));
    const int32_t mount[3] = {mountX, mountY, mountZ};
    for (int k = 0; k < 3; ++k) m.mount[k] = static_cast<int32_t>(std::lround(mount[k] * 32768.0 / partScale));
    return m;
}

// A track run along one side: x from x0 to x1, a side profile with sloped ends.
void track(Mesh& mesh, double x0, double x1, double height, double bottomLength, double topLength, int material) {
    const Section profile = {{0, -bottomLength}, {0, bottomLength}, {height * 0.55, topLength}, {height, topLength - 40},
                             {height, -(topLength - 40)}, {height * 0.55, -topLength}};
    mesh.loft(Axis::X, {{x0, profile}, {x1, profile}}, material);
}

void trackPair(Mesh& mesh, double inner, double outer, double height, double bottomLength, double topLength, int material) {
    track(mesh, -outer, -inner, height, bottomLength, topLength, material);
    track(mesh, inner, outer, height, bottomLength, topLength, material);
}

// A round turret: sections of n sides at heights, each with its radius and a rear bulge.
void roundTurret(Mesh& mesh, const std::vector<std::array<double, 3>>& rings, double rearBulge, int sides, int material) {
    std::vector<Station> stations;
    const double pi = 3.14159265358979323846;
    for (const auto& [y, rx, rz] : rings) {
        Section section;
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * pi * (i + 0.5) / sides;
            const double z = std::sin(a);
            section.push_back({rx * std::cos(a), rz * z * (z > 0 ? rearBulge : 1)});
        }
        stations.push_back({y, section});
    }
    mesh.loft(Axis::Y, stations, material);
}

// A gun: mantlet around the trunnion and a barrel to the muzzle, `tip` model units ahead of the turret axis.
Mesh gun(double pivot, double tip, double mantletHalf, double barrelRadius, bool muzzleBrake, int material) {
    Mesh mesh;
    mesh.box({-mantletHalf, -mantletHalf * 0.6, -50}, {mantletHalf, mantletHalf * 0.6, 25}, material);
    const double end = -(tip - pivot);
    mesh.cylinder(Axis::Z, {0, 0, 0}, barrelRadius, -45, end, 8, material);
    if (muzzleBrake) mesh.cylinder(Axis::Z, {0, 0, 0}, barrelRadius * 1.6, end + 50, end, 8, material);
    return mesh;
}

void tiger(std::vector<ModelRecord>& out) {
    const VehicleParts& row = table()[TigerRow];
    const int32_t scale = row.partScale, gunHeight = row.gunHeight, pivot = row.gunPivot;
    const double deck = 380;
    Mesh turret;
    const Section plan = {{-250, -330}, {250, -330}, {285, -200}, {285, 180}, {200, 300}, {-200, 300}, {-285, 180}, {-285, -200}};
    turret.loft(Axis::Y, {{0, plan}, {235, plan}}, TigerTurret);
    turret.box({-60, 235, 40}, {60, 285, 160}, TigerTurret);  // commander's cupola
    out.push_back(record("Turret", turret, scale, 0, static_cast<int32_t>(deck * kRawPerUnit), 0));
    out.push_back(record("gun_ti", gun(mu(pivot), kGunReach, 95, 20, true, TigerTurret), scale, 0, gunHeight, -pivot));
    Mesh hull;
    trackPair(hull, 300, 469, 250, 560, 683, TigerTrack);
    hull.box({-300, 60, -620}, {300, 250, 620}, TigerHull);
    const Section side = {{250, -683}, {250, 660}, {deck, 640}, {deck, -665}};
    hull.loft(Axis::X, {{-469, side}, {469, side}}, TigerHull);
    out.push_back(record("Tiger_Tank", hull, scale, 0, 0, 0));
}

void sherman(std::vector<ModelRecord>& out) {
    const VehicleParts& row = table()[ShermanRow];
    const int32_t scale = row.partScale, gunHeight = row.gunHeight, pivot = row.gunPivot;
    const double deck = 440;
    Mesh turret;
    roundTurret(turret, {{0, 300, 300}, {170, 285, 285}, {280, 230, 230}, {320, 140, 150}}, 1.25, 12, ShermanTurret);
    out.push_back(record("turret_sh", turret, scale, 0, static_cast<int32_t>(deck * kRawPerUnit), 0));
    out.push_back(record("gun_sh", gun(mu(pivot), kGunReach, 85, 19, false, ShermanTurret), scale, 0, gunHeight, -pivot));
    Mesh hull;
    std::vector<Station> stations;
    // Rounded cast hull: chamfered upper edges and a rounded nose.
    for (const auto& [z, h, w] : std::vector<std::array<double, 3>>{
             {-683, 200, 330}, {-650, 290, 380}, {-570, 350, 400}, {-260, deck, 400}, {600, deck, 400}, {683, 400, 390}}) {
        stations.push_back({z, {{-w, 110}, {w, 110}, {w, h - 70}, {w - 60, h}, {-(w - 60), h}, {-w, h - 70}}});
    }
    hull.loft(Axis::Z, stations, ShermanHull);
    out.push_back(record("body_sh", hull, scale, 0, 0, 0));
    Mesh tracks;
    trackPair(tracks, 330, 440, 235, 540, 683, ShermanTrack);
    // Three bogies a side, each a pair of small road wheels, outside the track run.
    for (double bogie : {-400.0, 0.0, 400.0}) {
        for (double z : {bogie - 75, bogie + 75}) {
            for (double side : {-1.0, 1.0}) tracks.cylinder(Axis::X, {0, 75, z}, 68, side * 438, side * 469, 8, ShermanTrack);
        }
        for (double side : {-1.0, 1.0}) tracks.box({side > 0 ? 440.0 : -469.0, 60, bogie - 70}, {side > 0 ? 469.0 : -440.0, 150, bogie + 70}, ShermanTrack);
    }
    out.push_back(record("tracks_sh", tracks, scale, 0, 0, 0));
}

void t34(std::vector<ModelRecord>& out) {
    const VehicleParts& row = table()[T34Row];
    const int32_t scale = row.partScale, gunHeight = row.gunHeight, pivot = row.gunPivot;
    const double deck = 400;
    Mesh turret;
    roundTurret(turret, {{0, 265, 300}, {150, 255, 290}, {235, 205, 240}}, 1.15, 12, T34Turret);
    out.push_back(record("Turret2", turret, scale, 0, static_cast<int32_t>(deck * kRawPerUnit), 0));
    out.push_back(record("Gun2", gun(mu(pivot), kGunReach, 70, 19, false, T34Turret), scale, 0, gunHeight, -pivot));
    Mesh hull;
    std::vector<Station> stations;
    // Sloped glacis, sloped upper sides over the tracks, sloped rear plate.
    for (const auto& [z, h, top] : std::vector<std::array<double, 3>>{
             {-683, 200, 330}, {-300, deck, 360}, {560, deck, 360}, {683, 300, 340}}) {
        const double fender = std::min(240.0, h - 20);
        stations.push_back({z, {{-300, 110}, {300, 110}, {469, fender}, {top, h}, {-top, h}, {-469, fender}}});
    }
    hull.loft(Axis::Z, stations, T34Hull);
    out.push_back(record("T34_Tank", hull, scale, 0, 0, 0));
    Mesh tracks;
    trackPair(tracks, 330, 440, 240, 600, 683, T34Track);
    // Five large road wheels a side, outside the track run.
    for (double z : {-480.0, -240.0, 0.0, 240.0, 480.0}) {
        for (double side : {-1.0, 1.0}) tracks.cylinder(Axis::X, {0, 112, z}, 108, side * 438, side * 469, 10, T34Track);
    }
    out.push_back(record("TRACK2", tracks, scale, 0, 0, 0));
}

void truck(std::vector<ModelRecord>& out) {
    Mesh body;
    body.box({-300, 100, -683}, {300, 170, 683}, TruckBody);  // chassis
    body.box({-260, 170, -683}, {260, 390, -450}, TruckBody);  // bonnet
    body.box({-400, 170, -450}, {400, 570, -190}, TruckBody);  // cab
    body.box({-440, 200, -150}, {440, 260, 683}, TruckBody);  // cargo bed
    const Section tilt = {{-440, 260}, {440, 260}, {440, 520}, {380, 595}, {200, 635}, {-200, 635}, {-380, 595}, {-440, 520}};
    body.loft(Axis::Z, {{-150, tilt}, {683, tilt}}, TruckBody);
    for (double z : {-540.0, 330.0, 530.0}) {
        for (double side : {-1.0, 1.0}) body.cylinder(Axis::X, {0, 120, z}, 120, side * 320, side * 450, 10, TruckWheel);
    }
    out.push_back(record("atruck", body, table()[TruckRow].partScale, 0, 0, 0));
}

}  // namespace

std::vector<Material> vehicleMaterials() {
    const std::pair<const char*, uint32_t> names[] = {
        {"tiger_hull", 0x8A7D55}, {"tiger_turret", 0x94875E}, {"tiger_track", 0x3C3A36}, {"sherman_hull", 0x5E6B3A},
        {"sherman_turret", 0x667440}, {"sherman_track", 0x3A3A34}, {"t34_hull", 0x4E6236}, {"t34_turret", 0x56693B},
        {"t34_track", 0x383832}, {"truck_body", 0x5C5F3E}, {"truck_wheel", 0x2A2A28}};
    std::vector<Material> materials;
    for (const auto& [name, colour] : names) materials.push_back({name, name, colour});
    return materials;
}

std::vector<ModelRecord> vehicleModels() {
    std::vector<ModelRecord> out;
    tiger(out);
    sherman(out);
    t34(out);
    truck(out);
    return out;
}

std::vector<VehicleParts> vehicleTable() { return table(); }

}  // namespace korvane::models
