// PNG files of 0xAARRGGBB pixels: the game's screenshots and the resource tools' sheets and sources.
// Kept apart from both so that the game does not link the tools, nor the tools the platform.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// Writes 0xAARRGGBB pixels (alpha kept when withAlpha, else dropped) as an 8-bit PNG; false on failure.
bool writePng(const std::string& path, int width, int height, const uint32_t* argb, bool withAlpha = false);

// Reads a PNG as 0xAARRGGBB pixels; false when it cannot.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb);

}  // namespace korvane
