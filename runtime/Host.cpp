// The current host, with a silent stand-in until the platform or a test sets one.
#include "runtime/Host.h"

#include <cerrno>
#include <cstring>

namespace korvane {

namespace {

class NoHost final : public Host {
public:
    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return ""; }
    void present(Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
};

NoHost g_noHost;
Host* g_host = &g_noHost;

}  // namespace

std::FILE* Host::openFile(const char* path, std::string& problem) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) problem = errno == ENOENT ? "missing" : std::strerror(errno);
    return file;
}

Host& host() { return *g_host; }
void setHost(Host* h) { g_host = h != nullptr ? h : &g_noHost; }

}  // namespace korvane
