// Strings: interned literals, equality, number appending, buffer growth and printed lines.
#include <gtest/gtest.h>

#include <string>

#include "runtime/String.h"

namespace korvane {
namespace {

TEST(StringTest, LiteralIsInternedAndNeverFreed) {
    Ref<String> a = literal("truck");
    Ref<String> b = literal("truck");
    // Both calls hand back the same object for the same text.
    EXPECT_EQ(a.get(), b.get());
    const int32_t count = a->m_refCount;
    // Each temporary reference is released at the end of its iteration, so five more lookups leave
    // the count where it was.
    for (int i = 0; i < 5; ++i) Ref<String> extra = literal("truck");
    EXPECT_EQ(a->m_refCount, count);
    a = nullptr;
    b = nullptr;
    // With both references dropped, the interned string is still there and still counted.
    EXPECT_STREQ(literal("truck")->chars(), "truck");
    EXPECT_GE(literal("truck")->m_refCount, 1);
}

TEST(StringTest, EqualsComparesIdentityThenText) {
    Ref<String> a = literal("abc");
    Ref<String> copy = String::copyOf("abc", 3);
    EXPECT_TRUE(equals(a.get(), a.get()));
    EXPECT_TRUE(equals(a.get(), copy.get()));
    EXPECT_FALSE(equals(a.get(), literal("abd").get()));
    EXPECT_FALSE(equals(nullptr, a.get()));
    EXPECT_TRUE(equals(nullptr, nullptr));
}

TEST(StringTest, AppendIntegers) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // The lowest int is written -2147483647 - 1 because 2147483648 alone does not fit an int. Its
    // digits must still come out whole.
    for (const Case& c : {Case{-5, "-5"}, Case{0, "0"}, Case{2147483647, "2147483647"},
                          Case{-2147483647 - 1, "-2147483648"}}) {
        StringBuffer buffer;
        buffer.append(c.value);
        EXPECT_STREQ(buffer.chars(), c.text);
    }
}

TEST(StringTest, GrowthKeepsTenCharactersOfSlack) {
    Ref<StringBuffer> buffer = make<StringBuffer>();
    // Ten characters fill the initial 10 exactly. The 11th raises the capacity to 21, and 22 more
    // characters, making the length 33, raise it to 43. clear empties the text but keeps the
    // capacity.
    EXPECT_EQ(buffer->m_capacity, 10);
    buffer->append(literal(""));
    EXPECT_EQ(buffer->m_capacity, 10);
    buffer->append(literal("0123456789"));
    EXPECT_EQ(buffer->m_capacity, 10);
    buffer->appendChar('x');
    EXPECT_EQ(buffer->m_capacity, 21);
    buffer->append(literal("a longer piece of text"));
    EXPECT_EQ(buffer->m_length, 33);
    EXPECT_EQ(buffer->m_capacity, 43);
    EXPECT_STREQ(buffer->toString()->chars(), "0123456789xa longer piece of text");
    buffer->clear();
    EXPECT_STREQ(buffer->chars(), "");
    EXPECT_EQ(buffer->m_capacity, 43);
}

// Text built a character at a time (a long string read from a file) must not be copied again every ten
// characters: 64 KiB appended one by one grows the buffer a few dozen times, not thousands.
TEST(StringTest, LongTextGrowsInFewSteps) {
    Ref<StringBuffer> buffer = make<StringBuffer>();
    int32_t growths = 0;
    int32_t capacity = buffer->m_capacity;
    for (int32_t i = 0; i < 65536; ++i) {
        buffer->appendChar(static_cast<char>('a' + i % 26));
        // A growth is any append after which the capacity differs from before it.
        if (buffer->m_capacity != capacity) ++growths;
        capacity = buffer->m_capacity;
    }
    EXPECT_EQ(buffer->m_length, 65536);
    // 65535 % 26 is 15, so the last character is 'p'.
    EXPECT_EQ(buffer->chars()[65535], static_cast<char>('a' + 65535 % 26));
    EXPECT_LE(growths, 20);
}

TEST(StringTest, PrintLineWritesTextAndLineFeed) {
    testing::internal::CaptureStderr();
    printLine(literal("Could not open ").get());
    // The cast picks the String overload. A null string prints nothing, not even a line feed, so
    // only the first line is captured.
    printLine(static_cast<const String*>(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open \n");
}

TEST(StringTest, PrintLineEscapesWhatIsNotPrintable) {
    testing::internal::CaptureStderr();
    // Control bytes, the line feed, the backslash itself and each of the bytes 0xC3 and 0xA9 come
    // out as \xHH. The output stays one line and an escape in it cannot be faked. Plain characters
    // such as ~ pass through.
    printLine("tank\x1B]0;owned\x07\nfake line\\ \xC3\xA9~");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tank\\x1B]0;owned\\x07\\x0Afake line\\x5C \\xC3\\xA9~\n");
}

}  // namespace
}  // namespace korvane
