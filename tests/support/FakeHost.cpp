/*
 * Installs the fake as the process's host for its lifetime, restoring the previous host and
 * deleting its own temporary folder on destruction. It keeps the saved record in memory and lists
 * played sound names. Helpers create unique temporary directories and write files.
 */
#include "tests/support/FakeHost.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "runtime/String.h"

namespace korvane::test {

// The current host is captured before setHost replaces it, so the destructor can restore it.
FakeHost::FakeHost() : m_previous(&host()) { setHost(this); }

namespace {

const char kTempPrefix[] = "korvane-test-";

// The korvane-test-N folder under the temporary directory that holds `path`, or empty.
std::filesystem::path ownTempFolder(const std::string& path) {
    const std::string base = std::filesystem::temp_directory_path().string() + "/";
    if (path.rfind(base + kTempPrefix, 0) != 0) return {};
    // The folder ends at the first '/' after the prefix; with none, substr keeps the whole path.
    const size_t end = path.find('/', base.size());
    return path.substr(0, end);
}

}  // namespace

// Tests that forget their folder still leave nothing behind.
FakeHost::~FakeHost() {
    setHost(m_previous);
    const std::filesystem::path folder = ownTempFolder(m_directory);
    std::error_code ignored;
    // Only a korvane-test- folder under the temporary directory is removed; any other directory is
    // left alone.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void FakeHost::playSound(const String* name) { m_sounds.emplace_back(name != nullptr ? name->chars() : ""); }

int32_t FakeHost::readRecord(uint8_t* bytes, int32_t capacity) {
    // Copies at most `capacity` bytes, so a short buffer gets a truncated record.
    const int32_t count = std::min(capacity, static_cast<int32_t>(m_record.size()));
    std::copy(m_record.begin(), m_record.begin() + count, bytes);
    return count;
}

bool FakeHost::writeRecord(const uint8_t* bytes, int32_t length) {
    // A refused save leaves both the record and the save count unchanged.
    if (!m_canSave) return false;
    m_record.assign(bytes, bytes + length);
    ++m_saves;
    return true;
}

std::string makeTempDirectory() {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / (kTempPrefix + std::to_string(seed()));
        // create_directory returns false for an existing folder, so another random name is tried.
        if (std::filesystem::create_directory(dir)) return dir.string() + "/";
    }
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened is silently skipped.
    if (file == nullptr) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace korvane::test
