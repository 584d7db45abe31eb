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
                  int32_t height, bool rawFrameBuffer) {
    state.isPocketPC = std::strcmp(platformText, "PocketPC") == 0;
    state.hasKeyboard = std::strcmp(oemText, "MotoQ") == 0;
    state.useRawFrameBuffer = rawFrameBuffer;
    state.screenWidth = width;
    state.screenHeight = height;
    state.hiRes = width >= 480 && !rawFrameBuffer;
}

}  // namespace korvane
