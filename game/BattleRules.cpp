#include "game/BattleRules.h"

#include <algorithm>

#include "runtime/Fixed.h"
#include "scene/GameKeys.h"

namespace korvane {

namespace {
constexpr int32_t kRadarReach = 1015808;  // raw distance shown at the radar's rim
constexpr int32_t kCameraReach = tunedUnits(30);
// At this drive or faster the camera is not swung round to the hull.
constexpr int32_t kFastDrive = tunedUnits(5, 2);
// About 15 degrees of turn between hull and camera before the camera follows.
constexpr int32_t kSwing = 2730;
}

int32_t tapDirection(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (y < height / 3) return kKeyUp;
    if (x < width / 3) return kKeyLeft;
    if (x > 2 * width / 3) return kKeyRight;
    if (y > 2 * height / 3) return kKeyDown;
    return kKeySelect;
}

int32_t touchGridKey(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t cell = width / 4;
    if (cell <= 0) return kKeyStar;
    const int32_t column = x / cell;
    const int32_t row = (height - y) / cell;
    if (row == 0) {
        if (column == 0) return -1;
        if (column == 1) return kKeyLeft;
        if (column == 2) return kKeyRight;
        return kKeySelect;
    }
    if (row == 1) return column == 3 ? kKeyDown : kKeyStar;
    if (row == 2 && column == 3) return kKeyUp;
    return kKeyStar;
}

BlipPosition blipPosition(int32_t ox, int32_t oz, int32_t viewHeading) {
    // The bearing from the whole offset; only the blip's distance stops at the rim, or a far enemy's
    // blip would swing towards due east or west.
    const int32_t distance = planarLength(ox, oz);
    const int32_t bearing = angleFromSidesValue(ox, oz, distance) - viewHeading;
    const int32_t d = std::min(distance, kRadarReach);
    BlipPosition blip;
    blip.x = 31 + static_cast<int32_t>((static_cast<int64_t>(d) * sinFixed(bearing)) >> 30);
    blip.y = 31 + static_cast<int32_t>((static_cast<int64_t>(d) * cosFixed(bearing)) >> 30);
    return blip;
}

int32_t followMapAxis(int32_t& position, int32_t centre, int32_t scale, int32_t extent) {
    if (scale <= 0) return 0;
    const int32_t covered = (scale * 512) >> kFixedShift;
    // A map that fits is shown whole, in the middle; the position becomes the point at the centre.
    if (covered <= extent) {
        const int32_t middle = (extent - covered) / 2;
        position = static_cast<int32_t>(
            ((static_cast<int64_t>(centre) - (static_cast<int64_t>(middle) << kFixedShift)) << kFixedShift) / scale);
        return middle;
    }
    int32_t origin = (centre - mulFixed(position, scale)) >> kFixedShift;
    const auto toRaw = [scale](int32_t pixels) {
        return static_cast<int32_t>((static_cast<int64_t>(pixels) << 30) / scale);
    };
    if (origin > 0) {
        position += toRaw(origin);
        origin = 0;
    } else if (origin + covered < extent) {
        position -= toRaw(extent - covered - origin);
        origin = extent - covered;
    }
    return origin;
}

bool needsRecentre(const RecentreView& v) {
    const int64_t across = static_cast<int64_t>(v.left) + v.right;
    if (across < 0 || across / 2 > v.width) return true;
    if (v.top > v.height && v.drive <= 0) return true;
    if (v.cameraDistance > kCameraReach) return true;
    if (v.drive >= kFastDrive) return false;
    if (v.angle < -kSwing && !v.steeringLeft) return true;
    return v.angle > kSwing && !v.steeringRight;
}

}  // namespace korvane
