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

namespace {

std::string TooLargeText(const std::string& shown, std::size_t cap) {
  return shown + " ist größer als " + std::to_string(cap >> 20) + " MiB und wird nicht gelesen";
}

enum class OpenState { kOpen, kMissing, kTooLarge, kFailed };

// Opens the file for reading without blocking (a pipe without a writer must
// not wait for one) and checks that it is a regular file within the cap.
OpenState OpenBounded(const std::filesystem::path& path, std::size_t cap, const std::string& shown, int* fdOut,
                      struct stat* st, std::string* error) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      Fail(error, shown + " nicht gefunden");
      return OpenState::kMissing;
    }
    Fail(error, shown + " konnte nicht geöffnet werden: " + Reason(err));
    return OpenState::kFailed;
  }
  if (::fstat(fd, st) != 0) {
    const int err = errno;
    ::close(fd);
    Fail(error, shown + " konnte nicht gelesen werden: " + Reason(err));
    return OpenState::kFailed;
  }
  if (!S_ISREG(st->st_mode)) {
    ::close(fd);
    Fail(error, shown + " ist keine gewöhnliche Datei und wird nicht gelesen");
    return OpenState::kFailed;
  }
  if (static_cast<unsigned long long>(st->st_size) > cap) {
    ::close(fd);
    Fail(error, TooLargeText(shown, cap));
    return OpenState::kTooLarge;
  }
  *fdOut = fd;
  return OpenState::kOpen;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, bool* missing, std::string* error,
                   std::size_t cap, bool* tooLarge) {
  if (missing) *missing = false;
  if (tooLarge) *tooLarge = false;
  bytes->clear();
  const std::string shown = "Datei " + PathText(path);
  int fd = -1;
  struct stat st {};
  switch (OpenBounded(path, cap, shown, &fd, &st, error)) {
    case OpenState::kOpen:
      break;
    case OpenState::kMissing:
      if (missing) *missing = true;
      return false;
    case OpenState::kTooLarge:
      if (tooLarge) *tooLarge = true;
      return false;
    case OpenState::kFailed:
      return false;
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
      if (tooLarge) *tooLarge = true;
      return Fail(error, TooLargeText(shown, cap));
    }
  }
  bytes->resize(size);
  ::close(fd);
  return true;
}

FileInPieces::~FileInPieces() {
  if (fd_ >= 0) ::close(fd_);
}

FileInPieces::Opened FileInPieces::Open(const std::filesystem::path& path, std::size_t cap, std::string* error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  cap_ = cap;
  read_ = 0;
  shown_ = "Datei " + PathText(path);
  struct stat st {};
  switch (OpenBounded(path, cap, shown_, &fd_, &st, error)) {
    case OpenState::kOpen: return Opened::kOpen;
    case OpenState::kMissing: return Opened::kMissing;
    case OpenState::kTooLarge: return Opened::kTooLarge;
    case OpenState::kFailed: break;
  }
  return Opened::kFailed;
}

bool FileInPieces::Next(std::string& out, std::size_t most, bool* end, std::string* error, bool* tooLarge) {
  *end = false;
  if (tooLarge) *tooLarge = false;
  if (fd_ < 0) {
    *end = true;
    return true;
  }
  const std::size_t at = out.size();
  out.resize(at + most);
  std::size_t got = 0;
  while (got < most) {
    const ssize_t n = ::read(fd_, out.data() + at + got, most - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      out.resize(at);
      return Fail(error, shown_ + " konnte nicht gelesen werden: " + Reason(err));
    }
    if (n == 0) {
      *end = true;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  out.resize(at + got);
  read_ += got;
  if (read_ > cap_) {
    out.resize(at);
    if (tooLarge) *tooLarge = true;
    return Fail(error, TooLargeText(shown_, cap_));
  }
  if (*end) {
    ::close(fd_);
    fd_ = -1;
  }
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
