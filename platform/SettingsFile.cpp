// Reading and writing the settings file.
#include "platform/SettingsFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Files.h"
#include "platform/KeyTable.h"
#include "platform/RecordFile.h"

namespace korvane {

// True when the platform key table or the gamepad table gives a nonzero code for the name; it is
// handed to Settings::read to check the names in bindings.
bool isInputName(const std::string& name) {
    return platformKeyByName(name.c_str()) != 0 || padInputByName(name.c_str()) != 0;
}

void loadSettingsFile(const std::string& directory, Settings& settings) {
    // With no directory nothing is read, and the settings keep the values they had.
    if (directory.empty()) return;
    const std::string path = directory + kSettingsFileName;
    std::ifstream file(path, std::ios::binary);
    if (!file) return;
    // One byte past the limit is enough to know the file is too long.
    std::string text(kMaxSettingsFile + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The text shrinks to the bytes actually read, so a short file carries no trailing zero bytes
    // into the parser.
    text.resize(static_cast<size_t>(file.gcount()));
    std::vector<std::string> problems;
    settings.read(text, problems, isInputName);
    // Each problem goes to stderr on its own line, after the file's path.
    for (const std::string& problem : problems) std::fprintf(stderr, "korvane: %s %s\n", path.c_str(), problem.c_str());
}

bool saveSettingsFile(const std::string& directory, const Settings& settings, std::string& error) {
    if (directory.empty()) {
        error = "no settings directory (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    if (!makeDirectories(directory)) {
        error = "cannot make the directory";
        return false;
    }
    const std::string text = settings.write();
    // Writing goes through the record file, so its result and error message come back unchanged.
    return writeRecordFile(directory, kSettingsFileName, reinterpret_cast<const uint8_t*>(text.data()),
                           static_cast<int32_t>(text.size()), error);
}

}  // namespace korvane
