#pragma once
// Writing a whole file so that a crash or a full disk never leaves half of it:
// the bytes go to a temporary file in the same folder, which then replaces the
// old file in one step.
#include <filesystem>
#include <string>
#include <string_view>

// Writes bytes to path through a temporary file and a rename. The folder must
// exist. On failure the old file stays as it was and *error (when given) says why.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Reads a whole file. Returns false when it cannot be opened or read; a missing
// file sets *missing (when given) to true.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, bool* missing = nullptr);
