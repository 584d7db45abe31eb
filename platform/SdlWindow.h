// The desktop window that shows the device screen: magnified by a whole factor, nearest-neighbour, through
// one streaming texture; letterboxed in fullscreen.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace korvane {

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // A window of the screen's size times `scale` (0: the largest whole factor that fits the desktop). A
    // `desktop` window is the screen itself at any size: its size changes the screen, not the other way.
    bool create(const Screen& screen, int32_t scale, bool desktop, std::string& error);
    // The window's icon from a BMP file; a missing file leaves the desktop's default.
    void setIcon(const std::string& bmpPath);
    // Copies the screen into the texture and shows it; follows a change of the screen's size.
    void show(const Screen& screen);
    // Shows the last picture again (exposure, resizing).
    void refresh();
    void toggleFullscreen();

private:
    bool fitTexture(const Screen& screen);
    void fitDesktop(const Screen& screen);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_scale = 1;
    bool m_fullscreen = false;
    bool m_desktop = false;
};

// The largest whole magnification of width x height that fits a desktop of the given size (at least 1).
int32_t fittingScale(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight);

}  // namespace korvane
