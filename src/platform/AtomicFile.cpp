/*
 * Replaces a file in one step: the bytes go to a temporary file in the target's folder, which gets
 * its mode, is synced and closed, and is then renamed over the target. A failure before the rename
 * takes the temporary file away and leaves the target as it was. RemoveLeftoverTempFiles
 * recognises, by the shape of their names, temporary files that an interrupted run left behind. A
 * fault setting shared by all threads under a lock can make a chosen step fail.
 */
#include "platform/AtomicFile.h"

#include "platform/FsPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <random>
#include <system_error>

namespace {

std::mutex faultLock;
AtomicFileFault currentFault;

AtomicFileFault Fault() {
  std::lock_guard<std::mutex> lock(faultLock);
  return currentFault;
}

std::string Reason(int err) { return std::error_code(err, std::generic_category()).message(); }

bool Fail(std::string* error, const std::string& text, int err) {
  if (error) *error = text + ": " + Reason(err);
  return false;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr char kTempMarker[] = ".tmp-";
constexpr std::size_t kSuffixLength = 8;

bool IsSuffixChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "." + name + ".tmp-" + the random suffix, as OpenTemp makes them.
bool IsTempName(const std::string& name) {
  // sizeof counts the closing zero, hence the 1 taken off. The shortest name that fits has 15
  // characters, such as ".a.tmp-abcd1234", with the marker at position 2.
  const std::size_t marker = sizeof kTempMarker - 1;
  if (name.size() < 1 + 1 + marker + kSuffixLength || name[0] != '.') return false;
  const std::size_t at = name.size() - kSuffixLength - marker;
  if (name.compare(at, marker, kTempMarker) != 0) return false;
  return std::all_of(name.end() - kSuffixLength, name.end(), IsSuffixChar);
}

std::string RandomSuffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 gen{std::random_device{}()};
  // The distribution includes both ends. The array holds 36 characters and a closing zero, so 37 -
  // 2 = 35 is the last usable index.
  std::uniform_int_distribution<int> pick(0, sizeof(kChars) - 2);
  std::string s(kSuffixLength, 'x');
  for (char& c : s) c = kChars[pick(gen)];
  return s;
}

// Opens a new temporary file beside the target: "." + name + ".tmp-" + random.
int OpenTemp(const std::string& path, std::string& tempPath, mode_t createMode) {
  auto slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = folder + "." + name + kTempMarker + RandomSuffix();
    // O_EXCL makes open fail when the name is taken, so a file already there is never overwritten.
    // Only that failure is worth another suffix; others are returned at once.
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes, const AtomicFileFault& fault) {
  const bool injected = fault.step == AtomicFileFault::Step::Write;
  const std::size_t limit = injected ? std::min(fault.failAfterBytes, bytes.size()) : bytes.size();
  // A forced fault still writes up to failAfterBytes, then fails with EIO even if all bytes
  // fitted.
  std::size_t done = 0;
  while (done < limit) {
    // write may take fewer bytes than offered, so the loop goes on from what is done; an
    // interrupting signal only repeats the call.
    ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (injected) {
    errno = EIO;
    return false;
  }
  return true;
}



// path: the file system's bytes; shown: the path as the program writes it in messages.
bool WriteReplacing(const std::string& path, const std::string& shown, std::string_view bytes, std::string* error,
                    int mode) {
  const AtomicFileFault fault = Fault();
  const std::string what = "Datei " + shown + " konnte nicht geschrieben werden";
  if (path.empty() || path.back() == '/') return Fail(error, what, EINVAL);

  struct stat old {};
  bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return Fail(error, what, EISDIR);

  std::string tempPath;
  int fd = OpenTemp(path, tempPath, 0600);
  if (fd < 0) return Fail(error, what, errno);

  // The error number is passed by value, so close and unlink cannot change it before the message
  // is made.
  auto abandon = [&](int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    return Fail(error, what, err);
  };

  // The new file gets the asked mode, or the mode of the file it replaces;
  // otherwise it keeps what open() gave it (0600: the user's own data).
  if (mode >= 0) {
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    if (::fchmod(fd, static_cast<mode_t>(mode) & 07777) != 0) return abandon(errno);
  } else if (existed) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) return abandon(errno);
  }

  if (!WriteAll(fd, bytes, fault)) return abandon(errno);
  if (fault.step == AtomicFileFault::Step::Sync) return abandon(EIO);
  // The data has to be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd) != 0) return abandon(errno);
  int closed = ::close(fd);
  // Cleared even when close failed, so abandon does not close a number that another thread may
  // have been given meanwhile.
  fd = -1;
  if (closed != 0) return abandon(errno);

  if (fault.step == AtomicFileFault::Step::Rename) return abandon(EIO);
  if (::rename(tempPath.c_str(), path.c_str()) != 0) return abandon(errno);

  // Make the rename itself durable; a failure here no longer endangers the
  // file, which is complete under either name.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

bool AtomicWriteFile(const std::string& path, std::string_view bytes, std::string* error, int mode) {
  return WriteReplacing(path, PathText(path), bytes, error, mode);
}

bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes, std::string* error, int mode) {
  return WriteReplacing(path.native(), PathText(path), bytes, error, mode);
}

// Must not run while a write into the same folder is under way, as its temporary file has the same
// kind of name. Links and folders are skipped, and an unreadable folder gives 0.
int RemoveLeftoverTempFiles(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  const std::filesystem::directory_iterator end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!IsTempName(it->path().filename().native())) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// The previous fault is kept and put back at the end, so nested scopes work if they end in reverse
// order.
ScopedAtomicFileFault::ScopedAtomicFileFault(AtomicFileFault fault) {
  std::lock_guard<std::mutex> lock(faultLock);
  old_ = currentFault;
  currentFault = fault;
}

ScopedAtomicFileFault::~ScopedAtomicFileFault() {
  std::lock_guard<std::mutex> lock(faultLock);
  currentFault = old_;
}
