// PNG output and input for the resource tools and contact sheets: the shared PNG library's functions
// under the tools' names.
#pragma once
#include "png/Png.h"

namespace korvane::tools {

using korvane::readPng;
using korvane::writePng;

}  // namespace korvane::tools
