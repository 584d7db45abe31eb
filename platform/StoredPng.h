// A PNG writer that needs no compression library: the pixels go into stored (uncompressed) deflate
// blocks. The web build takes its screenshots with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// The PNG file of 0x00RRGGBB pixels as 8-bit RGB.
std::vector<uint8_t> encodeStoredPng(int32_t width, int32_t height, const uint32_t* rgb);

// Writes it to `path`; false when it cannot.
bool writeStoredPng(const std::string& path, int32_t width, int32_t height, const uint32_t* rgb);

}  // namespace korvane
