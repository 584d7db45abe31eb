// The script parser: every count and value is checked; a bad line is refused with its number.
#include "platform/Script.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/KeyTable.h"
#include "platform/Options.h"

namespace korvane {

namespace {

// Scripts are small; a larger file is refused rather than read.
constexpr size_t kMaxScriptBytes = 1 << 20;
// Times stop far below the int64 range, so `ms + hold` in `press` cannot overflow.
constexpr int64_t kMaxScriptMs = int64_t{1} << 40;
constexpr int32_t kMaxCoordinate = 32767;

// Only unsigned decimal digits are accepted, leading zeros included ("0100" is 100). At most 13
// digits keeps `value * 10` inside int64 before the limit is checked.
bool parseNumber(const std::string& word, int64_t limit, int64_t& value) {
    if (word.empty() || word.size() > 13) return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= limit;
}

// The character a keyboard types with the key, 0 for keys that type none: a person pressing '9' gives the
// key message and this character message, and the game hears '9' from the character.
int32_t typedCharacter(int32_t platformKey) {
    // Digits and space type themselves; letters type their lower case: key 'A' types 'a'.
    if ((platformKey >= '0' && platformKey <= '9') || platformKey == kPlatformSpace) return platformKey;
    if (platformKey >= 'A' && platformKey <= 'Z') return platformKey - 'A' + 'a';
    return platformKey == kPlatformSlash ? '/' : 0;
}

// Parses the words of one line, time first and event name second, and appends to `events`, which
// all lines share; the failing helper leaves its reason in `problem`.
struct LineParser {
    std::vector<std::string> words;
    std::vector<ScriptEvent>& events;
    std::string problem;

    // Every limit passed in is at most 32767 * 1000, so the narrowing to int32 keeps the value.
    bool number(size_t index, int64_t limit, int32_t& value) {
        int64_t v = 0;
        if (!parseNumber(words[index], limit, v)) {
            problem = "bad number '" + words[index] + "'";
            return false;
        }
        value = static_cast<int32_t>(v);
        return true;
    }

    bool key(size_t index, int32_t& code) {
        code = platformKeyByName(words[index].c_str());
        if (code == 0) problem = "unknown key '" + words[index] + "'";
        return code != 0;
    }

    // The counts include the time and the event name, so (3, 3) means exactly one argument;
    // `words[1]` exists because `parse` checked this first.
    bool count(size_t minimum, size_t maximum) {
        if (words.size() >= minimum && words.size() <= maximum) return true;
        problem = "wrong number of arguments for '" + words[1] + "'";
        return false;
    }

    void add(int64_t ms, ScriptAction action, int32_t a = 0, int32_t b = 0) { events.push_back({ms, action, a, b}); }

    // The character event gets the same time and comes after the key-down; the stable sort keeps
    // that order.
    void keyDown(int64_t ms, int32_t code) {
        add(ms, ScriptAction::keyDown, code);
        if (const int32_t c = typedCharacter(code)) add(ms, ScriptAction::character, c);
    }

    bool keyEvent(int64_t ms, ScriptAction action) {
        int32_t code = 0;
        if (!count(3, 3) || !key(2, code)) return false;
        if (action == ScriptAction::keyDown) {
            keyDown(ms, code);
        } else {
            add(ms, action, code);
        }
        return true;
    }

    bool press(int64_t ms) {
        int32_t code = 0;
        // The hold defaults to 100 ms: "250 press A" gives key-down and 'a' at 250, key-up at 350.
        int32_t hold = 100;
        if (!count(3, 4) || !key(2, code) || (words.size() == 4 && !number(3, kMaxCoordinate * 1000, hold)))
            return false;
        keyDown(ms, code);
        add(ms + hold, ScriptAction::keyUp, code);
        return true;
    }

    bool character(int64_t ms) {
        if (!count(3, 3)) return false;
        // '#' starts a comment, so it is written escaped.
        const std::string c = words[2] == "\\#" ? "#" : words[2];
        // Printable ASCII without space; splitting on whitespace means a word never holds a space
        // anyway.
        if (c.size() != 1 || c[0] < 33 || c[0] > 126) {
            problem = "a character is one printable character (\\# for #)";
            return false;
        }
        add(ms, ScriptAction::character, c[0]);
        return true;
    }

    bool pair(int64_t ms, ScriptAction action) {
        int32_t a = 0;
        int32_t b = 0;
        if (!count(4, 4) || !number(2, kMaxCoordinate, a) || !number(3, kMaxCoordinate, b)) return false;
        add(ms, action, a, b);
        return true;
    }

    // The same sizes as the command line's --size.
    bool screenSize(int64_t ms) {
        if (!pair(ms, ScriptAction::resize)) return false;
        const ScriptEvent& size = events.back();
        if (size.a < kMinScreenSide || size.b < kMinScreenSide || size.a > kMaxScreenSide || size.b > kMaxScreenSide) {
            problem = "a size is " + std::to_string(kMinScreenSide) + " x " + std::to_string(kMinScreenSide) + " to " +
                      std::to_string(kMaxScreenSide) + " x " + std::to_string(kMaxScreenSide);
            // `pair` has already appended the event, so a size out of range removes it again.
            events.pop_back();
            return false;
        }
        return true;
    }

    bool tap(int64_t ms) {
        if (!pair(ms, ScriptAction::stylusDown)) return false;
        // The stylus-up takes the stylus-down's time and place; the stable sort keeps the down
        // first.
        add(ms, ScriptAction::stylusUp, events.back().a, events.back().b);
        return true;
    }

    bool bare(int64_t ms, ScriptAction action) {
        if (!count(2, 2)) return false;
        add(ms, action);
        return true;
    }

    bool parse() {
        int64_t ms = 0;
        if (!parseNumber(words[0], kMaxScriptMs, ms)) {
            problem = "a line starts with its time in ms";
            return false;
        }
        if (words.size() < 2) {
            problem = "missing event";
            return false;
        }
        const std::string& action = words[1];
        if (action == "key-down") return keyEvent(ms, ScriptAction::keyDown);
        if (action == "key-up") return keyEvent(ms, ScriptAction::keyUp);
        if (action == "press") return press(ms);
        if (action == "char") return character(ms);
        if (action == "tap") return tap(ms);
        if (action == "stylus-down") return pair(ms, ScriptAction::stylusDown);
        if (action == "stylus-move") return pair(ms, ScriptAction::stylusMove);
        if (action == "stylus-up") return pair(ms, ScriptAction::stylusUp);
        if (action == "resize") return screenSize(ms);
        if (action == "focus-out") return bare(ms, ScriptAction::focusOut);
        if (action == "focus-in") return bare(ms, ScriptAction::focusIn);
        if (action == "quit") return bare(ms, ScriptAction::quit);
        problem = "unknown event '" + action + "'";
        return false;
    }
};

// The line up to its comment: the first '#' not written as "\#".
std::string withoutComment(const std::string& line) {
    // Each '#' right after a backslash is skipped, so "10 char \# # note" is cut at the second
    // '#'. The backslash stays in the word, and `character` turns "\#" into '#'.
    for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        if (at == 0 || line[at - 1] != '\\') return line.substr(0, at);
    }
    return line;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(withoutComment(line));
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The line as it goes into a one-line message: control characters dropped, long lines cut.
std::string printable(const std::string& line) {
    // Cut to 160 bytes before control characters are dropped, so the message never exceeds 160
    // characters.
    std::string shown;
    for (char c : line.substr(0, 160)) {
        if (c >= 32 && c < 127) shown += c;
    }
    return shown;
}

}  // namespace

bool parseScript(const char* text, size_t length, std::vector<ScriptEvent>& events, std::string& error) {
    // Cleared here and on each failure, so the caller gets either the events of every line or
    // none.
    events.clear();
    std::istringstream in(std::string(text, length));
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number) {
        // A NUL byte is no text, wherever it stands (a comment included): the file is refused.
        if (line.find('\0') != std::string::npos) {
            error = "line " + std::to_string(number) + ": a NUL byte; a script is text";
            events.clear();
            return false;
        }
        LineParser parser{wordsOf(line), events, {}};
        // Blank and comment-only lines give no words and are skipped, though they still count in
        // the line numbers.
        if (parser.words.empty()) continue;
        if (!parser.parse()) {
            error = printable("line " + std::to_string(number) + ": " + parser.problem + ": " + line);
            events.clear();
            return false;
        }
    }
    // Lines may come in any time order; a stable sort by time keeps file order among equal times,
    // so events added together stay in sequence.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.ms < y.ms; });
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script " + path;
        return false;
    }
    // One byte more than the limit is read, so a larger file shows as an overlong read without
    // asking for its size; only `length` bytes are parsed.
    std::string text(kMaxScriptBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    const size_t length = static_cast<size_t>(file.gcount());
    if (length > kMaxScriptBytes) {
        error = "script " + path + " is larger than 1 MiB";
        return false;
    }
    if (!parseScript(text.data(), length, events, error)) {
        // The parse error already carries its line number; the path goes in front of it.
        error = "script " + path + " " + error;
        return false;
    }
    return true;
}

}  // namespace korvane
