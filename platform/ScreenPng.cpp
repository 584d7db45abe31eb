// Screenshots of the device screen through libpng (the Linux build).
#include "platform/Screen.h"
#include "tools/common/Png.h"

namespace korvane {

bool Screen::writePng(const std::string& path) const {
    return tools::writePng(path, m_width, m_height, m_image.data());
}

}  // namespace korvane
