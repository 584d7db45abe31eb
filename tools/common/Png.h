// PNG output for the resource tools and contact sheets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::tools {

// Writes 0xAARRGGBB pixels (alpha kept when withAlpha, else dropped) as an 8-bit PNG; false on failure.
bool writePng(const std::string& path, int width, int height, const uint32_t* argb, bool withAlpha = false);

// Reads a PNG as 0xAARRGGBB pixels; false when it cannot.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb);

}  // namespace korvane::tools
