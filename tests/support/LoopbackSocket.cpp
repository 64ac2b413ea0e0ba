/*
 * Socket waits for the test servers, cut into poll slices of kSlice so that a thread looks at its
 * stop flag every 20 ms and can be joined soon after the flag is set. A server takes its listener
 * from ListenLoopback, calls AcceptWithinSlice in its own loop, then waits and sends on the
 * accepted descriptor. The caller owns and closes the descriptors handed out.
 */
#include "support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace loopback {

bool SendAll(int fd, std::string_view data, const std::atomic<bool>& stop) {
  const auto until = Steady::now() + std::chrono::seconds(10);
  while (!data.empty()) {
    if (stop.load() || Steady::now() > until) return false;
    pollfd p{fd, POLLOUT, 0};
    int pr = poll(&p, 1, static_cast<int>(kSlice.count()));
    if (pr < 0 && errno != EINTR) return false;
    // A slice that ran out or a signal leads back to the loop head, where stop and deadline are
    // checked.
    if (pr <= 0) continue;
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE.
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WaitReadable(int fd, Steady::time_point until, const std::atomic<bool>& stop) {
  while (!stop.load() && Steady::now() < until) {
    pollfd p{fd, POLLIN, 0};
    int pr = poll(&p, 1, static_cast<int>(kSlice.count()));
    if (pr < 0 && errno != EINTR) return false;
    if (pr > 0) return true;
  }
  return false;
}

int ListenLoopback(int& port, int backlog) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, backlog) != 0) {
    close(fd);
    return -1;
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

int AcceptWithinSlice(int listenFd) {
  pollfd p{listenFd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(kSlice.count())) <= 0) return -1;
  return accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace loopback
