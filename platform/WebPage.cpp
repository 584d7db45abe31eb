// The calls into the page's script (web/page.js): the canvas, IndexedDB and the run's end.
#include "platform/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace korvane::web {

namespace {

EM_JS(void, pageShowScreen, (const uint32_t* pixels, int32_t width, int32_t height), {
    Module.korvanePage.showScreen(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height), width, height);
});

EM_JS(void, pagePersistSaves, (), { Module.korvanePage.persistSaves(); });

EM_JS(void, pageRunEnded, (int status), { Module.korvanePage.runEnded(status); });

EM_JS(void, pageTickTook, (double ms), { Module.korvanePage.tickTook(ms); });

}  // namespace

void showScreen(const Screen& screen) { pageShowScreen(screen.image(), screen.width(), screen.height()); }

void persistSaves() { pagePersistSaves(); }

void runEnded(int status) { pageRunEnded(status); }

void tickTook(double ms) { pageTickTook(ms); }

void canvasToScreen(double cssX, double cssY, int32_t screenWidth, int32_t screenHeight, int32_t& x, int32_t& y) {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#screen", &cssWidth, &cssHeight);
    const double scaleX = cssWidth > 0 ? screenWidth / cssWidth : 1.0;
    const double scaleY = cssHeight > 0 ? screenHeight / cssHeight : 1.0;
    x = std::clamp(static_cast<int32_t>(cssX * scaleX), 0, std::max(screenWidth - 1, 0));
    y = std::clamp(static_cast<int32_t>(cssY * scaleY), 0, std::max(screenHeight - 1, 0));
}

}  // namespace korvane::web
