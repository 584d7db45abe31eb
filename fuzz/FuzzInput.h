// Hands a fuzz input to the game's loaders as a named resource file: the bytes are stored in a temporary
// directory of this process, which a DirectoryHost serves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/DirectoryHost.h"

namespace korvane::fuzz {

// This process's input directory and the host serving it; the directory goes when the process ends.
struct InputDirectory {
    InputDirectory() : host(makeDirectory()) { setHost(&host); }
    ~InputDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(host.programDirectory(), ignored);
    }
    static std::string makeDirectory() {
        char name[] = "/tmp/korvane-fuzz-XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();  // nothing could be served
        return name;
    }
    DirectoryHost host;
};

// The host serving this process's input directory; made and installed on the first call.
inline DirectoryHost& inputHost() {
    static InputDirectory directory;
    return directory.host;
}

// The path of a file in the input directory.
inline std::string inputPath(const std::string& name) { return inputHost().programDirectory() + name; }

// Stores the bytes as the named file; false when it cannot be written.
inline bool storeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(inputPath(name).c_str(), "wb");
    if (out == nullptr) return false;
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
    return true;
}

// Removes the named file, such as a part an earlier, longer input left behind.
inline void removeInput(const std::string& name) { std::remove(inputPath(name).c_str()); }

}  // namespace korvane::fuzz
