// What every backend's host shares: the launch settings the game asks about and the state log.
#pragma once
#include <cstdio>
#include <string>

#include "platform/Device.h"
#include "platform/Options.h"
#include "runtime/Host.h"

namespace korvane {

struct LaunchSettings {
    Options options;
    const DeviceProfile* profile = nullptr;
    std::string programDir;
    std::string saveDir;
};

class PlatformHost : public Host {
public:
    explicit PlatformHost(const LaunchSettings& settings);
    ~PlatformHost() override;

    const char* programDirectory() override { return m_settings.programDir.c_str(); }
    const char* platformType() override { return m_settings.profile->platformText; }
    const char* saveDirectory() override { return m_settings.saveDir.c_str(); }
    const char* viewModelName() override { return m_settings.options.viewModel.c_str(); }
    void writeStateLine(const char* line) override;

    const Options& options() const { return m_settings.options; }
    // Milliseconds since the start of the run, on the backend's clock.
    virtual int64_t elapsed() const = 0;

    // Creates the state log when one was asked for; false with a one-line error when it cannot.
    bool openStateLog(std::string& error);

protected:
    const LaunchSettings& m_settings;

private:
    std::FILE* m_stateLog = nullptr;
};

}  // namespace korvane
