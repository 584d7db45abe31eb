// A panel of centred text lines on the game's panel colour, as the about box, the question and the result
// screen show them.
#pragma once
#include <string>
#include <vector>

#include "scene/Vsprite.h"

namespace korvane {

constexpr uint32_t kTextPanelFill = 0x80606080;

// The lines in the default font, each centred, with a margin all round; the panel is as wide as the
// widest line.
Ref<Vsprite> makeTextPanel(const std::vector<std::string>& lines);

// The prompt of a screen that waits for a key.
constexpr const char* kPressEnter = "Press Enter";

}  // namespace korvane
