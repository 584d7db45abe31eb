// The saved record on disk: read back whole or in part, replaced through a temporary file, and a save that
// cannot be made says why and leaves the old record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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
        problem.clear();
        bytes.resize(static_cast<size_t>(readRecordFile(dir + "korvane", bytes.data(), capacity, &problem)));
        return bytes;
    }

    std::string dir;
    std::string error;
    std::string problem;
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
    EXPECT_EQ(problem, "") << "a short record is a damaged save, read as far as it goes";
}

// Only a regular file of at most a record's length is read, and what stands in its place is named: a
// longer file is no record, and a FIFO is never waited on.
TEST_F(RecordFileTest, WhatIsNoRecordIsNamedAndNotRead) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"25 bytes", [](const std::string& p) { test::writeFile(p, std::vector<uint8_t>(25, 7)); }, "longer than 24"},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "a directory"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(std::system(("mkfifo " + p).c_str()), 0); }, "a pipe"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir + "korvane");
        c.make(dir + "korvane");
        EXPECT_TRUE(read().empty()) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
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

// A directory where the temporary file goes blocks the save: the line names it.
TEST_F(RecordFileTest, ATemporaryNameTakenByADirectoryIsNamed) {
    std::filesystem::create_directory(dir + "korvane.tmp");
    EXPECT_FALSE(writeRecordFile(dir, "korvane", pattern(1).data(), 24, error));
    EXPECT_NE(error.find(dir + "korvane.tmp"), std::string::npos) << error;
}

// A record that is a link made by the player stays a link: the file it points to is replaced; a link to
// nothing is refused and left alone.
TEST_F(RecordFileTest, ALinkedRecordKeepsItsLinkAndReplacesItsTarget) {
    std::filesystem::create_directory(dir + "synced");
    test::writeFile(dir + "synced/game", pattern(1));
    std::filesystem::create_symlink(dir + "synced/game", dir + "korvane");
    ASSERT_TRUE(writeRecordFile(dir, "korvane", pattern(50).data(), 24, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "korvane"));
    EXPECT_EQ(read(), pattern(50));
    EXPECT_FALSE(std::filesystem::exists(dir + "synced/game.tmp"));
    std::filesystem::remove(dir + "synced/game");
    EXPECT_FALSE(writeRecordFile(dir, "korvane", pattern(60).data(), 24, error));
    EXPECT_NE(error.find("a link to nothing"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "korvane"));
    EXPECT_FALSE(std::filesystem::exists(dir + "synced/game"));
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
