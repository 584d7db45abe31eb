// A host that serves resource files from one directory, so the tools can read their output back
// through the game's own loaders.
#pragma once
#include <string>

#include "runtime/Host.h"

namespace korvane::tools {

class DirectoryHost : public Host {
public:
    explicit DirectoryHost(std::string directory) : m_directory(std::move(directory)) {
        if (m_directory.empty() || m_directory.back() != '/') m_directory += '/';
    }
    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}

private:
    std::string m_directory;
};

}  // namespace korvane::tools
