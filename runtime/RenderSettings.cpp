/*
 * Maps the stored render percent to a divisor of 1 to 3 and back, steps the scale and thread count
 * round the menu's values, and picks the command line's value over the setting's.
 */
#include "runtime/RenderSettings.h"

#include <algorithm>

namespace korvane {

int32_t renderDivisorOfPercent(int32_t percent) {
    // Zero or less means the coarsest, which also keeps 100 / percent from dividing by zero.
    if (percent <= 0) return kMaxRenderDivisor;
    // Integer division: 75 gives 1, 50 and 34 give 2, 33 gives 3, and 10 gives 10, clamped to 3.
    return std::clamp(100 / percent, 1, kMaxRenderDivisor);
}

int32_t renderPercentOfDivisor(int32_t divisor) { return 100 / std::clamp(divisor, 1, kMaxRenderDivisor); }

int32_t steppedRenderPercent(int32_t percent, bool raise) {
    // Raising means finer, so the divisor falls: 50 raised gives divisor 1 and 100, while 100
    // raised gives 0, wrapping to 3 and 33.
    int32_t divisor = renderDivisorOfPercent(percent) + (raise ? -1 : 1);
    if (divisor < 1) divisor = kMaxRenderDivisor;
    if (divisor > kMaxRenderDivisor) divisor = 1;
    return renderPercentOfDivisor(divisor);
}

std::string renderScaleLabel(int32_t percent) {
    return std::to_string(renderPercentOfDivisor(renderDivisorOfPercent(percent))) + "%";
}

int32_t steppedRenderThreads(int32_t threads, bool raise) {
    // A stored count above the menu's range is clamped first: 12 raised gives 9, which wraps to 0.
    const int32_t next = std::clamp(threads, 0, kMenuRenderThreads) + (raise ? 1 : -1);
    if (next < 0) return kMenuRenderThreads;
    return next > kMenuRenderThreads ? 0 : next;
}

int32_t steppedVideoSetting(Setting id, int32_t value, bool raise) {
    if (id == Setting::renderScale) return steppedRenderPercent(value, raise);
    if (id == Setting::renderThreads) return steppedRenderThreads(value, raise);
    return -1;
}

int32_t chosenRenderDivisor(int32_t optionDivisor, int32_t settingPercent, bool fromSetting) {
    // A command-line divisor above 3 is capped at 3.
    if (optionDivisor > 0) return std::min(optionDivisor, kMaxRenderDivisor);
    return fromSetting ? renderDivisorOfPercent(settingPercent) : 1;
}

int32_t chosenRenderThreads(int32_t optionThreads, int32_t settingThreads, bool fromSetting) {
    if (optionThreads > 0) return optionThreads;
    return fromSetting ? std::max(settingThreads, 0) : 0;
}

}  // namespace korvane
