// The desktop profile in the browser, beyond the keys: the mouse's other buttons, its motion and its wheel,
// and (through the page, see controls.js) the gamepad as the window's game controller.
#pragma once
#include <emscripten/html5.h>

#include "platform/WindowProcedure.h"

namespace korvane::web {

// Mouse motion aims while mouse aim is on and aim is held (desktop only).
void mouseMotion(WindowProcedure& procedure, const EmscriptenMouseEvent* event);
// The right and middle buttons as the inputs bindings name; whether the browser's handling is kept away.
EM_BOOL otherMouseButton(WindowProcedure& procedure, bool down, const EmscriptenMouseEvent* event);
// The wheel over `target` raises and lowers the gun (desktop only); null stops listening.
void listenForWheel(const char* target, WindowProcedure* procedure);

}  // namespace korvane::web
