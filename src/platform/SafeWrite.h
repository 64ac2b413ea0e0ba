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

// The most a file may hold when it is read whole, unless its reader names a
// bound of its own (files the program itself may write larger have one).
inline constexpr std::size_t kReadFileCap = std::size_t{64} << 20;  // 64 MiB

// Reads a whole file: opened without blocking, links followed; it must be a
// regular file of at most `cap` bytes. Returns false when it cannot be opened
// or read, is no regular file or is larger; a missing file sets *missing (when
// given) to true, one refused for its size alone *tooLarge (when given).
// *error (when given) says why, in German, with the path as PathText. Any
// thread.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, bool* missing = nullptr,
                   std::string* error = nullptr, std::size_t cap = kReadFileCap, bool* tooLarge = nullptr);

// Reads a file piece by piece, with the checks of ReadWholeFile (opened
// without blocking, a regular file of at most `cap` bytes, also while it
// grows): the reader of a large file then holds one piece at a time, not
// the whole file. One thread at a time.
class FileInPieces {
 public:
  enum class Opened {
    kOpen,
    kMissing,   // no file at the path
    kTooLarge,  // refused for its size alone
    kFailed,    // cannot be opened, or no regular file
  };
  FileInPieces() = default;
  FileInPieces(const FileInPieces&) = delete;
  FileInPieces& operator=(const FileInPieces&) = delete;
  ~FileInPieces();

  // *error (when given) says why it is not open, as ReadWholeFile does.
  Opened Open(const std::filesystem::path& path, std::size_t cap, std::string* error = nullptr);
  // Appends the next up to `most` bytes to `out`; *end is set at the file's
  // end. False with *error when reading fails or the file grew beyond the
  // cap (*tooLarge then, when given).
  bool Next(std::string& out, std::size_t most, bool* end, std::string* error = nullptr, bool* tooLarge = nullptr);

 private:
  int fd_ = -1;
  std::size_t cap_ = 0;
  std::size_t read_ = 0;
  std::string shown_;
};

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
