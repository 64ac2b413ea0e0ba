#pragma once
// One running program per data folder. Windows kept a named mutex; here the
// first instance holds an exclusive lock (flock) on a file in the user's
// runtime folder and listens on a local socket beside it. A second start
// finds the lock taken, asks the first instance through the socket to bring
// its window to the front, tells the dealer and ends.
//
// The names carry a hash of the data folder, so two data folders
// (TAMARO_DATA_DIR) run side by side. The kernel drops the lock when a
// process ends, so an instance that crashed never blocks the next start.
#include <QObject>
#include <map>
#include <string>

class QSocketNotifier;

class SingleInstanceGuard {
 public:
  enum class Result {
    Acquired,     // this is the only instance; the lock is held until destruction
    HeldByOther,  // another instance runs with the same data folder
    Unavailable,  // the runtime folder or the lock file cannot be used
  };

  // dataRoot: the data folder (Windows-1252 text); runtimeFolder: where lock
  // and socket go (native bytes), DefaultRuntimeFolder() when empty;
  // fallbackFolder: where they go when the runtime folder cannot be used
  // (native bytes; empty: nowhere else). The start passes
  // PrivateFolderFor(dataRoot), so another user who made the runtime folder's
  // name first cannot switch the rule off.
  explicit SingleInstanceGuard(const std::string& dataRoot, std::string runtimeFolder = {},
                               std::string fallbackFolder = {});
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // Takes the lock without waiting, in the runtime folder or, when that
  // cannot be used, in the fallback folder. *error says why for Unavailable
  // (for both places), and why the runtime folder was passed over when the
  // lock is taken in the fallback folder.
  Result TryAcquire(std::string* error = nullptr);
  bool Holds() const { return fd_ >= 0; }
  // Lock and socket are those of the fallback folder.
  bool InFallbackFolder() const { return inFallback_; }

  const std::string& LockPath() const { return lockPath_; }
  const std::string& SocketPath() const { return socketPath_; }

  // $XDG_RUNTIME_DIR when set and absolute, else /tmp/kolibra-tamaro-<uid>.
  static std::string DefaultRuntimeFolder();
  // The data folder's own place for lock and socket: its sub-folder
  // ".einzelstart" (native bytes), made 0700 when used.
  static std::string PrivateFolderFor(const std::string& dataRoot);
  // 16 hexadecimal digits naming the data folder (its absolute, normalised path).
  static std::string KeyFor(const std::string& dataRoot);

 private:
  // Lock and socket in `folder`.
  Result TryAcquireIn(const std::string& folder, std::string* error);

  std::string key_;
  std::string runtimeFolder_;
  std::string fallbackFolder_;
  bool inFallback_ = false;
  std::string lockPath_;
  std::string socketPath_;
  int fd_ = -1;
};

// The first instance's end of the socket: emits raiseRequested when a later
// start asks for the window.
// A plain Unix socket (owner only) watched by the event loop: the start-up
// does not load a network library for it.
class InstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit InstanceServer(QObject* parent = nullptr);
  ~InstanceServer() override;
  // Replaces a socket file left by a crashed instance and listens. False (with
  // *error) when it cannot listen; the program then runs without it.
  bool Listen(const std::string& socketPath, std::string* error = nullptr);

 signals:
  void raiseRequested();

 private:
  void Accept();
  void ReadFrom(int fd);
  void Drop(int fd);

  int listenFd_ = -1;
  QSocketNotifier* listenNotifier_ = nullptr;
  struct Peer {
    QSocketNotifier* notifier;
    std::string received;
  };
  std::map<int, Peer> peers_;  // accepted connections by descriptor
};

// The second start's end: connects and asks for the window. False when no
// instance answers within the time.
bool AskRunningInstanceToRaise(const std::string& socketPath, int timeoutMs);
