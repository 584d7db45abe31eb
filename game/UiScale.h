// The whole factor the game's 2D screens and heads-up display are drawn at: 1 on the handhelds, chosen by
// the screen's height (or the settings) on the desktop.
#pragma once
#include <cstdint>

#include "runtime/Host.h"
#include "scene/Vsprite.h"

namespace korvane {

inline int32_t uiScale(int32_t screenHeight) {
    return host().desktop() ? interfaceScale(screenHeight, host().settings().number(Setting::uiScale)) : 1;
}

// A container that draws what it holds at that factor: its children are placed in interface pixels.
inline Ref<Vsprite> makeUiLayer(int32_t factor) {
    Ref<Vsprite> layer = make<Vsprite>();
    layer->setScale(factor << kFixedShift);
    return layer;
}

}  // namespace korvane
