// Program start: the command line, the device profile, the directories and the script are checked before
// the game starts; then the headless or the windowed backend runs it.
#include "platform/Launcher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/Backends.h"
#include "platform/Files.h"
#include "runtime/Diagnostic.h"

namespace korvane {

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kNoGameData = 1;

int refuse(const std::string& message, int status) {
    report("%s", message.c_str());
    return status;
}

// A directory would read as an empty script and the run would go on without its input.
bool readScript(const std::string& path, std::vector<ScriptEvent>& script, std::string& error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = "script " + path + " is a directory";
        return false;
    }
    return loadScript(path, script, error);
}

}  // namespace

int runProgram(int argc, const char* const* argv, ApplicationFactory makeApplication) {
    LaunchSettings settings;
    std::string error;
    if (!parseOptions(argc, argv, settings.options, error)) return refuse(error, kBadCommandLine);
    if (settings.options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    std::vector<ScriptEvent> script;
    if (!settings.options.script.empty() && !readScript(settings.options.script, script, error)) {
        return refuse(error, kBadCommandLine);
    }
    settings.profile = findDeviceProfile(settings.options.device.c_str());
    settings.programDir = resourceDirectory(settings.options.dataDir, executableDirectory());
    // Without its files the game would only show a black battle: say where they were looked for.
    if (!holdsGameData(settings.programDir)) {
        return refuse("no game data in " + settings.programDir + "; 'make play' builds it into build/data/", kNoGameData);
    }
    const std::string besideData =
        isInstalledResourceDirectory(settings.programDir, executableDirectory()) ? std::string() : settings.programDir;
    settings.saveDir = saveDirectory(settings.options.saveDir, besideData, std::getenv("XDG_DATA_HOME"),
                                     homeDirectory(std::getenv("HOME")));
    if (settings.saveDir.empty()) {
        report("no home directory to save in (HOME is unset and the user has none); the game will not be saved: "
               "--save-dir DIR gives one");
    } else if (!makeDirectories(settings.saveDir)) {
        report("cannot make the save directory %s; the game will not be saved",
                    settings.saveDir.c_str());
    }
    if (settings.options.headless) return runHeadless(settings, std::move(script), makeApplication);
    return runWindowed(settings, std::move(script), makeApplication);
}

}  // namespace korvane
