// What the game detects on the device: the profiles the command line chooses from, and the window
// thread's process-wide device state.
#pragma once
#include <atomic>
#include <cstdint>

namespace korvane {

struct DeviceProfile {
    const char* name;
    const char* platformText;
    const char* oemText;
    int32_t width;
    int32_t height;
    bool rawFrameBuffer;
    // Any window size, the interface drawn at a whole scale, desktop keys, the mouse and a gamepad.
    bool desktop = false;
};

// The named profile, or null. The window opens the desktop; headless runs default to the first entry
// ("pocketpc"), as the replays were made on it.
const DeviceProfile* findDeviceProfile(const char* name);
const DeviceProfile* deviceProfiles(int32_t& count);
// The profiles of the specified handheld devices, which keep drawing on the game thread alone.
bool isHandheld(const DeviceProfile& profile);

// Set on the window thread before the game thread starts, except where noted.
struct DeviceState {
    bool isPocketPC = false;
    bool hasKeyboard = false;
    bool useRawFrameBuffer = false;
    bool hiRes = false;
    bool isDesktop = false;
    // Window client size in device pixels; changed by size messages on the window thread.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // Written by the window thread on focus changes.
    std::atomic<bool> isActive{true};
    // Last stylus position in game pixels (window thread only).
    int32_t lastStylusX = 0;
    int32_t lastStylusY = 0;
};

// Fills the flags from the platform and OEM texts, the client size and the raw frame buffer answer, as
// the start-up and the window creation do.
void detectDevice(DeviceState& state, const char* platformText, const char* oemText, int32_t width,
                  int32_t height, bool rawFrameBuffer, bool desktop = false);

// The profile a run uses without --device.
const char* defaultDeviceName(bool headless);

// The desktop window's screen for a client area: the whole of it from 4:3 to 21:9 (12:5); beyond those the
// widest or tallest screen of that range that fits (the rest stays black).
void desktopScreenSize(int32_t clientWidth, int32_t clientHeight, int32_t& width, int32_t& height);

}  // namespace korvane
