#pragma once
// Raw readings of the running system (Linux): the program file, memory, the
// system's name, the computer and the user. Every call reads afresh; any
// thread may call. Texts are the system's bytes (UTF-8).
#include <cstdint>
#include <string>
#include <string_view>

// The full path of the running program file (/proc/self/exe); empty on failure.
std::string ProbeExecutablePath();

struct MemoryReading {
  std::uint64_t totalBytes = 0;      // physical memory
  std::uint64_t availableBytes = 0;  // physical memory available to new work
  std::uint64_t swapTotalBytes = 0;  // swap space (0 without one)
  std::uint64_t swapFreeBytes = 0;
};
// From the text of /proc/meminfo: MemTotal and MemAvailable (MemFree when the
// kernel gives no MemAvailable), SwapTotal and SwapFree (0 when missing).
// False when MemTotal is missing.
bool ParseMemInfo(std::string_view text, MemoryReading* out);
bool ProbeMemory(MemoryReading* out);

// The "VmSize" of the text of /proc/<pid>/status, in bytes.
bool ParseStatusVmSize(std::string_view text, std::uint64_t* bytes);
// The virtual address space that the process uses now (VmSize); 0 when unknown.
std::uint64_t ProbeProcessVirtualBytes();
// The virtual address space the process may use: its RLIMIT_AS when one is
// set, else the size of the user part of the address space (the top of the
// highest mapping in /proc/self/maps rounded up to a power of two).
std::uint64_t ProbeAddressSpaceBytes();
// The highest end address of the user mappings in the text of /proc/<pid>/maps.
std::uint64_t ParseMapsTop(std::string_view text);

// PRETTY_NAME of an os-release text (quotes and escapes removed); empty when missing.
std::string ParseOsReleasePrettyName(std::string_view text);
// PRETTY_NAME of /etc/os-release (or /usr/lib/os-release), else the kernel's
// name and release ("Linux 6.1.0"), else "Linux".
std::string ProbeSystemName();

std::string ProbeHostName();
// The name of the account the process runs as; $USER when the account has no name.
std::string ProbeUserName();
