// The player's settings: one table of named, typed, documented entries that the reader, the writer and
// the Settings menu all walk. The text form is `key = value` lines in [sections]; the file itself is the
// platform's business.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

enum class SettingType : uint8_t {
    // A whole number from `minimum` to `maximum`.
    number,
    // true or false (also on/off, yes/no, 1/0 when read).
    flag,
    // Up to kMaxBindings input names separated by commas ("left, a"); may be empty.
    inputs,
};

// Every setting; the order is the table's and the written file's.
enum class Setting : int32_t {
    keyLeft,
    keyRight,
    keyForward,
    keyBack,
    keyFire,
    keyGunUp,
    keyGunDown,
    keyMap,
    keyAim,
    keyMenu,
    padFire,
    padAim,
    padMap,
    padMenu,
    padSelect,
    padBack,
    padDeadZone,
    mouseAim,
    mouseSensitivity,
    uiScale,
    fullscreen,
    renderThreads,
    renderScale,
    volumeMaster,
    volumeEffects,
    volumeMusic,
    tutorial,
    count,
};

struct SettingEntry {
    Setting id;
    const char* section;
    const char* key;
    SettingType type;
    int32_t minimum;
    int32_t maximum;
    // In the text form.
    const char* defaultValue;
    // One line, written above the entry in the file.
    const char* help;
};

constexpr int32_t kSettingCount = static_cast<int32_t>(Setting::count);
constexpr int32_t kMaxBindings = 4;
// Longer lines and files are damaged: no player writes them, and the reader stays bounded.
constexpr size_t kMaxSettingsLine = 512;
constexpr size_t kMaxSettingsFile = 64 * 1024;
constexpr size_t kMaxUnknownSettings = 256;

// The table, in file order.
const SettingEntry& settingEntry(Setting id);
const SettingEntry* findSettingEntry(const std::string& section, const std::string& key);

// Whether an input name is one the machine knows; the reader checks bindings with it when given.
using InputNameCheck = bool (*)(const std::string& name);

// The current values. Shared by the game thread (the Settings menu) and the window thread (the bindings),
// so every access takes the lock.
class Settings {
public:
    Settings();

    int32_t number(Setting id) const;
    bool flag(Setting id) const;
    // The names bound to an input setting, in order.
    std::vector<std::string> inputs(Setting id) const;
    // The value in its text form.
    std::string text(Setting id) const;

    // Sets a value from its text form; false (and no change) when the text is not a valid value.
    bool set(Setting id, const std::string& value, InputNameCheck check = nullptr);
    void setNumber(Setting id, int32_t value);
    void setInputs(Setting id, const std::vector<std::string>& names);
    // Every entry of a section back to its default ("" for every section).
    void resetSection(const char* section);
    // Bumped by every change, so the window thread knows when to rebuild its bindings.
    uint32_t generation() const;

    // Reads the text form over the current values. Each damaged line leaves its setting as it was and adds
    // one message naming its line to `problems`; unknown keys are kept for writing.
    void read(const std::string& text, std::vector<std::string>& problems, InputNameCheck check = nullptr);
    // The text form: every entry with its help line, then the unknown keys of each section.
    std::string write() const;

private:
    struct Unknown {
        std::string section;
        std::string key;
        std::string value;
    };
    bool setLocked(Setting id, const std::string& value, InputNameCheck check);
    void readLine(const std::string& line, int32_t number, std::string& section, std::vector<std::string>& problems,
                  InputNameCheck check);
    void keepUnknown(const std::string& section, const std::string& key, const std::string& value);

    mutable std::mutex m_lock;
    std::string m_values[kSettingCount];
    int32_t m_numbers[kSettingCount] = {};
    std::vector<Unknown> m_unknown;
    uint32_t m_generation = 0;
};

// The value's canonical text form for the entry in `out`; false when it is not a valid value.
bool normaliseSetting(const SettingEntry& entry, const std::string& value, InputNameCheck check, std::string& out);

}  // namespace korvane
