// The input-script parser over arbitrary bytes: every line is accepted into events or refused in one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Script.h"

// fuzz-max-len: 16384 (a few hundred events).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<korvane::ScriptEvent> events;
    std::string error;
    const bool parsed = korvane::parseScript(reinterpret_cast<const char*>(data), size, events, error);
    if (!parsed && (error.empty() || error.find('\n') != std::string::npos || !events.empty())) __builtin_trap();
    for (size_t i = 1; i < events.size(); ++i) {
        if (events[i].ms < events[i - 1].ms) __builtin_trap();
    }
    return 0;
}
