#include "core/SystemInfo.h"

#include "platform/Cp1252.h"
#include "platform/FsPath.h"
#include "platform/SysProbe.h"

#include <unistd.h>

std::string GetModulePath() { return ProbeExecutablePath(); }

std::string GetModuleFolder() {
  std::string path = GetModulePath();
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash);
}

void GetFileVersion(const std::string& path, int& major, int& minor, int& build, int& revision) {
  // ELF program files have no version resource: the numbers stay unchanged,
  // as they did on Windows for a file without version information.
  (void)path;
  (void)major;
  (void)minor;
  (void)build;
  (void)revision;
}

std::string GetProcessIdText() { return std::to_string(static_cast<long long>(::getpid())); }

std::string MegabyteText(std::uint64_t bytes) { return std::to_string(bytes / 1024 / 1024) + " MB"; }

std::string MemoryLoadText(std::uint64_t totalBytes, std::uint64_t availableBytes) {
  std::uint64_t load = 0;
  if (totalBytes > 0 && availableBytes < totalBytes) {
    // (used * 100) / total without overflow for any byte count.
    std::uint64_t used = totalBytes - availableBytes;
    load = static_cast<std::uint64_t>(static_cast<long double>(used) * 100 / static_cast<long double>(totalBytes));
  }
  return std::to_string(load) + "%";
}

std::string GetTotalPhysicalMemory() {
  MemoryReading m;
  return MegabyteText(ProbeMemory(&m) ? m.totalBytes : 0);
}

std::string GetFreePhysicalMemory() {
  MemoryReading m;
  return MegabyteText(ProbeMemory(&m) ? m.availableBytes : 0);
}

// The memory the system can hand out: physical memory and swap (the address
// space of a 64-bit process says nothing about that).
std::string GetTotalVirtualMemory() {
  MemoryReading m;
  return MegabyteText(ProbeMemory(&m) ? m.totalBytes + m.swapTotalBytes : 0);
}

std::string GetFreeVirtualMemory() {
  MemoryReading m;
  return MegabyteText(ProbeMemory(&m) ? m.availableBytes + m.swapFreeBytes : 0);
}

std::string GetMemoryLoad() {
  MemoryReading m;
  if (!ProbeMemory(&m)) return MemoryLoadText(0, 0);
  return MemoryLoadText(m.totalBytes, m.availableBytes);
}

std::string GetWindowsVersion() { return cp1252::Utf8ToCp1252(ProbeSystemName()); }

std::string GetComputerNameText() { return cp1252::Utf8ToCp1252(ProbeHostName()); }

std::string GetUserNameText() { return cp1252::Utf8ToCp1252(ProbeUserName()); }
