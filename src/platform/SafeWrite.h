#pragma once
// Writing a whole file so that a crash or a full disk never leaves half of it:
// the bytes go to a temporary file in the same folder, which then replaces the
// old file in one step. Reading a whole file so that whatever stands at the
// path (a pipe, a device, a folder, a link to /dev/zero) can neither hang the
// program nor fill its memory.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Writes bytes to path through a temporary file and a rename. The folder must
// exist. On failure the old file stays as it was and *error (when given) says why.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The most a file of the program may hold when it is read.
inline constexpr std::size_t kReadFileCap = std::size_t{64} << 20;  // 64 MiB

// Reads a whole file: opened without blocking, links followed; it must be a
// regular file of at most `cap` bytes. Returns false when it cannot be opened
// or read, is no regular file or is larger; a missing file sets *missing (when
// given) to true. *error (when given) says why, in German, with the path as
// PathText. Any thread.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, bool* missing = nullptr,
                   std::string* error = nullptr, std::size_t cap = kReadFileCap);

// What stands at a path, as far as this user can tell.
enum class PathPresence {
  Missing,    // nothing there (no such file, or a part of the path is no folder)
  Present,    // something there
  Unknowable  // the system would not say (a folder on the way cannot be searched)
};
// Looks at the path (links followed) without opening it. *error (when given)
// says why for Unknowable: "<path>: <reason>", the path as PathText. Any thread.
PathPresence ProbePath(const std::filesystem::path& path, std::string* error = nullptr);
// Anything but Missing: a file that may be there is never taken for a
// missing one (and never written over as if it were new).
inline bool MayExist(const std::filesystem::path& path) { return ProbePath(path) != PathPresence::Missing; }
