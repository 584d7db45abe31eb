// Screenshots of the device screen through libpng (the Linux build).
#include "platform/Screen.h"
#include "png/Png.h"

namespace korvane {

bool Screen::writePng(const std::string& path) const { return korvane::writePng(path, m_width, m_height, image()); }

}  // namespace korvane
