/*
 * Places a key prompt: on handhelds unscaled and centred near the bottom edge, on the desktop
 * scaled by uiScale into the bottom-right corner.
 */
#include "game/KeyPrompt.h"

#include <algorithm>

#include "game/UiScale.h"

namespace korvane {

namespace {

constexpr int32_t kPromptGap = 4;

}  // namespace

void placeKeyPrompt(Vsprite* prompt, int32_t screenWidth, int32_t screenHeight) {
    if (!host().desktop()) {
        prompt->setPosition((screenWidth - prompt->m_width) / 2, std::max(screenHeight - prompt->m_height - kPromptGap, 0));
        return;
    }
    const int32_t factor = uiScale(screenHeight);
    prompt->setScale(factor << kFixedShift);
    // The gap scales with the prompt, so with factor 2 the prompt stands 8 screen pixels in from
    // each edge.
    prompt->setPosition(std::max(screenWidth - (prompt->m_width + kPromptGap) * factor, 0),
                        std::max(screenHeight - (prompt->m_height + kPromptGap) * factor, 0));
}

}  // namespace korvane
