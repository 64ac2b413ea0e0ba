#pragma once
// The running program and the computer it runs on: program folder, process
// id, memory, the system's name, computer and user name. Free functions that
// read the system afresh on every call; any thread may call them. The texts
// are Windows-1252 like every text of the program.
#include <cstdint>
#include <string>

// The folder of the running program file, without a final '/'.
std::string GetModuleFolder();
// The running program file itself.
std::string GetModulePath();
// The four parts of a program file's version. Program files on this system
// carry no version resource, so the numbers stay as the caller set them.
void GetFileVersion(const std::string& path, int& major, int& minor, int& build, int& revision);
// The current process id as a decimal text.
std::string GetProcessIdText();

// Memory texts: whole mebibytes (bytes divided by 1024 twice, fraction
// dropped) followed by " MB".
std::string GetTotalPhysicalMemory();
std::string GetFreePhysicalMemory();
// The virtual address space the process may use, and what of it is still free.
std::string GetTotalVirtualMemory();
std::string GetFreeVirtualMemory();
// The share of physical memory in use, in whole percent, followed by "%".
std::string GetMemoryLoad();

// The name of the operating system (the Windows program named its Windows
// version here), for example "Debian GNU/Linux 12 (bookworm)".
std::string GetWindowsVersion();
std::string GetComputerNameText();
std::string GetUserNameText();

// The memory form above for a byte count: "15897 MB".
std::string MegabyteText(std::uint64_t bytes);
// The memory-load form for a total and an available byte count: "37%".
std::string MemoryLoadText(std::uint64_t totalBytes, std::uint64_t availableBytes);
