#include "app/SingleInstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FsPath.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRaiseRequest = "raise\n";

// The folder must be ours alone: a real folder (no link), owned by this user,
// open to nobody else. /tmp is shared, so someone else may have made the name.
bool MakePrivateFolder(const std::string& folder, std::string* error) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    *error = folder + ": kein eigenes Verzeichnis";
    return false;
  }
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
  fs::path normal = fs::weakly_canonical(p, ec);
  if (ec) normal = p.lexically_normal();
  std::string text = normal.native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // FNV-1a, 64 bits.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

SingleInstanceGuard::SingleInstanceGuard(const std::string& dataRoot, std::string runtimeFolder)
    : runtimeFolder_(runtimeFolder.empty() ? DefaultRuntimeFolder() : std::move(runtimeFolder)) {
  const std::string base = runtimeFolder_ + "/kolibra-tamaro-" + KeyFor(dataRoot);
  lockPath_ = base + ".lock";
  socketPath_ = base + ".sock";
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

SingleInstanceGuard::Result SingleInstanceGuard::TryAcquire(std::string* error) {
  std::string reason;
  if (fd_ >= 0) return Result::Acquired;
  if (!MakePrivateFolder(runtimeFolder_, &reason)) {
    if (error) *error = reason;
    return Result::Unavailable;
  }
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
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::HeldByOther;
    if (error) *error = lockPath_ + ": " + std::strerror(err);
    return Result::Unavailable;
  }
  fd_ = fd;
  // The holder's process id, for whoever looks.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
  }
  return Result::Acquired;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // Only the one request is known; anything else is ignored.
        while (socket->canReadLine()) {
          const QByteArray line = socket->readLine(64);
          if (line == kRaiseRequest) emit raiseRequested();
        }
        if (socket->bytesAvailable() > 64) socket->abort();
      });
    }
  });
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const std::string& socketPath, std::string* error) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(socketPath));
  // Only the lock holder gets here, so a socket file that exists is stale.
  QLocalServer::removeServer(name);
  if (server_->listen(name)) return true;
  if (error) *error = socketPath + ": " + server_->errorString().toLocal8Bit().toStdString();
  return false;
}

bool AskRunningInstanceToRaise(const std::string& socketPath, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QFile::decodeName(QByteArray::fromStdString(socketPath)));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRaiseRequest);
  const bool sent = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return sent;
}
