// The renderer's two video settings, as the settings file keeps them, as the menu steps them and as the
// command line overrides them. One meaning for the scale: the fraction of the screen's resolution the
// landscape is cast at. The file gives it in percent (100, 50, 33), the command line by its divisor (1-3).
#pragma once
#include <cstdint>
#include <string>

#include "runtime/Settings.h"

namespace korvane {

// The coarsest landscape: a third of the resolution.
constexpr int32_t kMaxRenderDivisor = 3;
// The most drawing threads the menu offers (more are kept in the file, and drawn with this many).
constexpr int32_t kMenuRenderThreads = 8;

// The divisor a stored percent stands for: the coarsest of full, half and a third that keeps at least that
// share of the resolution (75 -> full, 50 -> half, 34 -> half, 33 and below -> a third).
int32_t renderDivisorOfPercent(int32_t percent);
// The percent written for a divisor: 100, 50 or 33.
int32_t renderPercentOfDivisor(int32_t divisor);
// The menu's next value from `percent`: finer when raised, coarser when lowered, round from one end to the
// other; always one of 100, 50, 33.
int32_t steppedRenderPercent(int32_t percent, bool raise);
// "100%", "50%" or "33%": what the landscape is drawn at.
std::string renderScaleLabel(int32_t percent);

// The menu's next thread count: 0 (the machine's choice) and 1 to kMenuRenderThreads, round.
int32_t steppedRenderThreads(int32_t threads, bool raise);

// The menu's next value of the render scale or the render threads; -1 for any other setting.
int32_t steppedVideoSetting(Setting id, int32_t value, bool raise);

// What the renderer uses: the command line's value when it gave one (above 0), else the setting's where the
// profile reads it (the desktop), else the handhelds' own: full resolution.
int32_t chosenRenderDivisor(int32_t optionDivisor, int32_t settingPercent, bool fromSetting);
// Threads asked for, 0 meaning "choose by the machine": the command line's, else the setting's where read.
int32_t chosenRenderThreads(int32_t optionThreads, int32_t settingThreads, bool fromSetting);

}  // namespace korvane
