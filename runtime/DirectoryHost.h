// A host that serves the resource files of one directory, with a still clock and no screen or sound:
// for the tools, benchmarks and fuzz targets that run the game's loaders outside the game.
#pragma once
#include <string>

#include "runtime/Host.h"

namespace korvane {

class DirectoryHost : public Host {
public:
    // The directory gains a trailing '/' when it has none. Not installed: callers call setHost.
    explicit DirectoryHost(std::string directory);
    // Uninstalls itself if it is still the installed host, so nothing is left pointing at it.
    ~DirectoryHost() override;

    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}

private:
    std::string m_directory;
};

}  // namespace korvane
