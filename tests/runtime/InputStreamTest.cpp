// Resource names, range checks of reads and the shared big-endian reader at and past the end.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <vector>

#include "runtime/InputStream.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

// Each test gets its own temporary directory as the fake host's directory and a freshly reset
// runtime. TearDown clears the shared reader before removing the directory, so no stream outlives
// its file.
class InputStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.m_directory = test::makeTempDirectory();
        resetRuntime();
    }
    void TearDown() override {
        setReaderStream(nullptr);
        std::filesystem::remove_all(m_host.m_directory);
    }
    // Writes the bytes as data.bin and makes that file the shared stream that readByte, readShort,
    // readInt, readString and readBytes draw from. The assertion stops the test before any of
    // those reads if the file did not open.
    void openReader(const std::vector<uint8_t>& bytes) {
        test::writeFile(m_host.m_directory + "data.bin", bytes);
        setReaderStream(openResource("data.bin"));
        ASSERT_NE(readerStream(), nullptr);
    }
    test::FakeHost m_host;
};

TEST_F(InputStreamTest, NamesWithAndWithoutLeadingSlashOpenTheSameFile) {
    test::writeFile(m_host.m_directory + "f10.bin", {1, 2, 3});
    // With or without a leading slash the name reaches the same file: 3 bytes come into the 8-byte
    // array, then -1 at the end and again after close.
    for (const char* name : {"f10.bin", "/f10.bin"}) {
        Ref<InputStream> stream = openResource(name);
        ASSERT_NE(stream, nullptr) << name;
        ByteArray bytes = allocByte(8);
        EXPECT_EQ(stream->read(bytes, 0, 8), 3);
        EXPECT_EQ(bytes[2], 3);
        EXPECT_EQ(stream->read(bytes, 0, 8), -1);
        stream->close();
        EXPECT_EQ(stream->read(bytes, 0, 8), -1);
    }
    EXPECT_EQ(openResource("missing.bin"), nullptr);
    // A 5000-character name gives null, as a missing file does.
    EXPECT_EQ(openResource(std::string(5000, 'a').c_str()), nullptr);
}

TEST_F(InputStreamTest, DeepDirectoriesStillOpen) {
    const std::string deep = m_host.m_directory + std::string(200, 'd') + "/" + std::string(200, 'e') + "/";
    std::filesystem::create_directories(deep);
    test::writeFile(deep + "f13.bin", {7});
    m_host.m_directory = deep;
    Ref<InputStream> stream = openResource("f13.bin");
    ASSERT_NE(stream, nullptr);
    stream->close();
    // Drops the 402 characters added above (200 + 1 + 200 + 1), so TearDown removes the whole
    // temporary tree and not just the innermost directory.
    m_host.m_directory = deep.substr(0, deep.size() - 402);
}

TEST_F(InputStreamTest, ReadRejectsRangesOutsideTheArray) {
    test::writeFile(m_host.m_directory + "a.bin", {1, 2, 3, 4});
    Ref<InputStream> stream = openResource("a.bin");
    ByteArray bytes = allocByte(4);
    // Offset 2 plus length 3 is 5, past the 4-byte array, so the read is refused with -1. A
    // negative offset is refused too, while 2 + 2 fits and reads 2 bytes.
    EXPECT_EQ(stream->read(bytes, 2, 3), -1);
    EXPECT_EQ(stream->read(bytes, -1, 2), -1);
    EXPECT_EQ(stream->read(bytes, 2, 2), 2);
    stream->close();
}

TEST_F(InputStreamTest, BigEndianNumbersAndStrings) {
    openReader({0x01, 0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c'});
    // 0x01 0x02 reads as 0x0102 = 258, and 0x00 0x01 0x00 0x02 as 0x00010002 = 65538. The next
    // 0x00 0x00 is a zero string length, which gives null, and 0x00 0x03 then prefixes "abc".
    EXPECT_EQ(readShort(), 258);
    EXPECT_EQ(readInt(), 65538);
    EXPECT_EQ(readString(), nullptr);
    Ref<String> text = readString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->chars(), "abc");
    EXPECT_EQ(readByte(), -1);
    EXPECT_EQ(readByte(), -1);
}

TEST_F(InputStreamTest, ReadsPastTheEndGive255AndCountTheShortfall) {
    openReader({0x00, 0x04, 'o', 'k'});
    Ref<String> text = readString();
    ASSERT_NE(text, nullptr);
    // The length 4 asks for two bytes more than the data holds. Each missing byte reads as 0xFF,
    // so the shortfall is 2 here and 5 after three more bytes, all past the end.
    EXPECT_EQ(std::string(text->chars()), std::string("ok\xFF\xFF"));
    ByteArray bytes = allocByte(3);
    readBytes(bytes, 3);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(readerShortfall(), 5);
}

TEST_F(InputStreamTest, ReaderCrossesBufferBoundaries) {
    std::vector<uint8_t> bytes(1500);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    openReader(bytes);
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(readByte(), bytes[i]) << i;
    EXPECT_EQ(readByte(), -1);
}

// Every file format's numbers stop the same way: at the end of the data, past 31 bits or past five bytes.
TEST(Base128Test, NumbersAndTheirStoppingRule) {
    struct Case {
        std::vector<int32_t> bytes;
        int32_t value;
        const char* what;
    };
    // 0x81 0x00 is 1 × 128 + 0 = 128. 0x87 and four more bytes hold 3 + 4 × 7 = 31 bits, the most
    // allowed. 0x90 starts with 5 bits, 33 in all, which is too many.
    const Case cases[] = {
        {{0x05}, 5, "one byte"},
        {{0x81, 0x00}, 128, "most significant group first"},
        {{0x87, 0xFF, 0xFF, 0xFF, 0x7F}, INT32_MAX, "the largest number"},
        {{0x81}, -1, "the data ends inside a number"},
        {{}, -1, "no data"},
        {{0x90, 0x80, 0x80, 0x80, 0x80}, -1, "more than 31 bits"},
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, -1, "leading zero groups past five bytes"},
    };
    for (const Case& c : cases) {
        size_t next = 0;
        // The source gives each byte in turn and -1 once they run out, which is why the bytes are
        // int32_t.
        const int32_t value = readBase128([&] { return next < c.bytes.size() ? c.bytes[next++] : -1; });
        EXPECT_EQ(value, c.value) << c.what;
        // No case reads more than five bytes, not even the six-byte one.
        EXPECT_LE(next, 5u) << c.what;
    }
}

}  // namespace
}  // namespace korvane
