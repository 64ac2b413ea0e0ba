#pragma once
// Writing a file so that the dealer never ends up with half a file: the bytes go
// to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is then renamed over the target. When anything fails the old
// file stays as it was and the temporary file is removed.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Writes `bytes` to `path` (the path's bytes are handed to the system as they
// are). mode >= 0 sets the permissions of the new file exactly (for example
// 0600); mode < 0 keeps those of an existing file, or gives a new file 0600
// (the user's own data; never readable by other users). Returns false with an error text
// (German, with the system's reason) when the file could not be written.
// The path is the file system's bytes (see FsPath.h).
bool AtomicWriteFile(const std::string& path, std::string_view bytes,
                     std::string* error = nullptr, int mode = -1);
inline bool AtomicWriteFile(const char* path, std::string_view bytes, std::string* error = nullptr, int mode = -1) {
  return AtomicWriteFile(std::string(path), bytes, error, mode);
}
// The same for a path of the file system.
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes,
                     std::string* error = nullptr, int mode = -1);

// Removes the temporary files that AtomicWriteFile leaves in the folder when
// the program is killed while it writes ("." + name + ".tmp-" + 8 letters or
// digits; regular files only). Start-up calls it for the folders the program
// writes, while no save can be under way. The number of files removed.
int RemoveLeftoverTempFiles(const std::filesystem::path& folder);

// Faults that tests inject into AtomicWriteFile. Process-wide; set only through
// ScopedAtomicFileFault in tests.
struct AtomicFileFault {
  enum class Step { None, Write, Sync, Rename };
  Step step = Step::None;
  // For Step::Write: the bytes written before the write fails.
  std::size_t failAfterBytes = 0;
};

class ScopedAtomicFileFault {
 public:
  explicit ScopedAtomicFileFault(AtomicFileFault fault);
  ~ScopedAtomicFileFault();
  ScopedAtomicFileFault(const ScopedAtomicFileFault&) = delete;
  ScopedAtomicFileFault& operator=(const ScopedAtomicFileFault&) = delete;

 private:
  AtomicFileFault old_;
};
