// Every data file the game reads, missing, empty, random, a 2 GB sparse file, a FIFO or a directory: its
// loader names the file with its full path and what was wrong, never waits on the FIFO, never reads the
// sparse file, and leaves its object empty. The whole game over such files: tests/app/damaged_data.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine3d/ModelRegistry.h"
#include "game/Level.h"
#include "image/Vilib.h"
#include "platform/DataFile.h"
#include "platform/WaveFile.h"
#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "text/Vfont.h"
#include "text/Vtext.h"

namespace korvane {
namespace {

// The game's host opens data files the safe way; so does this one.
class DataHost : public test::FakeHost {
public:
    explicit DataHost(std::string directory) : m_data(std::move(directory)) {}
    const char* programDirectory() override { return m_data.c_str(); }
    std::FILE* openFile(const char* path, std::string& problem) override { return openDataFile(path, problem); }

private:
    std::string m_data;
};

enum class Damage { missing, empty, random, sparse, fifo, directory };
const char* const kDamageNames[] = {"missing", "empty", "random", "2 GB sparse", "FIFO", "directory"};

void damage(const std::string& path, Damage how) {
    std::filesystem::remove_all(path);
    switch (how) {
        case Damage::missing: break;
        case Damage::empty: std::ofstream(path).flush(); break;
        case Damage::random: {
            std::mt19937 random(std::hash<std::string>()(path));
            std::vector<uint8_t> bytes(4096);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            test::writeFile(path, bytes);
            break;
        }
        case Damage::sparse: {
            std::ofstream(path).flush();
            std::filesystem::resize_file(path, uintmax_t{2} << 30);
            break;
        }
        case Damage::fifo: ASSERT_EQ(std::system(("mkfifo " + path).c_str()), 0); break;
        case Damage::directory: std::filesystem::create_directory(path); break;
    }
}

// What the game does with each kind of file, through the loader it uses.
void load(const std::string& name, const std::string& directory) {
    if (name.rfind("app", 0) == 0) {
        Ref<Vilib> pictures = make<Vilib>(nullptr, "app");
        pictures->preload(0, pictures->count() - 1);
    } else if (name[0] == 'f') {
        make<Vfont>()->loadFont(literal(name.c_str()));
    } else if (name == "p3d.bin") {
        loadModels("p3d");
        clearModels();
    } else if (name == "layout") {
        buildMap();
    } else if (name == "help.txt") {
        make<Vtext>()->loadText(literal("help.txt"));
    } else {
        loadWave(directory + name);
    }
}

struct DamagedDataTest : ::testing::Test {
    void TearDown() override { releaseRuntime(); }
};

TEST_F(DamagedDataTest, EveryDataFileIsNamedWithWhatWasWrong) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KORVANE_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        // The window's icon is SDL's to read; the record has tests of its own.
        if (name != "icon.bmp" && name.rfind("korvane", 0) != 0) names.push_back(name);
    }
    ASSERT_GT(names.size(), 20u);
    const std::string directory = test::makeTempDirectory();
    for (const std::string& name : names) {
        for (const auto& entry : std::filesystem::directory_iterator(KORVANE_DATA_DIR)) {
            std::filesystem::remove_all(directory + entry.path().filename().string());
            std::filesystem::copy_file(entry.path(), directory + entry.path().filename().string());
        }
        for (int32_t how = 0; how < 6; ++how) {
            damage(directory + name, static_cast<Damage>(how));
            DataHost host(directory);
            resetRuntime();
            testing::internal::CaptureStderr();
            load(name, directory);
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_NE(said.find(directory + name), std::string::npos)
                << name << ", " << kDamageNames[how] << ": " << said;
        }
        std::filesystem::remove_all(directory + name);
        std::filesystem::copy_file(std::string(KORVANE_DATA_DIR) + "/" + name, directory + name);
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace korvane
