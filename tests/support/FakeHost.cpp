#include "tests/support/FakeHost.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "runtime/String.h"

namespace korvane::test {

FakeHost::FakeHost() : m_previous(&host()) { setHost(this); }

FakeHost::~FakeHost() { setHost(m_previous); }

void FakeHost::playSound(const String* name) { m_sounds.emplace_back(name != nullptr ? name->chars() : ""); }

std::string makeTempDirectory() {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("korvane-test-" + std::to_string(seed()));
        if (std::filesystem::create_directory(dir)) return dir.string() + "/";
    }
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace korvane::test
