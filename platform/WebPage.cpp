// The calls into the page's script (web/page.js): the canvas, IndexedDB and the run's end.
#include "platform/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <vector>

namespace korvane::web {

namespace {

// The canvas copies the changed rectangle straight out of the game's memory.
EM_JS(void, pageShowScreen,
      (const uint32_t* rgba, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom), {
    Module.korvanePage.showScreen(HEAPU8.buffer, rgba, width, height, left, top, right - left, bottom - top);
});

EM_JS(void, pagePersistSaves, (), { Module.korvanePage.persistSaves(); });

EM_JS(int, pagePlaysAgain, (), { return Module.korvanePage.playsAgain() ? 1 : 0; });

EM_JS(void, pageRunEnded, (int status), { Module.korvanePage.runEnded(status); });

EM_JS(int, pagePhoneLayout, (), { return Module.korvanePage.phone ? 1 : 0; });

EM_JS(int, pageFullscreenAllowed, (), { return document.fullscreenEnabled ? 1 : 0; });

EM_JS(void, pageToggleFullscreen, (), { Module.korvanePage.toggleFullscreen(); });

}  // namespace

namespace {

// The screen as the canvas takes it: bytes red, green, blue, opaque alpha. Kept between presents, so only
// what changed is converted and copied.
struct CanvasPixels {
    // Row-major, width times height pixels like the screen's image, so one index serves both in
    // convertRows.
    std::vector<uint32_t> rgba;
    // Compared by address with the screen shown; a different screen or size makes showScreen start
    // over with a zeroed, full-size buffer.
    const Screen* screen = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

CanvasPixels canvasPixels;

// Byte 0 and byte 2 of each pixel swap places, byte 1 stays and the top byte becomes 0xFF:
// 0x00112233 turns into 0xFF332211. Pixels outside the area keep what an earlier call wrote, and
// the area must lie inside width by height.
void convertRows(const uint32_t* image, int32_t width, const Rect& area, uint32_t* out) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = area.left; x < area.right; ++x) {
            const uint32_t p = image[row + x];
            out[row + x] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
        }
    }
}

}  // namespace

void showScreen(const Screen& screen, Rect changed) {
    const int32_t width = screen.width();
    const int32_t height = screen.height();
    if (canvasPixels.screen != &screen || canvasPixels.width != width || canvasPixels.height != height) {
        canvasPixels.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        canvasPixels.screen = &screen;
        canvasPixels.width = width;
        canvasPixels.height = height;
        // The buffer holds nothing of this screen yet, so all of it is converted and sent.
        changed = {0, 0, width, height};
    }
    // The clamp keeps convertRows inside the buffer; a rectangle left empty returns before
    // anything is converted or sent to the page.
    changed = {std::max(changed.left, 0), std::max(changed.top, 0), std::min(changed.right, width),
               std::min(changed.bottom, height)};
    if (changed.left >= changed.right || changed.top >= changed.bottom) return;
    convertRows(screen.image(), width, changed, canvasPixels.rgba.data());
    pageShowScreen(canvasPixels.rgba.data(), width, height, changed.left, changed.top, changed.right, changed.bottom);
}

void showScreen(const Screen& screen) { showScreen(screen, {0, 0, screen.width(), screen.height()}); }

void persistSaves() { pagePersistSaves(); }

bool playsAgain() { return pagePlaysAgain() != 0; }

void runEnded(int status) { pageRunEnded(status); }

bool phoneLayout() { return pagePhoneLayout() != 0; }

bool fullscreenAllowed() { return pageFullscreenAllowed() != 0; }

void toggleFullscreen() { pageToggleFullscreen(); }

void canvasToScreen(double cssX, double cssY, int32_t screenWidth, int32_t screenHeight, int32_t& x, int32_t& y) {
    double cssWidth = 0;
    double cssHeight = 0;
    // The canvas's CSS size is read on each call, so scaling follows the page's current layout.
    emscripten_get_element_css_size("#screen", &cssWidth, &cssHeight);
    // A zero CSS size falls back to a scale of 1. With a 640-pixel-wide canvas and a 320-pixel
    // screen, scaleX is 0.5 and cssX 101 gives 50 after truncation.
    const double scaleX = cssWidth > 0 ? screenWidth / cssWidth : 1.0;
    const double scaleY = cssHeight > 0 ? screenHeight / cssHeight : 1.0;
    // Points off the canvas clamp to the edge pixels; the max with 0 keeps the upper bound valid
    // for a zero-sized screen.
    x = std::clamp(static_cast<int32_t>(cssX * scaleX), 0, std::max(screenWidth - 1, 0));
    y = std::clamp(static_cast<int32_t>(cssY * scaleY), 0, std::max(screenHeight - 1, 0));
}

}  // namespace korvane::web
