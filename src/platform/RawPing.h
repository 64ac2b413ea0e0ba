#pragma once
// RawPing: one ICMP echo request to an IPv4 host and the time its answer took.
// The push feed pings its host before every connection attempt and only logs
// the outcome (CDSocket::PingServer); a failed ping stops nothing.
//
// Linux: an unprivileged ping socket (datagram, ICMP) where the system allows
// it – the kernel then sets the identifier and hands over the ICMP message
// without the IP header –, else a raw ICMP socket (root or CAP_NET_RAW), else
// the ping fails. Round trips are measured with TheClock()'s tick.
//
// Failures are returned as the error number of the failing step (LastError,
// per thread): the numbers the feed log has always carried for buffer,
// time-out and unexpected reply, errno for a refused socket or a failed send
// or receive. Holds no data; a ping's socket lives only for that ping. Any
// thread, one ping at a time per thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PingReply {
  std::uint32_t address = 0;  // replying IPv4 address, network order
  int roundTripMs = 0;
};

class RawPing {
 public:
  static constexpr int kErrorNoBuffers = 10055;        // data size below 8
  static constexpr int kErrorTimedOut = 10060;         // no answer within the time-out
  static constexpr int kErrorHostNotFound = 11001;     // the name lookup found no IPv4 address
  static constexpr int kErrorUnexpectedReply = 59;     // no echo reply of ours
  static constexpr std::size_t kHeaderSize = 12;       // type, code, checksum, id, sequence, time stamp
  static constexpr std::size_t kMaxPacket = 1024;

  // How a received packet begins.
  enum class ReplyForm {
    WithIpHeader,  // raw socket: the IP header, then the ICMP message
    IcmpOnly,      // ping socket: the ICMP message alone
  };

  // Pings the host (dotted IPv4 address or name) once; true and the reply
  // filled on success, else false and LastError() says why.
  bool Ping(const std::string& host, PingReply& reply, int timeoutMs, std::uint8_t dataSize) const;
  // The error number of this thread's last failed ping.
  static int LastError();

  // Once per process: fixes the identifier of this process's requests.
  // Nothing to start on Linux: always true.
  static bool Initialise();
  // The low 16 bits of the process id.
  static std::uint16_t Identifier();
  // The echo request (type 8, code 0, checksum 0, identifier, sequence 0, the
  // tick as time stamp, then dataSize bytes 0x45), multi-byte fields in the
  // machine's order. The caller stores the checksum.
  static std::vector<std::uint8_t> FillEchoRequest(std::uint16_t identifier, std::uint32_t tick,
                                                   std::size_t dataSize);
  // The Internet checksum (RFC 1071) of the block, as it lies in memory.
  static std::uint16_t Checksum(const std::uint8_t* data, std::size_t size);
  // 1 when the descriptor has data, 0 after the time-out, -1 on an error (errno).
  static int WaitReadable(int fd, int timeoutMs);
  // Whether the packet is an echo reply (type 0) carrying the identifier (as
  // the two bytes lie in memory) at offset 4 of its ICMP message.
  static bool CheckReply(const std::uint8_t* packet, std::size_t size, ReplyForm form, std::uint16_t identifier);
};
