// Reads a written library back through the game's own Vilib and compares what it decodes.
#pragma once
#include <string>
#include <vector>

#include "tools/art/Art.h"
#include "tools/picturelib/LibraryWriter.h"

namespace korvane::picturelib {

// Empty when library NAME in the host's directory decodes to the pictures (run-length records exactly
// as encoded, JPEG records within JPEG's error); otherwise what differs.
std::string checkLibrary(const char* name, const std::vector<art::Picture>& pictures,
                         const std::vector<Record>& records);

}  // namespace korvane::picturelib
