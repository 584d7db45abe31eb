// The settings file "settings.ini" in the settings directory: read at start, replaced all or nothing when
// the player changes a setting.
#pragma once
#include <string>

#include "runtime/Settings.h"

namespace korvane {

constexpr const char* kSettingsFileName = "settings.ini";

// Reads the file over the settings; a missing file leaves the defaults, each damaged line is named on
// stderr and keeps its setting's default.
void loadSettingsFile(const std::string& directory, Settings& settings);

// Writes the settings through a temporary file (as the saved record); false with the reason when it cannot.
bool saveSettingsFile(const std::string& directory, const Settings& settings, std::string& error);

// Whether a name in a binding is a key, mouse or gamepad input the game knows.
bool isInputName(const std::string& name);

}  // namespace korvane
