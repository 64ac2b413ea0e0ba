#include "feeds/CDSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/RawPing.h"

namespace {

constexpr int kPingDataSize = 32;
constexpr int kPingTimeoutMs = 5000;

// The name of the address, or the address dotted.
std::string HostName(std::uint32_t address) {
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = address;
  char name[NI_MAXHOST] = {};
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&from), sizeof from, name, sizeof name, nullptr, 0,
                    NI_NAMEREQD) == 0)
    return name;
  char dotted[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &from.sin_addr, dotted, sizeof dotted);
  return dotted;
}

}  // namespace

std::string CDSocket::PingServer(const std::string& host) {
  const RawPing ping;
  PingReply reply;
  if (!ping.Ping(host, reply, kPingTimeoutMs, kPingDataSize))
    return "Failed in call to ping. GetLastError returns: " + std::to_string(RawPing::LastError());
  return HostName(reply.address) + " replied in RTT: " + std::to_string(reply.roundTripMs) + "ms\n";
}
