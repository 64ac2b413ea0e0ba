/*
 * Offers calls with time-outs on top of a non-blocking IPv4 socket. SendAll and Receive try the
 * system call first and turn to Wait only when it would block; Connect starts the attempt and then
 * waits for writability. Wait answers with a small number that each caller turns into its own
 * result. fd_ is -1 while closed, and Connect and Adopt close an earlier socket before taking a
 * new one. Errors of sending and receiving stay in lastError_, while Connect reports through its
 * Failure argument.
 */
#include "platform/TcpClient.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/HttpRedirect.h"

namespace {

using Steady = std::chrono::steady_clock;

// "host:port" of a "tcp://host:port" target; false when it does not read so.
bool ParseTcpTarget(const std::string& target, TcpEndpoint& endpoint) {
  constexpr std::string_view kScheme = "tcp://";
  if (target.size() <= kScheme.size() || target.compare(0, kScheme.size(), kScheme) != 0) return false;
  std::string rest = target.substr(kScheme.size());
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  // The last colon divides host from port, so the port is whatever follows it.
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size()) return false;
  unsigned long port = 0;
  for (std::size_t i = colon + 1; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    port = port * 10 + static_cast<unsigned long>(rest[i] - '0');
    // Checked after each digit, so the number never passes 655359 and cannot overflow, however
    // long the text is.
    if (port > 65535) return false;
  }
  if (port == 0) return false;
  endpoint.host = rest.substr(0, colon);
  endpoint.port = static_cast<std::uint16_t>(port);
  return true;
}

}  // namespace

std::string SystemErrorText(int error) {
  char buffer[256] = {};
  // GNU strerror_r returns the text (maybe not in buffer).
  return ::strerror_r(error, buffer, sizeof buffer);
}

TcpEndpoint MapTcpEndpoint(const std::string& host, std::uint16_t port) {
  const std::string from = "tcp://" + host + ":" + std::to_string(port);
  const std::string to = MapHttpRedirect(from);
  TcpEndpoint mapped;
  if (to != from && ParseTcpTarget(to, mapped)) return mapped;
  return {host, port};
}

TcpClient::~TcpClient() { Close(); }

void TcpClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TcpClient::Adopt(int fd) {
  Close();
  fd_ = fd;
  // SendAll passes no MSG_DONTWAIT, so an adopted blocking socket could hold it past its time-out.
  const int flags = ::fcntl(fd_, F_GETFL, 0);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

std::string TcpClient::LastErrorText() const { return SystemErrorText(lastError_); }

int TcpClient::Wait(short events, std::chrono::milliseconds timeout, const std::atomic<bool>* run) {
  // The deadline is fixed once, so neither slices nor interrupted polls lengthen the wait.
  const Steady::time_point until = Steady::now() + timeout;
  for (;;) {
    // Tested before each slice, so a dropped flag is noticed within about 50 ms and wins over a
    // time-out.
    if (run && !run->load()) return -2;
    // Rounding up keeps the last fraction: 0.4 ms left becomes a poll of 1 ms instead of an early
    // time-out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now());
    if (left.count() <= 0) return 0;
    pollfd entry{fd_, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, kSlice).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      lastError_ = errno;
      return -1;
    }
    // poll also counts an error or hang-up as ready; the caller's next system call brings out
    // which it was.
    if (ready > 0) return 1;
  }
}

bool TcpClient::Connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                        const std::atomic<bool>* run, Failure& failure) {
  Close();
  failure = {};
  const TcpEndpoint target = MapTcpEndpoint(host, port);
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd_ < 0) {
    failure = {Failure::Step::Create, errno, SystemErrorText(errno)};
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(target.port);
  // c_str() would end at an embedded zero and look up a different, shorter name, so such a host is
  // refused as unknown.
  const int looked = target.host.find('\0') != std::string::npos
                         ? EAI_NONAME
                         : ::getaddrinfo(target.host.c_str(), service.c_str(), &hints, &found);
  if (looked != 0 || !found) {
    if (found) ::freeaddrinfo(found);
    failure = {Failure::Step::Resolve, looked, ::gai_strerror(looked)};
    Close();
    return false;
  }
  int result = ::connect(fd_, found->ai_addr, found->ai_addrlen);
  ::freeaddrinfo(found);
  int error = result == 0 ? 0 : errno;
  // EINPROGRESS is the normal answer of a non-blocking connect: the attempt goes on in the
  // background.
  if (result != 0 && error == EINPROGRESS) {
    const int ready = Wait(POLLOUT, timeout, run);
    if (ready == 1) {
      socklen_t size = sizeof error;
      // Writable only means that the attempt has ended. SO_ERROR tells how, and replaces
      // EINPROGRESS in error with 0 on success.
      if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    } else {
      error = ready == 0 ? ETIMEDOUT : ready == -2 ? ECANCELED : lastError_;
    }
  }
  if (error != 0) {
    failure = {Failure::Step::Connect, error, SystemErrorText(error)};
    Close();
    return false;
  }
  return true;
}

bool TcpClient::SendAll(std::string_view data, std::chrono::milliseconds timeout, const std::atomic<bool>* run) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return false;
  }
  const Steady::time_point until = Steady::now() + timeout;
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a closed peer into EPIPE; the SIGPIPE sent otherwise ends the process by
    // default.
    const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      // send may take only a part: if 600 of 1000 bytes went out, the next round offers the
      // remaining 400.
      data.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Only the rest of the overall time is granted, so many partial sends together still keep to
      // one time-out.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now());
      const int ready = Wait(POLLOUT, std::max(left, std::chrono::milliseconds(0)), run);
      if (ready == 1) continue;
      if (ready == 0) lastError_ = ETIMEDOUT;
      if (ready == -2) lastError_ = ECANCELED;
      return false;
    }
    lastError_ = sent < 0 ? errno : EPIPE;
    return false;
  }
  return true;
}

TcpClient::Received TcpClient::Receive(char* buffer, std::size_t capacity, std::size_t& got,
                                       std::chrono::milliseconds timeout, const std::atomic<bool>* run) {
  got = 0;
  if (fd_ < 0) {
    lastError_ = EBADF;
    return Received::Error;
  }
  const Steady::time_point until = Steady::now() + timeout;
  for (;;) {
    // Receiving comes before waiting, so bytes already there are delivered even with a zero
    // time-out or a dropped flag. The capacity must be above zero, since an empty receive returns
    // 0 and would read as Closed.
    const ssize_t n = ::recv(fd_, buffer, capacity, MSG_DONTWAIT);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return Received::Data;
    }
    if (n == 0) return Received::Closed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      lastError_ = errno;
      return Received::Error;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now());
    const int ready = Wait(POLLIN, std::max(left, std::chrono::milliseconds(0)), run);
    if (ready == 0) {
      lastError_ = ETIMEDOUT;
      return Received::TimedOut;
    }
    // Unlike SendAll, a stop leaves lastError_ as it was.
    if (ready == -2) return Received::Stopped;
    if (ready < 0) return Received::Error;
  }
}
