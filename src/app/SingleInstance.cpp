/*
 * Decides by a file lock which start may run, and carries a one-line request from a later start to
 * the running one. The guard tries the runtime folder, then the fallback folder, and its paths
 * name the place tried last, so the socket path is to be read after TryAcquire. Listen may be
 * called only while the lock is held, because it removes the socket file it finds. The sockets are
 * non-blocking; the server reads them from notifiers in the event loop.
 */
#include "app/SingleInstance.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/FsPath.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRaiseRequest = "raise\n";

// The folder must be ours alone: a real folder (no link), owned by this user,
// open to nobody else. /tmp is shared, so someone else may have made the name.
bool MakePrivateFolder(const std::string& folder, std::string* error) {
  // An existing name is accepted for now; the checks below decide whether it can be used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // lstat looks at the name itself, so a link fails the folder test even when it points to a
  // folder of this user.
  if (::lstat(folder.c_str(), &st) != 0) {
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    *error = folder + ": kein eigenes Verzeichnis";
    return false;
  }
  // Mode 0755 leaves 055 under the mask and is narrowed to 0700; mode 0700 leaves 0 and is not
  // touched.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string SingleInstanceGuard::DefaultRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  return "/tmp/kolibra-tamaro-" + std::to_string(::getuid());
}

std::string SingleInstanceGuard::KeyFor(const std::string& dataRoot) {
  std::error_code ec;
  fs::path p = fs::absolute(ToFsPath(dataRoot), ec);
  if (ec) p = ToFsPath(dataRoot);
  // Resolves links in the part of the path that exists, so a link and its target give the same
  // key, and a data folder not yet made still gets one. On an error the path is only tidied as
  // text.
  fs::path normal = fs::weakly_canonical(p, ec);
  if (ec) normal = p.lexically_normal();
  // A slash at the end would give the same folder another key: "/data/" is cut to "/data", while
  // "/" alone stays.
  std::string text = normal.native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // FNV-1a, 64 bits.
  std::uint64_t hash = 14695981039346656037ull;
  // Unsigned, because a byte above 127 in a signed char would be sign-extended and change the
  // upper bits of the hash.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // 16 digits and the closing zero; a small hash is padded with zeros on the left.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

std::string SingleInstanceGuard::PrivateFolderFor(const std::string& dataRoot) {
  return (ToFsPath(dataRoot) / ".einzelstart").native();
}

SingleInstanceGuard::SingleInstanceGuard(const std::string& dataRoot, std::string runtimeFolder,
                                         std::string fallbackFolder)
    : key_(KeyFor(dataRoot)),
      runtimeFolder_(runtimeFolder.empty() ? DefaultRuntimeFolder() : std::move(runtimeFolder)),
      fallbackFolder_(std::move(fallbackFolder)) {
  // Uses the member, since the parameter may have been moved from. TryAcquireIn sets both paths
  // again for the folder it tries.
  const std::string base = runtimeFolder_ + "/kolibra-tamaro-" + key_;
  lockPath_ = base + ".lock";
  socketPath_ = base + ".sock";
}

SingleInstanceGuard::~SingleInstanceGuard() {
  // The lock file stays on disk. If it were deleted, one start could hold the lock on the removed
  // file while another made and locked a new one.
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

SingleInstanceGuard::Result SingleInstanceGuard::TryAcquire(std::string* error) {
  // flock ties the lock to the open descriptor, so opening the file again would meet our own lock
  // and report HeldByOther.
  if (fd_ >= 0) return Result::Acquired;
  inFallback_ = false;
  std::string reason;
  const Result inRuntime = TryAcquireIn(runtimeFolder_, &reason);
  // HeldByOther is final: trying the fallback folder as well would let a second program run on the
  // same data folder.
  if (inRuntime != Result::Unavailable || fallbackFolder_.empty()) {
    if (error) *error = reason;
    return inRuntime;
  }
  // The data folder's own place. Its parent, the data folder, is made here
  // when a first start finds none (private, as CreateDataFolders makes it).
  const fs::path parent = fs::path(fallbackFolder_).parent_path();
  std::error_code ec;
  // MakePrivateFolder makes only the last level of a path, so the parent has to exist before the
  // fallback is tried.
  if (!parent.empty() && !fs::exists(parent, ec) && !ec) {
    if (parent.has_parent_path()) fs::create_directories(parent.parent_path(), ec);
    ::mkdir(parent.c_str(), 0700);
  }
  std::string fallbackReason;
  inFallback_ = true;
  const Result inFallback = TryAcquireIn(fallbackFolder_, &fallbackReason);
  if (error) *error = inFallback == Result::Unavailable ? reason + "; " + fallbackReason : reason;
  return inFallback;
}

SingleInstanceGuard::Result SingleInstanceGuard::TryAcquireIn(const std::string& folder, std::string* error) {
  std::string reason;
  const std::string base = folder + "/kolibra-tamaro-" + key_;
  lockPath_ = base + ".lock";
  socketPath_ = base + ".sock";
  if (!MakePrivateFolder(folder, &reason)) {
    if (error) *error = reason;
    return Result::Unavailable;
  }
  // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise hold
  // the lock after this process has ended. O_NOFOLLOW refuses a link under the file's name.
  const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (error) *error = lockPath_ + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Kept because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::HeldByOther;
    if (error) *error = lockPath_ + ": " + std::strerror(err);
    return Result::Unavailable;
  }
  fd_ = fd;
  // The holder's process id, for whoever looks.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, since a shorter number would leave old digits behind: 812 written over 40312
  // would leave a stray 2 on a second line. A failure is ignored, as the lock decides and not the
  // text.
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
  }
  return Result::Acquired;
}

namespace {

// The socket's address; false when the path does not fit.
bool SocketAddress(const std::string& path, sockaddr_un* address) {
  *address = {};
  address->sun_family = AF_UNIX;
  // A path exactly as long as the field is refused too, which leaves room for the closing zero
  // that the cleared address supplies.
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

// Waits until `fd` is ready for `events`, at most `timeoutMs`.
bool WaitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  // An error or hang-up reported without the requested event counts as not ready.
  return rc > 0 && (p.revents & events) != 0;
}

}  // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

// Drop removes the first entry each round, which ends the loop. The listening notifier goes before
// its descriptor is closed.
InstanceServer::~InstanceServer() {
  while (!peers_.empty()) Drop(peers_.begin()->first);
  delete listenNotifier_;
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool InstanceServer::Listen(const std::string& socketPath, std::string* error) {
  sockaddr_un address;
  if (!SocketAddress(socketPath, &address)) {
    if (error) *error = socketPath + ": Pfad zu lang";
    return false;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    if (error) *error = socketPath + ": " + std::strerror(errno);
    return false;
  }
  // Only the lock holder gets here, so a socket file that exists is stale.
  ::unlink(socketPath.c_str());
  // Created for the owner alone (the folder is private as well).
  const mode_t old = ::umask(0077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(old);
  if (!bound || ::listen(fd, 8) != 0) {
    if (error) *error = socketPath + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  listenNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
  return true;
}

void InstanceServer::Accept() {
  // One notification can stand for several waiting connections; the non-blocking listener ends the
  // loop when none is left.
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;  // none waiting (or a passing error: the next start asks again)
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    peers_[fd] = {notifier, {}};
    // The handler keeps the descriptor and looks the peer up again, so it holds no pointer into
    // the map.
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] { ReadFrom(fd); });
  }
}

void InstanceServer::ReadFrom(int fd) {
  const auto it = peers_.find(fd);
  if (it == peers_.end()) return;
  char buffer[64];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) it->second.received.append(buffer, static_cast<std::size_t>(n));
  // Waits for more only when the read ran dry, at most 64 bytes have come and no line is complete:
  // "rai" stays, and "se\n" completes it at the next call. A connection closed by the other side
  // gives 0 and goes on to the check below.
  if (n < 0 && (errno == EAGAIN || errno == EINTR) && it->second.received.size() <= 64) {
    // Only the one request is known; anything else is ignored.
    if (it->second.received.find('\n') == std::string::npos) return;  // the rest of the line comes later
  }
  // A whole line, the end of the connection, an error or too much: answered and closed.
  std::string& received = it->second.received;
  // With "x\nraise\n" the first round compares "x\n", the second starts at 2 and matches six
  // characters.
  for (std::size_t from = 0, end; (end = received.find('\n', from)) != std::string::npos; from = end + 1)
    if (received.compare(from, end + 1 - from, kRaiseRequest) == 0) {
      // Drop destroys the text that received refers to, so nothing may use it afterwards. A
      // connection raises the window once, however many requests it sent.
      Drop(fd);
      emit raiseRequested();
      return;
    }
  Drop(fd);
}

// Runs inside the notifier's own signal, hence deleteLater; it is disabled at once so that it does
// not watch a closed descriptor. The descriptor comes by value and so outlives the erased map
// entry.
void InstanceServer::Drop(int fd) {
  const auto it = peers_.find(fd);
  if (it == peers_.end()) return;
  it->second.notifier->setEnabled(false);
  it->second.notifier->deleteLater();
  peers_.erase(it);
  ::close(fd);
}

bool AskRunningInstanceToRaise(const std::string& socketPath, int timeoutMs) {
  sockaddr_un address;
  if (!SocketAddress(socketPath, &address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool sent = false;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  const bool connected = rc == 0 || ((errno == EINPROGRESS || errno == EAGAIN) && WaitFor(fd, POLLOUT, timeoutMs));
  if (connected && WaitFor(fd, POLLOUT, timeoutMs)) {
    const std::size_t length = std::strlen(kRaiseRequest);
    // MSG_NOSIGNAL turns a closed other end into an error instead of a SIGPIPE that could end this
    // program. True means the whole line was handed to the socket; no reply is read.
    sent = ::send(fd, kRaiseRequest, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
  }
  ::close(fd);
  return sent;
}
