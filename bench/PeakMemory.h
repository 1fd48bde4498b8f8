#pragma once
// Each size's own peak memory: the kernel's high-water mark of the resident set is reset before a run and
// read after it (Linux; where the reset is refused, the figure is the process's peak so far).
#include <fstream>
#include <string>

namespace bench {

/// Starts a new high-water mark; false when the kernel refused (the peak then counts from the start).
inline bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    if (!clear) return false;
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

/// The resident high-water mark in megabytes (0 when it cannot be read).
inline double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0; // kB
    return 0;
}

} // namespace bench
