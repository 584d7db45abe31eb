// What both backends' hosts share: the launch settings the game asks about and the state log.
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
    // The record "korvane" of the save directory; a failed save prints one line with the path and why.
    int32_t readRecord(uint8_t* bytes, int32_t capacity) override;
    bool writeRecord(const uint8_t* bytes, int32_t length) override;

    const Options& options() const { return m_settings.options; }

    // Creates the state log when one was asked for; false with a one-line error when it cannot.
    bool openStateLog(std::string& error);

protected:
    const LaunchSettings& m_settings;

private:
    std::FILE* m_stateLog = nullptr;
};

}  // namespace korvane
