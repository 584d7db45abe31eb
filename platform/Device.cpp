// Device profiles and the detection of the device's flags.
#include "platform/Device.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace korvane {

namespace {

const DeviceProfile kProfiles[] = {
    {"pocketpc", "PocketPC", "", 240, 320, true},
    {"pocketpc-vga", "PocketPC", "", 480, 640, false},
    {"smartphone", "Smartphone", "", 176, 220, true},
    {"smartphone-qvga", "Smartphone", "", 240, 320, true},
    {"keyboard-phone", "Smartphone", "MotoQ", 320, 240, true},
    {"desktop", "Desktop", "", 1280, 720, false, true},
};

}  // namespace

const DeviceProfile* deviceProfiles(int32_t& count) {
    count = static_cast<int32_t>(std::size(kProfiles));
    return kProfiles;
}

const DeviceProfile* findDeviceProfile(const char* name) {
    for (const DeviceProfile& profile : kProfiles) {
        if (std::strcmp(profile.name, name) == 0) return &profile;
    }
    return nullptr;
}

bool isHandheld(const DeviceProfile& profile) {
    static const char* const kHandhelds[] = {"pocketpc", "pocketpc-vga", "smartphone", "smartphone-qvga",
                                             "keyboard-phone"};
    return std::any_of(std::begin(kHandhelds), std::end(kHandhelds),
                       [&](const char* name) { return std::strcmp(profile.name, name) == 0; });
}

void detectDevice(DeviceState& state, const char* platformText, const char* oemText, int32_t width,
                  int32_t height, bool rawFrameBuffer, bool desktop) {
    state.isDesktop = desktop;
    state.isPocketPC = std::strcmp(platformText, "PocketPC") == 0;
    state.hasKeyboard = std::strcmp(oemText, "MotoQ") == 0;
    state.useRawFrameBuffer = rawFrameBuffer;
    state.screenWidth = width;
    state.screenHeight = height;
    // The desktop's frame is the window's own size: nothing is halved.
    state.hiRes = width >= 480 && !rawFrameBuffer && !desktop;
}

// The page keeps the handheld it was made as; its own layouts are the page's business.
const char* defaultDeviceName(bool headless) {
#ifdef __EMSCRIPTEN__
    return kProfiles[0].name;
#else
    return headless ? kProfiles[0].name : "desktop";
#endif
}

void desktopScreenSize(int32_t clientWidth, int32_t clientHeight, int32_t& width, int32_t& height) {
    width = std::max(clientWidth, 1);
    height = std::max(clientHeight, 1);
    // 4:3 is the tallest shape the screens are laid out for, 12:5 the widest (every 21:9 monitor).
    if (int64_t{width} * 3 < int64_t{height} * 4) height = width * 3 / 4;
    if (int64_t{width} * 5 > int64_t{height} * 12) width = height * 12 / 5;
}

}  // namespace korvane
