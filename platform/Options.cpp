// Command-line parsing: "--name value" or "--name=value"; every value is checked.
#include "platform/Options.h"

#include <algorithm>

#include <cstring>

#include "platform/Device.h"

namespace korvane {

namespace {

// The upper bound for --run-ms and shot times, 2^40 ms; its 13 digits pass parseInteger's
// 14-character limit.
constexpr int64_t kMaxMs = int64_t{1} << 40;

// Accepts an optional leading '-' followed only by decimal digits. It has no '+', spaces or hex,
// so "", "-" and "1e3" all fail. The sign is applied before the range check, so "-12" gives -12.
// `value` may be overwritten even when the result is false.
bool parseInteger(const std::string& text, int64_t minimum, int64_t maximum, int64_t& value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    // At most 14 characters keeps the accumulated value below 10^14, so value * 10 can never
    // overflow int64_t.
    if (i == text.size() || text.size() > 14) return false;
    value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    return value >= minimum && value <= maximum;
}

// Narrows to T only after the range check, so callers must pass a range that fits T. `out` is left
// untouched when parsing fails.
template <class T>
bool parseInto(const std::string& text, int64_t minimum, int64_t maximum, T& out) {
    int64_t value = 0;
    if (!parseInteger(text, minimum, maximum, value)) return false;
    out = static_cast<T>(value);
    return true;
}

}  // namespace

// Finds the smallest whole n at which (width / n) * (height / n), with integer division, is within
// kMostScreenPixels. For 3840x2400, n = 1 gives 9,216,000 pixels, which is too many, and n = 2
// gives 1920 * 1200, which fits. The max keeps each side at least 1.
ScreenSize drawnScreenSize(int32_t width, int32_t height) {
    int32_t n = 1;
    while (static_cast<int64_t>(width / n) * (height / n) > kMostScreenPixels) ++n;
    return {std::max(width / n, 1), std::max(height / n, 1)};
}

namespace {

// Splits at the first 'x', so "640x480" gives 640 and 480, while "640x" and "x480" fail on an
// empty number. The width is stored before the height is checked.
bool parseSize(const std::string& text, Options& options) {
    const size_t x = text.find('x');
    return x != std::string::npos && parseInto(text.substr(0, x), kMinScreenSide, kMaxScreenSide, options.width) &&
           parseInto(text.substr(x + 1), kMinScreenSide, kMaxScreenSide, options.height);
}

// Splits at the first colon, so "1500:out/a.png" gives ms 1500, and later colons stay in the path.
// The path needs at least one character before a case-sensitive ".png". Each valid shot is
// appended, so repeated --shot options accumulate.
bool parseShot(const std::string& text, Options& options) {
    const size_t colon = text.find(':');
    ShotRequest shot;
    if (colon == std::string::npos || !parseInto(text.substr(0, colon), 0, kMaxMs, shot.ms)) return false;
    shot.path = text.substr(colon + 1);
    if (shot.path.size() < 5 || shot.path.compare(shot.path.size() - 4, 4, ".png") != 0) return false;
    options.shots.push_back(shot);
    return true;
}

// Applies one option with a value; false when the value is malformed.
bool applyValue(const std::string& name, const std::string& value, Options& options) {
    // The seed may be any int32_t value, negative included.
    if (name == "--seed") return parseInto(value, INT32_MIN, INT32_MAX, options.seed);
    if (name == "--run-ms") return parseInto(value, 0, kMaxMs, options.runMs);
    if (name == "--shot") return parseShot(value, options);
    if (name == "--size") return parseSize(value, options);
    if (name == "--scale") return parseInto(value, 1, 16, options.scale);
    if (name == "--threads") return parseInto(value, 1, 8, options.threads);
    if (name == "--render-scale") return parseInto(value, 1, 3, options.renderScale);
    // The string test admits only the exact spellings, so "0090" is refused even though it parses
    // to 90.
    if (name == "--rotate") return (value == "90" || value == "270") && parseInto(value, 90, 270, options.rotate);
    // Any value other than "on" stores 0, but only "on" and "off" return true; any other word ends
    // parsing with an error.
    if (name == "--engine-sound") {
        options.engineSound = value == "on" ? 1 : 0;
        return value == "on" || value == "off";
    }
    // The name is stored even when it is unknown; the profile lookup alone decides whether the
    // value is valid.
    if (name == "--device") {
        options.device = value;
        return findDeviceProfile(value.c_str()) != nullptr;
    }
    // This is reached only for names that isValueOption admitted and that none of the branches
    // above matched. Every such name that is not in this chain is written to viewModel.
    std::string* text = name == "--script"      ? &options.script
                        : name == "--frame-log" ? &options.frameLog
                        : name == "--audio-out" ? &options.audioOut
                        : name == "--sound-log" ? &options.soundLog
                        : name == "--state-log" ? &options.stateLog
                        : name == "--data-dir"  ? &options.dataDir
                        : name == "--save-dir"  ? &options.saveDir
                        : name == "--config-dir" ? &options.configDir
                                                : &options.viewModel;
    *text = value;
    // An empty value such as "--script=" is refused for every string option.
    return !value.empty();
}

// This list must name exactly the options applyValue handles, because it decides whether
// parseOptions takes a value for a name or rejects the name as unknown.
bool isValueOption(const std::string& name) {
    static const char* const kNames[] = {"--seed",      "--script",    "--run-ms",   "--shot",     "--frame-log",
                                         "--audio-out", "--state-log", "--device",   "--size",     "--rotate",
                                         "--scale",     "--data-dir",  "--save-dir", "--view-model",
                                         "--sound-log", "--engine-sound", "--threads",   "--render-scale",
                                         "--config-dir"};
    for (const char* known : kNames) {
        if (name == known) return true;
    }
    return false;
}

// A flag (no value); false when the name is not one.
bool applyFlag(const std::string& name, Options& options) {
    // Each flag returns the assignment, which is always true; "-h" is the only short form.
    if (name == "--help" || name == "-h") return options.help = true;
    if (name == "--version") return options.version = true;
    if (name == "--headless") return options.headless = true;
    if (name == "--no-raw-fb") return options.noRawFrameBuffer = true;
    if (name == "--no-tutorial") return options.noTutorial = true;
    return false;
}

}  // namespace

// Arguments are processed left to right from argv[1], and processing stops at the first error,
// leaving earlier options applied. A repeated option overwrites its earlier value, except --shot,
// which appends.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        const size_t equals = name.find('=');
        // Only arguments that start with "--" are split at their first '=', so "--seed=5" gives
        // name "--seed" and value "5".
        const bool inlineValue = name.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // Flags are tried only without an inline value, so "--help=1" falls through to the value
        // check and is reported as unknown.
        if (!inlineValue && applyFlag(name, options)) continue;
        if (!isValueOption(name)) {
            error = "unknown option " + name + " (see --help)";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so "--script --seed"
        // sets the script to "--seed".
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = "option " + name + " needs a value (see --help)";
                return false;
            }
            value = argv[++i];
        }
        // The error message quotes the raw value, which for an inline form is everything after the
        // '='.
        if (!applyValue(name, value, options)) {
            error = "bad value '" + value + "' for " + name + " (see --help)";
            return false;
        }
    }
    return true;
}

// The fixed text ends with the --device line's indent, and the profile names are appended right
// after it.
std::string helpText() {
    std::string text =
        "Usage: korvane [options]\n"
        "Korvane, a 3D tank game, in a window shaped like a handheld device (or headless).\n"
        "\n"
        "  --help                 this text\n"
        "  --version              the game's version\n"
        "  --headless             no window and no sound card; a virtual clock that moves only when the\n"
        "                         game sleeps, so a run is exactly repeatable; it goes on until --run-ms\n"
        "                         or a script's quit ends it\n"
        "  --seed N               the tick count starts at N (default 0)\n"
        "  --script FILE          timed input, one event a line: MS key-down K | MS key-up K |\n"
        "                         MS press K [HOLD_MS] | MS char C | MS tap X Y | MS stylus-down X Y |\n"
        "                         MS stylus-move X Y | MS stylus-up X Y | MS resize W H | MS focus-out |\n"
        "                         MS focus-in | MS quit | MS pad-down B | MS pad-up B | MS pad-press B\n"
        "                         [HOLD_MS] | MS pad-axis A V | MS mouse-move DX DY | MS wheel N; keys:\n"
        "                         left right up down enter escape backspace space tab f1-f10 0-9 a-z\n"
        "                         slash lshift rshift lctrl rctrl mouse_right wheel_up ...; gamepad\n"
        "                         buttons a b x y start back dpup ... lefttrigger righttrigger; axes\n"
        "                         leftx lefty rightx righty lefttrigger righttrigger; '#' starts a comment\n"
        "  --run-ms N             after N ms the game stops as if Exit had been chosen (exit status 0)\n"
        "  --shot MS:FILE.png     a PNG of the device screen as it is at MS, including a frame presented\n"
        "                         at MS (repeatable)\n"
        "  --frame-log FILE       one line per presented frame: ms and a 64-bit hash of the device screen\n"
        "  --audio-out FILE.wav   the sound output as 8000 Hz mono 16-bit WAV of the run's length, each\n"
        "                         sound at the (virtual) ms it was played\n"
        "  --sound-log FILE       one line per sound the game starts: the (virtual) ms and its name\n"
        "  --engine-sound on|off  the tanks' engines heard while they move (default: off on the handheld\n"
        "                         profiles, which play the motor's sound as the tank pulls away)\n"
        "  --state-log FILE       one line of game state (key=value pairs) per battle frame\n"
        "  --device NAME          device profile (default: desktop in a window, pocketpc headless):\n"
        "                        ";
    // The first name is preceded by a space and each later one by ", ", which yields a single
    // comma-separated list of the profiles' names.
    int32_t count = 0;
    const DeviceProfile* profiles = deviceProfiles(count);
    for (int32_t i = 0; i < count; ++i) {
        text += std::string(i == 0 ? " " : ", ") + profiles[i].name;
    }
    text +=
        "\n"
        "  --size WxH             replaces the profile's screen size\n"
        "  --no-raw-fb            no raw frame buffer: frames go through the bitmap path\n"
        "  --rotate 90|270        the screen memory is turned against the screen\n"
        "  --scale N              window magnification 1-16 (default: the largest that fits the desktop)\n"
        "  --data-dir DIR         resource directory (default: data/ beside the program)\n"
        "  --save-dir DIR         where the saved game is kept (default: the resource directory when\n"
        "                         writable, else $XDG_DATA_HOME/korvane or ~/.local/share/korvane)\n"
        "  --config-dir DIR       where settings.ini is kept (default: $XDG_CONFIG_HOME/korvane or\n"
        "                         ~/.config/korvane; headless, the save directory)\n"
        "  --view-model NAME      show one model of the model file in the 3D view\n"
        "  --threads N            threads that draw each frame, 1-8 (default: the Video setting, else the\n"
        "                         machine's cores; 1 on the handheld profiles)\n"
        "  --render-scale N       the landscape drawn at 1/N of the resolution and scaled up, 1-3 (default:\n"
        "                         the Video setting, 100% = 1, 50% = 2, 33% = 3; 1 on the handheld profiles)\n"
        "  --no-tutorial          no hints for a new player in the first battles of a campaign\n"
        "\n"
        "Desktop keys (change them in Settings, Controls): arrows or WASD drive and turn, Space or left\n"
        "Ctrl fires, Q/E or the mouse wheel raise/lower the gun, Tab the map, Shift or the right mouse\n"
        "button aims while held, Escape pauses. A gamepad: sticks, right trigger fires, left trigger aims,\n"
        "Y the map, Start pauses, A/B in menus. Settings live in $XDG_CONFIG_HOME/korvane/settings.ini.\n"
        "Handheld keys: arrows, Enter (select/fire), Escape or Backspace (back), F1 and F2 (soft keys),\n"
        "F8 (*), F9 (#), digits; the mouse is the stylus; a gamepad's D-pad, A, B and Start.\n"
        "F11 or Alt+Enter: fullscreen. F12: a screenshot beside the saved game.\n"
        "Unknown options and malformed values end the program with status 2.\n";
    // Returns the text built on each call; nothing is cached between calls.
    return text;
}

}  // namespace korvane
