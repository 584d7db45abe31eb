// Arithmetic of a battle's screen that needs no game objects: taps turned into directions, the touch grid,
// radar blip placement, the map follow's clamping and when the chase camera is placed again.
#pragma once
#include <cstdint>

namespace korvane {

// A tap with the key labels hidden on a keypad-less screen: 3 up, 1 left, 2 right, 4 down, else 5 (fire).
int32_t tapDirection(int32_t x, int32_t y, int32_t width, int32_t height);

// A tap on a touch screen with the button labels hidden: the key it stands for, or -1 when the key-label
// menu should handle it (bottom-left cell).
int32_t touchGridKey(int32_t x, int32_t y, int32_t width, int32_t height);

// Position of a radar blip in radar pixels for an offset (ox, oz) from the player (raw world units),
// turned so that the view's heading points up; the blip reaches at most 31 pixels from the centre (31, 31).
struct BlipPosition {
    int32_t x = 0;
    int32_t y = 0;
};
BlipPosition blipPosition(int32_t ox, int32_t oz, int32_t viewHeading);

// The map follow along one axis: the map origin in whole pixels that puts `position` (raw) at `centre`
// (17.15 pixels) at the map scale `scale` (17.15 pixels per 32768 raw), kept so no area beyond the map's
// edge shows on a screen `extent` pixels long. `position` is moved by the shift that the clamp applied.
int32_t followMapAxis(int32_t& position, int32_t centre, int32_t scale, int32_t extent);

// What decides whether the chase camera must be placed behind the player's tank again.
struct RecentreView {
    // The turret's screen rectangle (left, top, right) and the screen's size.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t drive = 0;
    // Octagonal ground distance between the camera and the tank.
    int32_t cameraDistance = 0;
    // Heading of the hull (plus the turret while aiming) less the camera's, wrapped.
    int32_t angle = 0;
    // Steering left (left, '4' or action held) and right (right, '6' or action held).
    bool steeringLeft = false;
    bool steeringRight = false;
};
bool needsRecentre(const RecentreView& view);

}  // namespace korvane
