// Diagnostic lines on standard error, escaped and flushed one by one.
#include "runtime/Diagnostic.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace korvane {

void diagnosticLine(const char* text) {
    std::string line;
    for (const char* p = text != nullptr ? text : ""; *p != 0; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 32 && c < 127 && c != '\\') {
            line += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        }
    }
    line += '\n';
    // One write a line, so lines of two threads never interleave.
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void report(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    diagnosticLine((std::string("korvane: ") + text).c_str());
}

}  // namespace korvane
