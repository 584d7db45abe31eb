// The saved record on disk: read back whole or in part, replaced through a temporary file, and a save that
// cannot be made says why and leaves the old record.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/RecordFile.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

struct RecordFileTest : ::testing::Test {
    RecordFileTest() : dir(test::makeTempDirectory()) {}
    ~RecordFileTest() override { std::filesystem::remove_all(dir); }

    std::vector<uint8_t> read(int32_t capacity = 24) {
        std::vector<uint8_t> bytes(static_cast<size_t>(capacity));
        bytes.resize(static_cast<size_t>(readRecordFile(dir + "korvane", bytes.data(), capacity)));
        return bytes;
    }

    std::string dir;
    std::string error;
};

std::vector<uint8_t> pattern(uint8_t first) {
    std::vector<uint8_t> bytes(24);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

TEST_F(RecordFileTest, ASaveReplacesTheRecordAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(writeRecordFile(dir, "korvane", pattern(1).data(), 24, error)) << error;
    ASSERT_TRUE(writeRecordFile(dir, "korvane", pattern(50).data(), 24, error)) << error;
    EXPECT_EQ(read(), pattern(50));
    EXPECT_FALSE(std::filesystem::exists(dir + "korvane.tmp"));
}

TEST_F(RecordFileTest, AMissingOrShortRecordReadsWhatThereIs) {
    EXPECT_TRUE(read().empty());
    test::writeFile(dir + "korvane", {1, 2, 3});
    EXPECT_EQ(read(), (std::vector<uint8_t>{1, 2, 3}));
    test::writeFile(dir + "korvane", std::vector<uint8_t>(100, 7));
    EXPECT_EQ(read().size(), 24u) << "never more than asked for";
}

TEST_F(RecordFileTest, ASaveThatCannotBeMadeSaysWhyAndKeepsTheOldRecord) {
    EXPECT_FALSE(writeRecordFile(dir + "missing/", "korvane", pattern(1).data(), 24, error));
    EXPECT_NE(error.find("cannot create the temporary file"), std::string::npos) << error;
    // A directory in the record's place cannot be replaced: the save fails and the directory stays.
    std::filesystem::create_directory(dir + "korvane");
    EXPECT_FALSE(writeRecordFile(dir, "korvane", pattern(1).data(), 24, error));
    EXPECT_NE(error.find("cannot replace the record"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "korvane"));
    EXPECT_FALSE(std::filesystem::exists(dir + "korvane.tmp"));
}

// A temporary file left by a crash, even a link planted there, is replaced and never written through.
TEST_F(RecordFileTest, ALeftoverTemporaryFileIsNeverWrittenThrough) {
    test::writeFile(dir + "other", {9, 9});
    std::filesystem::create_symlink(dir + "other", dir + "korvane.tmp");
    ASSERT_TRUE(writeRecordFile(dir, "korvane", pattern(1).data(), 24, error)) << error;
    EXPECT_EQ(read(), pattern(1));
    EXPECT_EQ(std::filesystem::file_size(dir + "other"), 2u);
}

}  // namespace
}  // namespace korvane
