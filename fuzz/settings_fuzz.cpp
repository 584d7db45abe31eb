// The settings reader over arbitrary files: whatever the file holds, every setting ends valid for its
// entry, and what is written reads back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/SettingsFile.h"

// fuzz-max-len: 4096
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (!fuzz::storeInput(kSettingsFileName, data, size)) return 0;
    Settings settings;
    loadSettingsFile(fuzz::inputPath(""), settings);
    std::vector<std::string> problems;
    Settings again;
    again.read(settings.write(), problems, isInputName);
    if (!problems.empty()) __builtin_trap();
    for (int32_t i = 0; i < kSettingCount; ++i) {
        const Setting id = static_cast<Setting>(i);
        const SettingEntry& entry = settingEntry(id);
        std::string normal;
        if (!normaliseSetting(entry, settings.text(id), isInputName, normal) || normal != settings.text(id)) {
            __builtin_trap();
        }
        if (entry.type == SettingType::number &&
            (settings.number(id) < entry.minimum || settings.number(id) > entry.maximum)) {
            __builtin_trap();
        }
        if (again.text(id) != settings.text(id)) __builtin_trap();
    }
    return 0;
}
