#pragma once
// For benchmarks whose subject writes logs (filter reasons, socket log): a
// data folder whose "Logs" is a file, so every line is formatted and then
// dropped and nothing reaches the disk. Set up on the first call.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline void DiscardingLogs() {
  static const bool done = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamaro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    setenv("TAMARO_DATA_DIR", pattern.c_str(), 1);
    std::ofstream(pattern + "/Logs") << "kein Ordner";
    return true;
  }();
  (void)done;
}
