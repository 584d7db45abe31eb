// The game's diagnostics: one line each, on standard error, never shown to the player. Lines often carry
// names read from files or typed on the command line, so anything but printable ASCII is shown as \xNN: a
// damaged file can neither split a line nor reach the terminal with escape sequences.
#pragma once

namespace korvane {

// The text as one line.
void diagnosticLine(const char* text);

// "korvane: " and the formatted text as one line.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace korvane
