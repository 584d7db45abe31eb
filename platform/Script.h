// Timed input scripts: one event a line, "MS action [arguments]", '#' starts a comment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

enum class ScriptAction {
    keyDown,
    keyUp,
    character,
    stylusDown,
    stylusMove,
    stylusUp,
    resize,
    focusOut,
    focusIn,
    quit,
    // A gamepad: a button (platform code) down or up; an axis (PadAxis) and its value.
    padDown,
    padUp,
    padAxis,
    // The mouse moved by (dx, dy); the wheel turned by a notches (up positive).
    mouseMotion,
    wheel,
};

// `a` and `b`: the platform key, the character code, the position (x, y), the size (w, h), the gamepad's
// button or axis and value, the mouse's motion or the wheel's notches.
struct ScriptEvent {
    int64_t ms = 0;
    ScriptAction action = ScriptAction::quit;
    int32_t a = 0;
    int32_t b = 0;
};

// Parses a whole script into events in time order ("press" and "tap" become their down and up events).
// On a malformed line returns false with a one-line error naming the line.
bool parseScript(const char* text, size_t length, std::vector<ScriptEvent>& events, std::string& error);

// Reads and parses a script file; false with a one-line error when it cannot be read or is malformed.
bool loadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace korvane
