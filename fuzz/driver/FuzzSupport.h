#pragma once
// Helpers the fuzz targets share: the check that turns a broken promise into a
// crash the fuzzer keeps, the size cap, and a private data folder for the
// targets that read and write the program's files.
//
// A target runs on one thread, one input after the other; the data folder
// lives as long as the process (a fresh temporary folder per process, so
// parallel fuzzers never share files).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"

// Aborts (a finding for the fuzzer, a failed replay for CTest) when the
// condition does not hold.
#define FUZZ_CHECK(cond)                                                                  \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "%s:%d: FUZZ_CHECK failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

// Aborts when the two texts differ, and prints both first.
inline void FuzzCheckSame(std::string_view what, const std::string& first, const std::string& second) {
  if (first == second) return;
  std::size_t at = 0;
  while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
  std::fprintf(stderr, "%.*s differ at byte %zu\n--- first (%zu bytes):\n%s\n--- second (%zu bytes):\n%s\n",
               static_cast<int>(what.size()), what.data(), at, first.size(), first.c_str(), second.size(),
               second.c_str());
  std::abort();
}

// The input as a text, or false when it is longer than the reader it stands
// for would ever accept (the cap is the reader's, not a finding).
inline bool FuzzInput(const std::uint8_t* data, std::size_t size, std::size_t cap, std::string& text) {
  if (size > cap) return false;
  text.assign(reinterpret_cast<const char*>(data), size);
  return true;
}

// A data folder of this process (TAMARO_DATA_DIR), with its Config folder,
// and a clock that stands still, so files written twice are written alike.
// Set up on the first call.
inline const std::string& FuzzDataFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamaro-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    setenv("TAMARO_DATA_DIR", pattern.c_str(), 1);
    std::filesystem::create_directories(pattern + "/Config");
    static FakeClock clock(1709618889);  // 2024-03-05 07:08:09 local time in Berlin
    SetClock(&clock);
    // FUZZ_KEEP_DATA keeps the folder (to look at the files the last input left).
    std::atexit([] {
      std::error_code ec;
      if (std::getenv("FUZZ_KEEP_DATA"))
        std::fprintf(stderr, "data folder kept: %s\n", std::getenv("TAMARO_DATA_DIR"));
      else
        std::filesystem::remove_all(std::getenv("TAMARO_DATA_DIR"), ec);
    });
    return pattern;
  }();
  return folder;
}

// Empties the data folder (files kept aside and log files of an earlier input
// included) but keeps the key of the protected passwords, and leaves an empty
// Config folder.
inline void FuzzClearDataFolder() {
  std::error_code ec;
  const std::filesystem::path root = FuzzDataFolder();
  for (const auto& e : std::filesystem::directory_iterator(root, ec))
    if (e.path().filename() != "tamaro.key") std::filesystem::remove_all(e.path(), ec);
  std::filesystem::create_directories(root / "Config", ec);
}

// True when a file of the folder holds exactly these bytes (a damaged file
// kept aside).
inline bool FuzzFolderHoldsFile(const std::string& folder, const std::string& bytes);

// Writes the bytes to the file (aborts when that fails: the target could not
// do its work).
inline void FuzzWriteFile(const std::string& path, const std::string& bytes) {
  std::string error;
  if (!AtomicWriteFile(path, bytes, &error)) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
    std::abort();
  }
}

// The bytes of the file; empty when it cannot be read.
inline std::string FuzzReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool FuzzFolderHoldsFile(const std::string& folder, const std::string& bytes) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && FuzzReadFile(e.path().string()) == bytes) return true;
  return false;
}
