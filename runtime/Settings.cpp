// The settings table, its values and their text form.
#include "runtime/Settings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace korvane {

namespace {

using T = SettingType;

// Each row gives id, section, key, type, minimum, maximum, default text and help line. Rows must
// follow Setting's order, because settingEntry indexes this array by id and write emits a
// section's entries in this order.
const SettingEntry kEntries[] = {
    {Setting::keyLeft, "controls", "left", T::inputs, 0, 0, "left, a", "turn left (the turret while aiming)"},
    {Setting::keyRight, "controls", "right", T::inputs, 0, 0, "right, d", "turn right (the turret while aiming)"},
    {Setting::keyForward, "controls", "forward", T::inputs, 0, 0, "up, w", "accelerate (the gun up while aiming)"},
    {Setting::keyBack, "controls", "back", T::inputs, 0, 0, "down, s", "brake and reverse (the gun down while aiming)"},
    {Setting::keyFire, "controls", "fire", T::inputs, 0, 0, "space, lctrl", "fire; also takes a menu item"},
    {Setting::keyGunUp, "controls", "gun_up", T::inputs, 0, 0, "q, wheel_up", "raise the gun"},
    {Setting::keyGunDown, "controls", "gun_down", T::inputs, 0, 0, "e, wheel_down", "lower the gun"},
    {Setting::keyMap, "controls", "map", T::inputs, 0, 0, "tab", "the map view and back"},
    {Setting::keyAim, "controls", "aim", T::inputs, 0, 0, "lshift, rshift, mouse_right", "aim while held"},
    {Setting::keyMenu, "controls", "menu", T::inputs, 0, 0, "escape", "pause: the game menu"},
    {Setting::padFire, "gamepad", "fire", T::inputs, 0, 0, "righttrigger", "fire"},
    {Setting::padAim, "gamepad", "aim", T::inputs, 0, 0, "lefttrigger", "aim while held"},
    {Setting::padMap, "gamepad", "map", T::inputs, 0, 0, "y", "the map view and back"},
    {Setting::padMenu, "gamepad", "menu", T::inputs, 0, 0, "start", "pause: the game menu"},
    {Setting::padSelect, "gamepad", "select", T::inputs, 0, 0, "a", "take a menu item"},
    {Setting::padBack, "gamepad", "back", T::inputs, 0, 0, "b", "back out of a menu"},
    {Setting::padDeadZone, "gamepad", "dead_zone", T::number, 5, 90, "25",
     "percent of a stick's travel that does nothing"},
    {Setting::mouseAim, "mouse", "aim", T::flag, 0, 1, "false", "while aiming, the mouse turns the turret and the gun"},
    {Setting::mouseSensitivity, "mouse", "sensitivity", T::number, 1, 100, "10", "how far the mouse turns: 1-100"},
    {Setting::uiScale, "video", "ui_scale", T::number, 0, 8, "0",
     "menus and the display drawn this many times larger; 0 chooses by the screen's height"},
    {Setting::fullscreen, "video", "fullscreen", T::flag, 0, 1, "false", "start in fullscreen (F11 switches)"},
    {Setting::renderThreads, "video", "threads", T::number, 0, 64, "0",
     "threads drawing each frame, up to 8; 0 chooses by the processor (--threads overrides)"},
    {Setting::renderScale, "video", "render_scale", T::number, 25, 100, "100",
     "percent of the screen's resolution the landscape is drawn at: 100, 50 or 33 (--render-scale overrides)"},
    {Setting::volumeMaster, "sound", "master", T::number, 0, 100, "100", "overall volume, percent"},
    {Setting::volumeEffects, "sound", "effects", T::number, 0, 100, "100", "effects volume, percent"},
    {Setting::volumeMusic, "sound", "music", T::number, 0, 100, "100", "music volume, percent"},
    {Setting::tutorial, "game", "tutorial", T::flag, 0, 1, "true", "show the first battle's hints"},
};
// This checks only the count, so a row placed out of order still compiles.
static_assert(sizeof kEntries / sizeof kEntries[0] == kSettingCount, "one entry per setting");

// write puts sections in this order; sections that appear only among unknown keys come after
// these.
constexpr const char* kSections[] = {"controls", "gamepad", "mouse", "video", "sound", "game"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// Used for keys, section names and input names: 1 to 32 characters. Only lower case passes, so
// callers lower-case a name before testing it.
bool isName(const std::string& text) {
    return !text.empty() && text.size() <= 32 && std::all_of(text.begin(), text.end(), isNameChar);
}

// A plain decimal number in range; no sign but '-', no spaces, at most nine digits.
bool parseNumber(const std::string& text, int32_t minimum, int32_t maximum, int32_t& out) {
    // A lone "-" keeps i at 0 and then fails the digit test; "-5" starts reading digits at index
    // 1.
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    // At most nine digits keeps value below 10^9, so the accumulation cannot exceed int32_t. An
    // empty text fails here, before text[0] is read below.
    if (i == text.size() || text.size() - i > 9) return false;
    int32_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    // The range is checked after the sign is applied, so "-3" against a minimum of 0 fails.
    if (value < minimum || value > maximum) return false;
    out = value;
    return true;
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// After lower-casing, "ON" becomes "true"; any other word gives "", which normaliseSetting treats
// as invalid.
std::string normaliseFlag(const std::string& value) {
    const std::string v = lower(value);
    if (v == "true" || v == "on" || v == "yes" || v == "1") return "true";
    if (v == "false" || v == "off" || v == "no" || v == "0") return "false";
    return "";
}

// "left,A ,  a" becomes "left, a": names lower-cased, repeats dropped; "" for a malformed list. An empty
// list is valid (the action unbound) and is written as nothing after the '='.
bool normaliseInputs(const std::string& value, InputNameCheck check, std::string& out) {
    out.clear();
    std::vector<std::string> names;
    size_t start = 0;
    const std::string text = trim(value);
    // The `<=` allows one more pass after a trailing comma, so "a," yields an empty name and the
    // whole list fails. An all-blank value skips the loop and stays empty.
    while (!text.empty() && start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string name = lower(trim(text.substr(start, comma - start)));
        if (!isName(name) || (check != nullptr && !check(name))) return false;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        // Counted after repeats are dropped, so five distinct names fail while "a, a, a, a, a"
        // passes as "a".
        if (names.size() > static_cast<size_t>(kMaxBindings)) return false;
        start = comma + 1;
    }
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return true;
}

}  // namespace

// Indexes by the enum's value, so id must be below Setting::count.
const SettingEntry& settingEntry(Setting id) { return kEntries[static_cast<int32_t>(id)]; }

// A linear, case-sensitive match (the reader lower-cases both names first); nullptr when the pair
// is not in the table.
const SettingEntry* findSettingEntry(const std::string& section, const std::string& key) {
    for (const SettingEntry& entry : kEntries) {
        if (section == entry.section && key == entry.key) return &entry;
    }
    return nullptr;
}

// Numbers come out with no leading zeros and no "-0": " 007 " gives "7".
bool normaliseSetting(const SettingEntry& entry, const std::string& value, InputNameCheck check, std::string& out) {
    switch (entry.type) {
        case SettingType::number: {
            int32_t number = 0;
            if (!parseNumber(trim(value), entry.minimum, entry.maximum, number)) return false;
            out = std::to_string(number);
            return true;
        }
        case SettingType::flag: out = normaliseFlag(trim(value)); return !out.empty();
        case SettingType::inputs: return normaliseInputs(value, check, out);
    }
    return false;
}

// Defaults pass the same validation as values that are read. setLocked runs without the lock
// because no other thread can see the object yet.
Settings::Settings() {
    for (const SettingEntry& entry : kEntries) setLocked(entry.id, entry.defaultValue, nullptr);
    // Each setLocked call above bumped the counter, so it restarts at zero for a fresh object.
    m_generation = 0;
}

int32_t Settings::number(Setting id) const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_numbers[static_cast<int32_t>(id)];
}

bool Settings::flag(Setting id) const { return number(id) != 0; }

// Splits the stored canonical text on commas, and an empty value gives an empty vector. Nothing is
// validated again, since only lists that normaliseInputs accepted are stored.
std::vector<std::string> Settings::inputs(Setting id) const {
    const std::string list = text(id);
    std::vector<std::string> names;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        names.push_back(trim(list.substr(start, comma - start)));
        start = comma + 1;
    }
    return names;
}

std::string Settings::text(Setting id) const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_values[static_cast<int32_t>(id)];
}

bool Settings::set(Setting id, const std::string& value, InputNameCheck check) {
    std::lock_guard<std::mutex> hold(m_lock);
    return setLocked(id, value, check);
}

// The caller must hold m_lock, or be the constructor. On failure, m_values, m_numbers and the
// generation are left as they were.
bool Settings::setLocked(Setting id, const std::string& value, InputNameCheck check) {
    const SettingEntry& entry = settingEntry(id);
    std::string normal;
    if (!normaliseSetting(entry, value, check, normal)) return false;
    const int32_t index = static_cast<int32_t>(id);
    m_values[index] = normal;
    int32_t number = 0;
    // The text is already normalised and in range, so this parse cannot fail. Input entries keep 0
    // in m_numbers.
    if (entry.type == SettingType::number) parseNumber(m_values[index], entry.minimum, entry.maximum, number);
    if (entry.type == SettingType::flag) number = m_values[index] == "true" ? 1 : 0;
    m_numbers[index] = number;
    // Bumped even when the new value equals the old one.
    ++m_generation;
    return true;
}

// Out-of-range numbers are clamped rather than refused: 150 for sensitivity (1-100) stores "100".
// For a flag, any non-zero value means true.
void Settings::setNumber(Setting id, int32_t value) {
    const SettingEntry& entry = settingEntry(id);
    set(id, entry.type == SettingType::flag ? (value != 0 ? "true" : "false")
                                            : std::to_string(std::clamp(value, entry.minimum, entry.maximum)));
}

// Joined with ", " like the canonical form, then validated by set without a name check; an invalid
// or over-long list leaves the setting unchanged.
void Settings::setInputs(Setting id, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    set(id, list);
}

// The lock is taken once for the whole section, so other threads never see a section half reset.
void Settings::resetSection(const char* section) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const SettingEntry& entry : kEntries) {
        if (*section == 0 || std::strcmp(section, entry.section) == 0) setLocked(entry.id, entry.defaultValue, nullptr);
    }
}

uint32_t Settings::generation() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_generation;
}

// The lock is held for the whole read, so other threads see none or all of the file's values.
void Settings::read(const std::string& text, std::vector<std::string>& problems, InputNameCheck check) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (text.size() > kMaxSettingsFile) {
        problems.push_back("longer than " + std::to_string(kMaxSettingsFile) + " bytes; not read");
        return;
    }
    std::string section;
    size_t start = 0;
    int32_t number = 1;
    // Splits on '\n' only; a last line without a newline is still read, and an empty text reads no
    // lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        readLine(text.substr(start, end - start), number++, section, problems, check);
        start = end + 1;
    }
}

// One line: blank, a comment (# or ;), a [section] or key = value.
void Settings::readLine(const std::string& raw, int32_t number, std::string& section,
                        std::vector<std::string>& problems, InputNameCheck check) {
    const std::string where = "line " + std::to_string(number) + ": ";
    // Tested on the raw line, before trimming; such a line changes neither the section nor any
    // value.
    if (raw.size() > kMaxSettingsLine) {
        problems.push_back(where + "too long; ignored");
        return;
    }
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') return;
    if (line[0] == '[') {
        // "[Video]" gives "video". A header without its closing bracket, or with a bad name,
        // clears the section.
        const std::string name = lower(trim(line.substr(1, line.size() - 2)));
        // Until a good header, keys belong to no section and are only kept.
        section = line.back() == ']' && isName(name) ? name : "";
        if (section.empty()) problems.push_back(where + "a damaged section name; its keys are ignored");
        return;
    }
    // Only the first '=' splits the line, so a value may itself contain '='. A line with no '='
    // gets an empty key, which isName rejects.
    const size_t equals = line.find('=');
    const std::string key = equals == std::string::npos ? "" : lower(trim(line.substr(0, equals)));
    if (!isName(key)) {
        problems.push_back(where + "not a 'key = value' line; ignored");
        return;
    }
    const std::string value = trim(line.substr(equals + 1));
    // Keys before the first header, or after a damaged one, are dropped without another message;
    // the damaged header already reported one.
    if (section.empty()) return;
    const SettingEntry* entry = findSettingEntry(section, key);
    if (entry == nullptr) {
        // Stored raw and unvalidated, so it is written back exactly as it was read.
        keepUnknown(section, key, value);
    } else if (!setLocked(entry->id, value, check)) {
        // The message ends with the value the setting keeps, which is its value from before this
        // line.
        problems.push_back(where + "'" + value + "' is not a valid " + section + "." + key + "; keeping " +
                           m_values[static_cast<int32_t>(entry->id)]);
    }
}

// A repeated unknown key overwrites its earlier value instead of adding a row.
void Settings::keepUnknown(const std::string& section, const std::string& key, const std::string& value) {
    for (Unknown& unknown : m_unknown) {
        if (unknown.section == section && unknown.key == key) {
            unknown.value = value;
            return;
        }
    }
    // Once there are kMaxUnknownSettings rows, further unknown keys are dropped without a message.
    if (m_unknown.size() < kMaxUnknownSettings) m_unknown.push_back({section, key, value});
}

std::string Settings::write() const {
    std::lock_guard<std::mutex> hold(m_lock);
    std::string out = "# Korvane's settings, written by its Settings menu. Keys it does not know are kept.\n";
    // Known sections come first, in table order, then each unknown-only section in the order it
    // was first read.
    std::vector<std::string> sections(std::begin(kSections), std::end(kSections));
    for (const Unknown& unknown : m_unknown) {
        if (std::find(sections.begin(), sections.end(), unknown.section) == sections.end()) {
            sections.push_back(unknown.section);
        }
    }
    for (const std::string& section : sections) {
        out += "\n[" + section + "]\n";
        for (const SettingEntry& entry : kEntries) {
            if (section != entry.section) continue;
            const std::string& value = m_values[static_cast<int32_t>(entry.id)];
            // An empty value is written as "key =" with no trailing space, and it reads back as an
            // empty value.
            out += "# " + std::string(entry.help) + "\n" + entry.key + " =" + (value.empty() ? "" : " ") + value + "\n";
        }
        for (const Unknown& unknown : m_unknown) {
            if (unknown.section == section) {
                out += unknown.key + " =" + (unknown.value.empty() ? "" : " ") + unknown.value + "\n";
            }
        }
    }
    return out;
}

}  // namespace korvane
