// Screenshots of the device screen in the browser build, which has no libpng.
#include "platform/Screen.h"
#include "platform/StoredPng.h"

namespace korvane {

bool Screen::writePng(const std::string& path) const {
    return writeStoredPng(path, m_width, m_height, image());
}

}  // namespace korvane
