#include "platform/SafeWrite.h"

#include "platform/AtomicFile.h"
#include "platform/FsPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

std::string Reason(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  return AtomicWriteFile(path, bytes, error);
}

bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, bool* missing, std::string* error,
                   std::size_t cap) {
  if (missing) *missing = false;
  bytes->clear();
  const std::string shown = "Datei " + PathText(path);
  // O_NONBLOCK: opening a pipe without a writer must not wait for one.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      if (missing) *missing = true;
      return Fail(error, shown + " nicht gefunden");
    }
    return Fail(error, shown + " konnte nicht geöffnet werden: " + Reason(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(error, shown + " konnte nicht gelesen werden: " + Reason(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(error, shown + " ist keine gewöhnliche Datei und wird nicht gelesen");
  }
  const std::string tooLarge =
      shown + " ist größer als " + std::to_string(cap >> 20) + " MiB und wird nicht gelesen";
  if (static_cast<unsigned long long>(st.st_size) > cap) {
    ::close(fd);
    return Fail(error, tooLarge);
  }
  // Read straight into a buffer of the size the file reports, one byte more
  // to see a file that grew meanwhile; then on in blocks.
  std::size_t size = 0;
  std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(st.st_size), cap) + 1;
  if (want < 4096) want = 4096;
  bytes->resize(want);
  for (;;) {
    if (size == bytes->size()) bytes->resize(std::min<std::size_t>(bytes->size() * 2, cap + 1));
    ssize_t n = ::read(fd, bytes->data() + size, bytes->size() - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      bytes->clear();
      return Fail(error, shown + " konnte nicht gelesen werden: " + Reason(err));
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
    // A file that grows while it is read (or reports no size) stays bounded.
    if (size > cap) {
      ::close(fd);
      bytes->clear();
      return Fail(error, tooLarge);
    }
  }
  bytes->resize(size);
  ::close(fd);
  return true;
}

PathPresence ProbePath(const std::filesystem::path& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return PathPresence::Present;
  const int err = errno;
  if (err == ENOENT || err == ENOTDIR) return PathPresence::Missing;
  if (error) *error = PathText(path) + ": " + Reason(err);
  return PathPresence::Unknowable;
}
