// 8-bit NUL-terminated text: counted strings, the interned literal table, a growable buffer, diagnostics.
#pragma once
#include <cstdint>

#include "runtime/Object.h"

namespace korvane {

class String : public Object {
public:
    // A literal's string points at the literal itself; any other string owns a copy.
    static Ref<String> fromLiteral(const char* text);
    static Ref<String> copyOf(const char* text, int32_t length);
    ~String() override;

    const char* chars() const { return m_chars; }
    int32_t length() const;

    const char* m_chars = nullptr;
    String* m_next = nullptr;  // next entry of the literal table
    bool m_ownsChars = false;
};

// The one String of a literal text; the literal table keeps it alive until the process ends.
Ref<String> literal(const char* text);

bool equals(const String* a, const String* b);

class StringBuffer : public Object {
public:
    StringBuffer();
    explicit StringBuffer(const String* text);
    ~StringBuffer() override;

    virtual void append(const String* text);
    virtual void appendText(const char* text);
    virtual void append(int32_t value);
    virtual void appendChar(char c);
    virtual void clear();
    virtual Ref<String> toString() const;

    const char* chars() const { return m_buf; }

    int32_t m_capacity = 0;
    int32_t m_length = 0;
    char* m_buf = nullptr;

private:
    void growTo(int32_t capacity);
    void reserve(int32_t needed);
};

// Writes the text and a line feed to standard output and flushes; null writes nothing but flushes.
void printLine(const String* text);
void printLine(const char* text);

// The scratch buffer readers assemble strings in; created by resetRuntime.
StringBuffer* sharedTextBuffer();

// Drops the literal table (process exit).
void releaseLiterals();

}  // namespace korvane
