// The display-loss handler over Xlib, where SDL draws through X11.
#include "platform/SdlDisplayLoss.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#ifdef KORVANE_X11
#include <X11/Xlib.h>
#endif

namespace korvane {

#ifdef KORVANE_X11
namespace {

std::function<void()> g_beforeExit;

// Xlib does not let the program go on after this handler; it must not return.
int displayLost(Display*) {
    if (g_beforeExit) g_beforeExit();
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void watchDisplayLoss(std::function<void()> beforeExit) {
    g_beforeExit = std::move(beforeExit);
    XSetIOErrorHandler(displayLost);
}
#else
void watchDisplayLoss(std::function<void()>) {}
#endif

}  // namespace korvane
