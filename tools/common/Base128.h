// The base-128 numbers of the game's font and picture library files, as the tools and tests write them.
#pragma once
#include <cstdint>
#include <vector>

namespace korvane::tools {

// Unsigned base-128: seven bits a byte, most significant group first, bit 7 set on all but the last.
inline void appendNumber(std::vector<uint8_t>& out, uint32_t value) {
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
    for (int g = groups - 1; g >= 0; --g) {
        const auto bits = static_cast<uint8_t>((value >> (7 * g)) & 0x7F);
        out.push_back(g > 0 ? bits | 0x80 : bits);
    }
}

}  // namespace korvane::tools
