// The SDL window, renderer and streaming ARGB8888 texture of the device screen.
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace korvane {

// The result is the largest whole scale that fits 90% of the desktop, never below 1. Example:
// 320x240 on 1920x1080 leaves 1728x972; 1728/320 = 5 and 972/240 = 4, so the scale is 4.
int32_t fittingScale(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight) {
    // Room for the window's frame and the desktop's panels.
    const int32_t usableWidth = desktopWidth * 9 / 10;
    const int32_t usableHeight = desktopHeight * 9 / 10;
    if (width <= 0 || height <= 0) return 1;
    return std::max(1, std::min(usableWidth / width, usableHeight / height));
}

// Resources are released in reverse order of creation: texture, renderer, window.
SdlWindow::~SdlWindow() {
    if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
    if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
}

bool SdlWindow::create(const Screen& screen, int32_t scale, bool desktopWindow, std::string& error) {
    SDL_DisplayMode desktop{};
    m_desktop = desktopWindow;
    // A desktop screen matches the window one to one. A scale of 0 or less is fitted to the
    // desktop, or set to 1 when the display mode cannot be read.
    if (m_desktop) {
        scale = 1;
    } else if (scale <= 0) {
        scale = SDL_GetDesktopDisplayMode(0, &desktop) == 0
                    ? fittingScale(screen.width(), screen.height(), desktop.w, desktop.h)
                    : 1;
    }
    m_scale = scale;
    // Nearest-pixel sampling keeps scaled pixels sharp. The hint is set before any texture is
    // created.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    m_window = SDL_CreateWindow("Korvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width() * scale,
                                screen.height() * scale, SDL_WINDOW_RESIZABLE);
    if (m_window != nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    // Any failure reports SDL's last error text.
    if (m_renderer == nullptr || !fitTexture(screen)) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    if (m_desktop) fitDesktop(screen);
    return true;
}

void SdlWindow::setIcon(const std::string& bmpPath) {
    SDL_Surface* icon = SDL_LoadBMP(bmpPath.c_str());
    if (icon == nullptr) return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

// One texture of the screen's size; integer scaling with black bars around it.
bool SdlWindow::fitTexture(const Screen& screen) {
    // An unchanged screen size reuses the texture, so a show() on every frame does not recreate
    // it.
    if (m_texture != nullptr && m_width == screen.width() && m_height == screen.height()) return true;
    if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
    m_width = screen.width();
    m_height = screen.height();
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    // The logical size makes SDL report mouse positions in screen pixels, which handleMouse relies
    // on.
    SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
    // The desktop's screen already is the window's size, or the largest of its shapes inside it.
    SDL_RenderSetIntegerScale(m_renderer, m_desktop ? SDL_FALSE : SDL_TRUE);
    // In a window, the non-desktop layout resizes to the new screen size times the scale.
    if (!m_fullscreen && !m_desktop) SDL_SetWindowSize(m_window, m_width * m_scale, m_height * m_scale);
    return m_texture != nullptr;
}

void SdlWindow::show(const Screen& screen) {
    if (!fitTexture(screen)) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0) return;
    for (int32_t y = 0; y < m_height; ++y) {
        // The pitch may exceed the width times 4, so each row is found by the pitch in bytes.
        auto* row = static_cast<uint32_t*>(static_cast<void*>(static_cast<uint8_t*>(pixels) + y * pitch));
        const uint32_t* source = screen.image() + static_cast<size_t>(y) * m_width;
        // Forces the top byte to 0xFF so every pixel is opaque.
        for (int32_t x = 0; x < m_width; ++x) row[x] = 0xFF000000u | source[x];
    }
    SDL_UnlockTexture(m_texture);
    refresh();
}

void SdlWindow::refresh() {
    // Clearing to black fills the bars around the scaled image.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

void SdlWindow::toggleFullscreen() {
    m_fullscreen = !m_fullscreen;
    // Full screen uses the desktop's mode rather than changing the display mode; leaving it
    // restores the scaled size, except for the desktop layout.
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!m_fullscreen && !m_desktop) SDL_SetWindowSize(m_window, m_width * m_scale, m_height * m_scale);
    refresh();
}

// A first desktop window larger than the desktop shrinks to fit; the size event then resizes the screen.
void SdlWindow::fitDesktop(const Screen& screen) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return;
    const int32_t usableWidth = desktop.w * 9 / 10;
    const int32_t usableHeight = desktop.h * 9 / 10;
    if (screen.width() <= usableWidth && screen.height() <= usableHeight) return;
    // Keeps the screen's aspect inside 90% of the desktop. Example: 2000x1500 on 1920x1080 leaves
    // 1728x972; 972*2000/1500 = 1296, so the window becomes 1296x972.
    const int32_t width = std::min(usableWidth, usableHeight * screen.width() / std::max(screen.height(), 1));
    SDL_SetWindowSize(m_window, width, width * screen.height() / std::max(screen.width(), 1));
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace korvane
