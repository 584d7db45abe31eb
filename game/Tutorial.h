// The first battles' hints for a new player: a few timed steps (drive and turn, aim, the gun and fire, the
// map, the ford), worded with the controls of the device the game runs on. They never hold the battle up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Settings.h"

namespace korvane {

// How the player gives commands, which decides how the hints name them.
enum class Controls : uint8_t {
    // A handheld's keypad and joystick: digits and arrows.
    keypad,
    // A handheld's touch screen with picture buttons.
    touch,
    // A PC keyboard and mouse, as the settings bind them.
    desktop,
};

// The controls of the device the game runs on: the desktop's, else touch buttons of `buttonSize` pixels,
// else (0) a keypad.
Controls activeControls(int32_t buttonSize);

// How long each hint stays on the line.
constexpr int32_t kTutorialHintMs = 5000;

// A bound input's name as a player reads it on the keyboard ("lshift" -> "Shift", "w" -> "W").
std::string inputWord(const std::string& name);

// The hints in order for these controls; the desktop's name the keys the settings bind.
std::vector<std::string> tutorialHints(Controls controls, const Settings& settings);

// One battle's run through the hints.
class Tutorial : public Object {
public:
    // A new battle: its hints from the start.
    void start(Controls controls, const Settings& settings);
    // The hint due at this time of the battle, handed out once; "" when none is due. Asked only while the
    // hint line is free, so a warning is never cut short and a late step waits for it.
    std::string due(int32_t battleMs);

private:
    std::vector<std::string> m_hints;
    size_t m_next = 0;
};

}  // namespace korvane
