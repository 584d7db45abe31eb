// The command line: every option of the game, checked before anything starts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// The screen sizes the game accepts, whether from --size or from a script's resize: larger ones would
// only allocate frames nobody can look at.
constexpr int32_t kMinScreenSide = 16;
constexpr int32_t kMaxScreenSide = 4096;

struct ShotRequest {
    int64_t ms = 0;
    std::string path;
};

struct Options {
    bool help = false;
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
    std::string device = "pocketpc";
    // 0: the profile's size.
    int32_t width = 0;
    int32_t height = 0;
    bool noRawFrameBuffer = false;
    int32_t rotate = 0;
    // 0: the largest that fits the desktop.
    int32_t scale = 0;
    std::string dataDir;
    std::string saveDir;
    std::string viewModel;
};

// Parses argv[1..]; false with a one-line error for an unknown option or a malformed value.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The --help text.
std::string helpText();

}  // namespace korvane
