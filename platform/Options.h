// The command line: every option of the game, checked before anything starts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// The screen sizes the game accepts, whether from --size or from a script's resize (a window of several
// monitors; sizes past kMostScreenPixels are drawn smaller, see WindowProcedure).
constexpr int32_t kMinScreenSide = 16;
constexpr int32_t kMaxScreenSide = 16384;

// The most pixels a screen is drawn with: 1920 x 1200. A battle frame with the camera moving costs about 67
// instructions a pixel (the README's figures), about 155 M here, within the 64 ms frame on a 2.5 GHz core;
// the frame, depth buffer, screen memory and screen image take 12 bytes a pixel, about 28 MB. A larger
// window is drawn at 1/n of its size in each direction, the smallest whole n that fits, and magnified.
constexpr int64_t kMostScreenPixels = int64_t{1920} * 1200;

struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};
// The size a window of width x height is drawn at (itself when within kMostScreenPixels).
ScreenSize drawnScreenSize(int32_t width, int32_t height);

struct ShotRequest {
    int64_t ms = 0;
    std::string path;
};

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    int32_t seed = 0;
    std::string script;
    // -1: no limit.
    int64_t runMs = -1;
    std::vector<ShotRequest> shots;
    std::string frameLog;
    std::string audioOut;
    // One line per sound the game starts: the ms and the name.
    std::string soundLog;
    // The engines' running sound: -1 as the profile has it (on for the desktop, off on the handhelds, which
    // keep the motor's one-shot sound), 0 off, 1 on.
    int32_t engineSound = -1;
    std::string stateLog;
    // "": the window's desktop, or the Pocket PC headless (defaultDeviceName).
    std::string device;
    // 0: the profile's size.
    int32_t width = 0;
    int32_t height = 0;
    bool noRawFrameBuffer = false;
    int32_t rotate = 0;
    // 0: the largest that fits the desktop.
    int32_t scale = 0;
    std::string dataDir;
    std::string saveDir;
    std::string configDir;
    std::string viewModel;
    // Threads that draw a frame; 0: the settings file's on the desktop (there 0 too means the machine's
    // cores, at most 8), 1 on the handheld profiles.
    int32_t threads = 0;
    // The landscape cast at 1/renderScale of the view's resolution and scaled up: 1, 2 or 3; 0: the
    // settings file's on the desktop, full resolution on the handhelds.
    int32_t renderScale = 0;
    // The first battles' hints are not shown.
    bool noTutorial = false;
};

// Parses argv[1..]; false with a one-line error for an unknown option or a malformed value.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The --help text.
std::string helpText();

}  // namespace korvane
