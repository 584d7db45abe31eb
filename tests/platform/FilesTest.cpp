// Save directory rules, the single-instance lock and the silent WAV.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

TEST(SaveDirectory, FollowsTheRulesInOrder) {
    const std::string writable = test::makeTempDirectory();
    // The checks follow the rules in order. A given directory gets a trailing slash. An empty one
    // falls back to a writable program directory.
    EXPECT_EQ(saveDirectory("mine", writable, "/xdg", "/home/p"), "mine/");
    EXPECT_EQ(saveDirectory("", writable, "/xdg", "/home/p"), writable);
    const std::string missing = writable + "missing/";
    // Once the program directory is missing, an absolute XDG path gets korvane/ appended without
    // doubling the slash.
    EXPECT_EQ(saveDirectory("", missing, "/xdg/", "/home/p"), "/xdg/korvane/");
    // A relative, empty or null XDG path is skipped in favour of the home's .local/share, whether
    // or not the home ends in a slash.
    EXPECT_EQ(saveDirectory("", missing, "relative", "/home/p"), "/home/p/.local/share/korvane/");
    EXPECT_EQ(saveDirectory("", missing, "", "/home/p/"), "/home/p/.local/share/korvane/");
    EXPECT_EQ(saveDirectory("", missing, nullptr, "/home/p"), "/home/p/.local/share/korvane/");
    std::filesystem::remove_all(writable);
}

// Without a home the game has no save directory at all, never one at the filesystem's root.
TEST(SaveDirectory, NoUsableHomeGivesNone) {
    const std::string missing = test::makeTempDirectory() + "missing/";
    // A null, empty, root or relative home is refused. This is checked by both saveDirectory and
    // usableHome.
    for (const char* home : {static_cast<const char*>(nullptr), "", "/", "relative/home"}) {
        EXPECT_EQ(saveDirectory("", missing, nullptr, home), "") << (home != nullptr ? home : "null");
        EXPECT_FALSE(usableHome(home));
    }
    EXPECT_EQ(saveDirectory("", missing, "/xdg", nullptr), "/xdg/korvane/") << "XDG_DATA_HOME needs no home";
    // Without HOME the password database's home serves, when it is one the game may use.
    const char* fallback = homeDirectory(nullptr);
    EXPECT_TRUE(fallback == nullptr || usableHome(fallback));
    // A home that is given is returned as it stands.
    EXPECT_STREQ(homeDirectory("/home/p"), "/home/p");
}

TEST(ResourceDirectory, DataBesideTheProgramUnlessInstalledOrGiven) {
    const std::string root = test::makeTempDirectory();
    std::filesystem::create_directories(root + "bin");
    std::filesystem::create_directories(root + "share/korvane");
    EXPECT_EQ(resourceDirectory("here", root + "bin/"), "here/");
    // Without a data/ directory beside the program, the installed share/korvane/ next to bin/ is
    // used.
    EXPECT_EQ(resourceDirectory("", root + "bin/"), root + "bin/../share/korvane/");
    std::filesystem::create_directories(root + "bin/data");
    // Once bin/data/ exists, it takes precedence over the installed share directory.
    EXPECT_EQ(resourceDirectory("", root + "bin/"), root + "bin/data/");
    std::filesystem::remove_all(root);
}

// An installed game's data lies under its prefix, which it never writes to, whether found beside the
// program or named on the command line; the build tree's data/ is not installed.
TEST(ResourceDirectory, InstalledDataIsKnownHoweverItIsNamed) {
    const std::string root = test::makeTempDirectory();
    std::filesystem::create_directories(root + "bin/data");
    std::filesystem::create_directories(root + "share/korvane");
    EXPECT_TRUE(isInstalledResourceDirectory(root + "bin/../share/korvane/", root + "bin/"));
    // The installed share directory is recognised with or without a trailing slash and whether or
    // not it is reached through bin/...
    EXPECT_TRUE(isInstalledResourceDirectory(root + "share/korvane", root + "bin/"));
    EXPECT_FALSE(isInstalledResourceDirectory(root + "bin/data/", root + "bin/"));
    EXPECT_FALSE(isInstalledResourceDirectory(root + "share/korvane/", root + "elsewhere/"));
    // A directory under another prefix is not treated as installed, and neither is any directory
    // when the program directory is empty.
    EXPECT_FALSE(isInstalledResourceDirectory(root + "share/korvane/", ""));
    // With no program directory the writable program-directory rule is skipped, so the XDG path is
    // used.
    EXPECT_EQ(saveDirectory("", "", "/xdg", "/home/p"), "/xdg/korvane/");
    std::filesystem::remove_all(root);
}

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const std::string directory = test::makeTempDirectory();
    {
        InstanceLock first;
        ASSERT_EQ(first.acquire(directory), LockResult::acquired);
        InstanceLock second;
        // The first lock is still held here, so the second holder is refused.
        EXPECT_EQ(second.acquire(directory), LockResult::heldByAnother);
    }
    InstanceLock third;
    // The first lock was released when its scope ended.
    EXPECT_EQ(third.acquire(directory), LockResult::acquired);
    InstanceLock nowhere;
    // A directory that does not exist cannot hold the lock at all.
    EXPECT_EQ(nowhere.acquire(directory + "missing/"), LockResult::unavailable);
    std::filesystem::remove_all(directory);
}

TEST(AudioOutWav, HasTheRunsLengthAtEightKilohertzWithTheSamplesFirst) {
    const std::string directory = test::makeTempDirectory();
    const std::string path = directory + "out.wav";
    ASSERT_TRUE(writeWav(path, {0x1234, -2}, 1500));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file is 1500 ms of 8000 Hz, 16-bit samples: 12000 samples of 2 bytes, after a 44-byte
    // header.
    ASSERT_EQ(bytes.size(), 44u + 1500 * 8 * 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 8000);
    EXPECT_EQ(bytes[22], 1);
    EXPECT_EQ(bytes[34], 16);
    // The header fields are the channel count at 22, the sample rate at 24, bits per sample at 34
    // and the data size at 40, all little-endian.
    EXPECT_EQ(bytes[40] | bytes[41] << 8 | bytes[42] << 16, 24000);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 50),
              (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0, 0}));
    EXPECT_EQ(bytes[1000], 0);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace korvane
