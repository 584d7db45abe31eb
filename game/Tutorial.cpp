#include "game/Tutorial.h"

#include <algorithm>
#include <iterator>

#include "runtime/Host.h"

namespace korvane {

namespace {

// When each step comes up, in ms into the battle, and its words for a keypad and for touch buttons, short
// enough for the smallest screen. The desktop's words are made from the bindings.
struct TutorialStep {
    int32_t ms;
    const char* keypad;
    const char* touch;
};
constexpr TutorialStep kSteps[] = {
    {1500, "Up (2) drives, Left/Right turn", "Arrow buttons drive and turn"},
    {7500, "9 aims: the turret turns", "The aim button turns the turret"},
    {13500, "Put the ring on an enemy, fire: 5", "Put the ring on an enemy, fire"},
    {19500, "3: the map, with the fords", "The view button: map and fords"},
    {25500, "Cross the river at a ford", "Cross the river at a ford"},
};

struct NamedInput {
    const char* name;
    const char* word;
};
// Names whose word is not simply the name with a capital; both Shift keys read as one.
constexpr NamedInput kInputWords[] = {
    {"lshift", "Shift"},
    {"rshift", "Shift"},
    {"lctrl", "Ctrl"},
    {"rctrl", "Ctrl"},
    {"lalt", "Alt"},
    {"ralt", "Alt"},
    {"escape", "Esc"},
    {"pageup", "Page Up"},
    {"pagedown", "Page Down"},
    {"mouse_left", "left mouse button"},
    {"mouse_right", "right mouse button"},
    {"mouse_middle", "middle mouse button"},
    {"wheel_up", "wheel up"},
    {"wheel_down", "wheel down"},
};
// An action without any binding still reads as a sentence.
constexpr const char* kUnbound = "(unbound)";
// Two names are all a hint line has room for.
constexpr size_t kWordsShown = 2;

// The words of a setting's bindings, the same word only once, at most kWordsShown of them.
std::vector<std::string> wordsOf(const Settings& settings, Setting id) {
    std::vector<std::string> words;
    for (const std::string& name : settings.inputs(id)) {
        const std::string word = inputWord(name);
        if (words.size() < kWordsShown && std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
    }
    return words;
}

std::string joined(const std::vector<std::string>& words) {
    if (words.empty()) return kUnbound;
    std::string text = words.front();
    for (size_t i = 1; i < words.size(); ++i) text += " or " + words[i];
    return text;
}

// Opposite actions side by side ("Left/Right or A/D"), as many pairs as both have, at most `pairs`.
std::string paired(const Settings& settings, Setting first, Setting second, size_t pairs) {
    const std::vector<std::string> a = wordsOf(settings, first);
    const std::vector<std::string> b = wordsOf(settings, second);
    std::vector<std::string> words;
    for (size_t i = 0; i < std::min({a.size(), b.size(), pairs}); ++i) words.push_back(a[i] + "/" + b[i]);
    return joined(words);
}

std::vector<std::string> desktopHints(const Settings& settings) {
    const std::string forward = joined(wordsOf(settings, Setting::keyForward));
    const std::string turn = paired(settings, Setting::keyLeft, Setting::keyRight, kWordsShown);
    const std::string aim = joined(wordsOf(settings, Setting::keyAim));
    const std::string gun = paired(settings, Setting::keyGunUp, Setting::keyGunDown, 1);
    const std::string fire = joined(wordsOf(settings, Setting::keyFire));
    const std::string map = joined(wordsOf(settings, Setting::keyMap));
    return {
        forward + " drives, " + turn + " turn",
        "Hold " + aim + " to aim: the turret turns",
        gun + " move the gun: ring on an enemy, fire: " + fire,
        map + ": the map, with the fords",
        kSteps[4].keypad,
    };
}

}  // namespace

Controls activeControls(int32_t buttonSize) {
    if (host().desktop()) return Controls::desktop;
    return buttonSize != 0 ? Controls::touch : Controls::keypad;
}

std::string inputWord(const std::string& name) {
    for (const NamedInput& input : kInputWords) {
        if (name == input.name) return input.word;
    }
    std::string word = name;
    std::replace(word.begin(), word.end(), '_', ' ');
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::vector<std::string> tutorialHints(Controls controls, const Settings& settings) {
    if (controls == Controls::desktop) return desktopHints(settings);
    std::vector<std::string> hints;
    for (const TutorialStep& step : kSteps) hints.emplace_back(controls == Controls::touch ? step.touch : step.keypad);
    return hints;
}

void Tutorial::start(Controls controls, const Settings& settings) {
    m_hints = tutorialHints(controls, settings);
    m_next = 0;
}

std::string Tutorial::due(int32_t battleMs) {
    if (m_next >= m_hints.size() || m_next >= std::size(kSteps) || battleMs < kSteps[m_next].ms) return {};
    return m_hints[m_next++];
}

}  // namespace korvane
