#pragma once
// The process's memory as the kernel counts it, for benchmarks that report
// what a piece of work held: its resident memory now and its peak, and the
// peak set back so that the next piece of work's is its own.
#include <fstream>
#include <string>

// A figure of /proc/self/status in MB: VmRSS (resident now), VmHWM (the peak so far).
inline double ProcessMb(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string name = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) / 1024.0;
  return 0;
}

// The peak (VmHWM) set back to what is resident now.
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
