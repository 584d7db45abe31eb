// The script parser: every event form, comments and ordering, and refusals that name the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Options.h"
#include "platform/Script.h"

namespace korvane {
namespace {

bool parse(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    return parseScript(text.data(), text.size(), events, error);
}

// Events come out ordered by time, not by file order: "100 key-down left" written after "500 press
// enter" still comes first. "press enter" expands to a key-down at 500 and a key-up 100 ms later
// at 600. "press 9 40" gives a key-down, a character and a key-up 40 ms later at 640. "tap" gives
// a stylus down and up at one time. Comments, blank lines and a CRLF ending add nothing.
TEST(Script, ParsesEveryEventFormInTimeOrder) {
    const std::string text =
        "# opening\n"
        "500 press enter\n"
        "100 key-down left   # turn\n"
        "\n"
        "250 key-up left\n"
        "600 press 9 40\n"
        "700 char *\n"
        "800 tap 30 40\n"
        "900 stylus-down 1 2\r\n"
        "901 stylus-move 3 4\n"
        "902 stylus-up 5 6\n"
        "1000 resize 320 240\n"
        "1100 focus-out\n"
        "1200 focus-in\n"
        "1300 quit\n";
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parse(text, events, error)) << error;
    // One row per event: a and b carry the key or character code, the coordinates, or the size,
    // and are 0 where the event has none.
    struct Expected {
        int64_t ms;
        ScriptAction action;
        int32_t a, b;
    };
    const Expected expected[] = {
        {100, ScriptAction::keyDown, 37, 0},    {250, ScriptAction::keyUp, 37, 0},
        {500, ScriptAction::keyDown, 13, 0},    {600, ScriptAction::keyUp, 13, 0},
        {600, ScriptAction::keyDown, '9', 0},   {600, ScriptAction::character, '9', 0},
        {640, ScriptAction::keyUp, '9', 0},
        {700, ScriptAction::character, '*', 0}, {800, ScriptAction::stylusDown, 30, 40},
        {800, ScriptAction::stylusUp, 30, 40},  {900, ScriptAction::stylusDown, 1, 2},
        {901, ScriptAction::stylusMove, 3, 4},  {902, ScriptAction::stylusUp, 5, 6},
        {1000, ScriptAction::resize, 320, 240}, {1100, ScriptAction::focusOut, 0, 0},
        {1200, ScriptAction::focusIn, 0, 0},    {1300, ScriptAction::quit, 0, 0},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].ms, expected[i].ms) << i;
        EXPECT_EQ(events[i].action, expected[i].action) << i;
        EXPECT_EQ(events[i].a, expected[i].a) << i;
        EXPECT_EQ(events[i].b, expected[i].b) << i;
    }
}

TEST(Script, MalformedLinesAreRefusedNamingTheLine) {
    // A 20-digit time is refused as "not a time" rather than being wrapped. 99999 is out of range
    // for a coordinate, and negative numbers are refused as arguments.
    const std::pair<const char*, const char*> cases[] = {
        {"100 jump", "line 2: unknown event 'jump'"},
        {"abc press enter", "line 2: a line starts with its time"},
        {"-5 quit", "line 2: a line starts with its time"},
        {"100", "line 2: missing event"},
        {"100 press", "line 2: wrong number of arguments for 'press'"},
        {"100 press enter 5 6", "line 2: wrong number of arguments"},
        {"100 press f3", "line 2: unknown key 'f3'"},
        {"100 press Enter", "line 2: unknown key 'Enter'"},
        {"100 press enter -1", "line 2: bad number '-1'"},
        {"100 key-down", "line 2: wrong number of arguments"},
        {"100 char ab", "line 2: a character is one printable character"},
        {"100 tap 10", "line 2: wrong number of arguments"},
        {"100 tap 10 y", "line 2: bad number 'y'"},
        {"100 tap 10 99999", "line 2: bad number '99999'"},
        {"100 resize 0 240", "line 2: a size is 16 x 16 to 16384 x 16384"},
        {"100 resize 15 240", "line 2: a size is 16 x 16 to 16384 x 16384"},
        {"100 resize 16385 240", "line 2: a size is 16 x 16 to 16384 x 16384"},
        {"100 resize 32767 32767", "line 2: a size is 16 x 16 to 16384 x 16384"},
        {"100 quit now", "line 2: wrong number of arguments"},
        {"99999999999999999999 quit", "line 2: a line starts with its time"},
    };
    for (const auto& [line, message] : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(parse(std::string("0 press up\n") + line + "\n", events, error)) << line;
        EXPECT_EQ(error.rfind(message, 0), 0u) << line << " gave: " << error;
        EXPECT_NE(error.find('\n'), 0u);
        EXPECT_TRUE(events.empty());
    }
}

// The resize limits are kMinScreenSide and kMaxScreenSide. parseOptions refusing 16385 for --size
// shows the command line shares the upper bound.
TEST(Script, ResizeTakesTheSizesTheCommandLineTakes) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parse("0 resize 16 16384\n1 resize 16384 16\n", events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].a, kMinScreenSide);
    EXPECT_EQ(events[0].b, kMaxScreenSide);
    Options options;
    // argv carries the program name first, as main receives it, hence the count of 3.
    const char* argv[] = {"korvane", "--size", "16385x16"};
    EXPECT_FALSE(parseOptions(3, argv, options, error)) << "--size has the same upper limit";
}

// A NUL byte is refused wherever it stands, with its line; '#' is typed as "\#".
TEST(Script, NulBytesAreRefusedAndHashIsEscaped) {
    std::vector<ScriptEvent> events;
    std::string error;
    for (const std::string& text : {std::string("0 press up\n1 quit\0\n", 19), std::string("0 press up\n1 qu\0it\n", 19),
                                    std::string("0 press up\n1 quit # x\0\n", 23), std::string("0 press up\n\0\n", 13)}) {
        EXPECT_FALSE(parse(text, events, error));
        EXPECT_EQ(error.rfind("line 2: a NUL byte", 0), 0u) << error;
    }
    // "\#" yields '#' instead of starting a comment, and a lone backslash before the newline is
    // taken as the backslash itself.
    ASSERT_TRUE(parse("5 char \\#  # a comment\n6 char \\\n", events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].a, '#');
    EXPECT_EQ(events[1].a, '\\');
}

// Control bytes and a CR in the input must not be echoed into the message. Every character of the
// error has to be printable ASCII, 32 to 126.
TEST(Script, ErrorsStayOnOneLineWhateverTheInput) {
    std::vector<ScriptEvent> events;
    std::string error;
    const std::string text = std::string("1 \x01\x02zz\r\n", 8);
    EXPECT_FALSE(parse(text, events, error));
    for (char c : error) EXPECT_TRUE(c >= 32 && c < 127) << int(c);
}

// A file that cannot be read is refused with its path in the error.
TEST(Script, AMissingFileIsRefused) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(loadScript("/nonexistent/korvane.script", events, error));
    EXPECT_NE(error.find("/nonexistent/korvane.script"), std::string::npos);
}

}  // namespace
}  // namespace korvane
