// Test libraries written by our own encoders into a temporary program directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/Vilib.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "tools/picturelib/LibraryWriter.h"

namespace korvane::test {

// w x h picture; colour and alpha follow the given pattern of (x, y).
template <class Pattern>
art::Picture makePicture(const std::string& name, int w, int h, bool runLength, Pattern pattern) {
    art::Picture p;
    p.name = name;
    p.width = w;
    p.height = h;
    p.runLength = runLength;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) p.argb.push_back(pattern(x, y));
    }
    return p;
}

// Smooth enough for JPEG over the sizes the tests use (up to 28 x 36).
inline uint32_t gradient(int x, int y) { return 0xFF000000u | (x * 9 & 0xFF) << 16 | (y * 7 & 0xFF) << 8 | 0x60; }

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.m_directory = makeTempDirectory();
        resetRuntime();
    }
    void TearDown() override { std::filesystem::remove_all(m_host.m_directory); }

    // The stream of a library of these pictures, with their records.
    std::vector<uint8_t> encode(const std::vector<art::Picture>& pictures) {
        std::string error;
        m_records = picturelib::makeRecords(pictures, error);
        EXPECT_EQ(error, "");
        return picturelib::makeLibrary(m_records);
    }
    void writeStream(const std::vector<uint8_t>& stream) {
        ASSERT_TRUE(picturelib::writeParts(stream, m_host.m_directory, "lib"));
    }
    Ref<Vilib> open(const std::vector<art::Picture>& pictures) {
        writeStream(encode(pictures));
        return make<Vilib>(nullptr, "lib");
    }
    Ref<Vilib> openStream(const std::vector<uint8_t>& stream) {
        writeStream(stream);
        return make<Vilib>(nullptr, "lib");
    }

    FakeHost m_host;
    std::vector<picturelib::Record> m_records;
};

}  // namespace korvane::test
