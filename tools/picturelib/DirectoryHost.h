// A host for the tools: resources come from one directory, nothing is shown or heard.
#pragma once
#include <string>

#include "runtime/Host.h"

namespace korvane::picturelib {

class DirectoryHost : public Host {
public:
    explicit DirectoryHost(std::string directory) : m_directory(std::move(directory) + "/") { setHost(this); }
    ~DirectoryHost() override { setHost(nullptr); }

    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}

private:
    std::string m_directory;
};

}  // namespace korvane::picturelib
