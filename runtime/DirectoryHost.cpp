// The directory host's set-up and tear-down.
#include "runtime/DirectoryHost.h"

#include <utility>

namespace korvane {

DirectoryHost::DirectoryHost(std::string directory) : m_directory(std::move(directory)) {
    if (m_directory.empty() || m_directory.back() != '/') m_directory += '/';
}

DirectoryHost::~DirectoryHost() {
    if (&host() == this) setHost(nullptr);
}

}  // namespace korvane
