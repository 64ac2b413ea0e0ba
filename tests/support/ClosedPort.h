#pragma once
// A port on 127.0.0.1 on which nothing listens, for the "server not
// reachable" cases: the kernel hands out a free port, which is closed again
// at once, so a connection to it is refused.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

inline int ClosedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// "http://127.0.0.1:<closed port>".
inline std::string ClosedLoopbackOrigin() { return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()); }
