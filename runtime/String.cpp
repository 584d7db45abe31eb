// Strings, the interned literal table, the growable buffer and diagnostic lines.
#include "runtime/String.h"

#include "runtime/Diagnostic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace korvane {

namespace {
// Head of the literal table, a singly linked list threaded through String::m_next; new entries go
// to the front.
String* g_literals = nullptr;
}

// Points at text without copying it, so text must outlive the String; the destructor never frees
// it.
Ref<String> String::fromLiteral(const char* text) {
    Ref<String> s = make<String>();
    s->m_chars = text;
    return s;
}

Ref<String> String::copyOf(const char* text, int32_t length) {
    Ref<String> s = make<String>();
    auto* chars = static_cast<char*>(allocateOrStop(static_cast<size_t>(length) + 1));
    std::memcpy(chars, text, static_cast<size_t>(length));
    s->m_chars = chars;
    s->m_ownsChars = true;
    return s;
}

String::~String() {
    if (m_ownsChars) release(const_cast<char*>(m_chars));
}

// Counted with strlen on every call, so the cost grows with the text's length; a null m_chars
// counts as 0.
int32_t String::length() const { return m_chars != nullptr ? static_cast<int32_t>(std::strlen(m_chars)) : 0; }

// A linear search by content, so equal texts at different addresses share one String.
Ref<String> literal(const char* text) {
    for (String* s = g_literals; s != nullptr; s = s->m_next) {
        if (std::strcmp(s->m_chars, text) == 0) return Ref<String>(s);
    }
    String* s = String::fromLiteral(text).detach();  // the table's own count
    s->m_next = g_literals;
    g_literals = s;
    return Ref<String>(s);
}

// Drops the reference the table took in literal() for each entry.
void releaseLiterals() {
    while (g_literals != nullptr) {
        String* s = g_literals;
        g_literals = s->m_next;
        releaseObject(s);
    }
}

// The same pointer is equal, including two nulls; exactly one null is not equal.
bool equals(const String* a, const String* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a->m_chars, b->m_chars) == 0;
}

// One byte beyond m_capacity is always allocated, for the terminating NUL.
StringBuffer::StringBuffer() {
    m_capacity = 10;
    m_buf = static_cast<char*>(allocateOrStop(11));
}

StringBuffer::StringBuffer(const String* text) : StringBuffer() { append(text); }

StringBuffer::~StringBuffer() { release(m_buf); }

// Copies m_length + 1 bytes so that the NUL moves with the text.
void StringBuffer::growTo(int32_t capacity) {
    auto* block = static_cast<char*>(allocateOrStop(static_cast<size_t>(capacity) + 1));
    std::memcpy(block, m_buf, static_cast<size_t>(m_length) + 1);
    release(m_buf);
    m_buf = block;
    m_capacity = capacity;
}

void StringBuffer::append(const String* text) {
    if (text == nullptr) return;
    appendText(text->m_chars);
}

// At least doubles, so text built a piece at a time is copied a bounded number of times, not once a piece.
void StringBuffer::reserve(int32_t needed) {
    if (m_capacity >= needed) return;
    // From capacity 10 with needed 11, max(21, 20) gives 21. At 0x3FFFFFFF or more, doubling would
    // overflow int32_t, so the fixed cap is used instead.
    growTo(std::max(needed + 10, m_capacity < 0x3FFFFFFF ? m_capacity * 2 : 0x7FFFFFFE));
}

void StringBuffer::appendText(const char* text) {
    const auto n = static_cast<int32_t>(std::strlen(text));
    reserve(m_length + n);
    // The reserve above turns each appendChar's own reserve into a no-op.
    for (int32_t i = 0; i < n; ++i) appendChar(text[i]);
}

void StringBuffer::append(int32_t value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%d", value);
    for (const char* p = digits; *p != '\0'; ++p) appendChar(*p);
}

void StringBuffer::appendChar(char c) {
    reserve(m_length + 1);
    m_buf[m_length++] = c;
    m_buf[m_length] = '\0';
}

// The allocation and capacity are kept.
void StringBuffer::clear() {
    m_length = 0;
    m_buf[0] = '\0';
}

Ref<String> StringBuffer::toString() const { return String::copyOf(m_buf, m_length); }

void printLine(const String* text) { printLine(text != nullptr ? text->m_chars : nullptr); }

// Diagnostics go to standard error with the game's other ones.
void printLine(const char* text) {
    if (text != nullptr) diagnosticLine(text);
}

}  // namespace korvane
