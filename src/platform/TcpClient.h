#pragma once
// TcpClient: one plain TCP connection over POSIX sockets, for the live push
// feed. It resolves the host (IPv4), connects, sends a block and receives
// blocks, each within a time-out. Every wait polls in short slices (kSlice)
// and ends at once when the caller's run flag drops to false, so a stop never
// waits for a time-out.
//
// The redirect table of the HTTP transport (HttpRedirect.h) applies here as
// well: an entry "tcp://host:port=tcp://127.0.0.1:port" sends a connection for
// host:port to the mapped address. Only the client sees the mapping; the
// caller keeps (and sends and logs) the configured host.
//
// Threads: one client belongs to one thread at a time; nothing is shared.
// The socket is closed by Close or the destructor.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A host and port to connect to.
struct TcpEndpoint {
  std::string host;
  std::uint16_t port = 0;
};

// The endpoint a connection for host:port really goes to: the redirect table's
// "tcp://host:port" entry when there is one (host letters without case), else
// host:port itself. A target that does not read "tcp://host:port" is ignored.
TcpEndpoint MapTcpEndpoint(const std::string& host, std::uint16_t port);

class TcpClient {
 public:
  static constexpr std::chrono::milliseconds kSlice{50};

  // How a connection attempt failed; code is errno, or the lookup's result
  // for Step::Resolve.
  struct Failure {
    enum class Step { None, Create, Resolve, Connect } step = Step::None;
    int code = 0;
    std::string message;  // the system's text for the code
  };

  enum class Received {
    Data,      // bytes arrived
    Closed,    // the peer closed the connection (a receive of 0 bytes)
    TimedOut,  // nothing arrived within the time-out
    Stopped,   // the run flag dropped
    Error,     // the system reported an error (LastError)
  };

  TcpClient() = default;
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Connects to the mapped endpoint of host:port within the time-out. A
  // false run flag ends the attempt (step Connect, code ECANCELED).
  bool Connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
               const std::atomic<bool>* run, Failure& failure);
  // Takes an open stream socket (one end of a socket pair in tests and
  // benchmarks); the client owns it from now on.
  void Adopt(int fd);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // Sends every byte within the time-out; false (LastError set) otherwise.
  bool SendAll(std::string_view data, std::chrono::milliseconds timeout, const std::atomic<bool>* run);
  // Receives at most `capacity` bytes into `buffer`, waiting at most
  // `timeout` for the first one. `got` is the number of bytes on Data.
  Received Receive(char* buffer, std::size_t capacity, std::size_t& got, std::chrono::milliseconds timeout,
                   const std::atomic<bool>* run);

  int LastError() const { return lastError_; }
  // The system's text for LastError ("Connection timed out", ...).
  std::string LastErrorText() const;

 private:
  // Waits for the events; 1 ready, 0 time-out, -1 error, -2 stopped.
  int Wait(short events, std::chrono::milliseconds timeout, const std::atomic<bool>* run);

  int fd_ = -1;
  int lastError_ = 0;
};

// The system's message for an errno value.
std::string SystemErrorText(int error);
