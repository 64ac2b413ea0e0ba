// The ICMP echo: request bytes, the Internet checksum, the reply check on
// crafted packets of both socket forms, the early failures, and one live ping
// of 127.0.0.1 where this system lets us open an ICMP socket.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/RawPing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RawPing, EchoRequestBytes) {
  const Bytes request = RawPing::FillEchoRequest(0x1234, 0x01020304, 8);
  const Bytes expected = {8,    0,    0,    0,    0x34, 0x12, 0,    0,    0x04, 0x03,
                          0x02, 0x01, 0x45, 0x45, 0x45, 0x45, 0x45, 0x45, 0x45, 0x45};
  EXPECT_EQ(request, expected);
  EXPECT_EQ(RawPing::FillEchoRequest(1, 2, 32).size(), 44u);
}

// The example of RFC 1071: the words 0001 f203 f4f5 f6f7 sum to ddf2, whose
// complement 220d goes into the packet as the bytes 22 0d.
TEST(RawPing, ChecksumOfTheRfcExample) {
  const Bytes block = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
  const std::uint16_t sum = RawPing::Checksum(block.data(), block.size());
  std::uint8_t stored[2];
  std::memcpy(stored, &sum, 2);
  EXPECT_EQ(stored[0], 0x22);
  EXPECT_EQ(stored[1], 0x0d);
  // An odd last byte counts as if followed by a zero byte.
  const Bytes odd = {0x00, 0x01, 0xf2};
  const Bytes padded = {0x00, 0x01, 0xf2, 0x00};
  EXPECT_EQ(RawPing::Checksum(odd.data(), odd.size()), RawPing::Checksum(padded.data(), padded.size()));
  // A request with its checksum stored sums to zero.
  Bytes request = RawPing::FillEchoRequest(0xBEEF, 123456789, 33);
  const std::uint16_t check = RawPing::Checksum(request.data(), request.size());
  std::memcpy(&request[2], &check, 2);
  EXPECT_EQ(RawPing::Checksum(request.data(), request.size()), 0);
}

// An echo reply: type, code, checksum, identifier bytes as given, sequence.
Bytes Icmp(std::uint8_t type, std::uint8_t id0, std::uint8_t id1) { return {type, 0, 0, 0, id0, id1, 0, 0}; }

Bytes WithIpHeader(const Bytes& icmp, std::uint8_t headerWords = 5) {
  Bytes packet(headerWords * 4u, 0);
  packet[0] = static_cast<std::uint8_t>(0x40 | headerWords);
  packet.insert(packet.end(), icmp.begin(), icmp.end());
  return packet;
}

TEST(RawPing, CheckReplyOnCraftedPackets) {
  using Form = RawPing::ReplyForm;
  std::uint16_t ours;
  const std::uint8_t idBytes[2] = {0x34, 0x12};
  std::memcpy(&ours, idBytes, 2);
  Bytes shortIcmp = Icmp(0, 0x34, 0x12);
  shortIcmp.pop_back();
  const struct {
    const char* name;
    Bytes packet;
    Form form;
    bool ours;
  } rows[] = {
      {"raw reply", WithIpHeader(Icmp(0, 0x34, 0x12)), Form::WithIpHeader, true},
      {"raw reply after options", WithIpHeader(Icmp(0, 0x34, 0x12), 6), Form::WithIpHeader, true},
      {"raw echo request", WithIpHeader(Icmp(8, 0x34, 0x12)), Form::WithIpHeader, false},
      {"raw wrong identifier", WithIpHeader(Icmp(0, 0x12, 0x34)), Form::WithIpHeader, false},
      {"raw short", WithIpHeader(shortIcmp), Form::WithIpHeader, false},
      {"raw nothing", Bytes{}, Form::WithIpHeader, false},
      {"raw header longer than packet", Bytes{0x4F, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Form::WithIpHeader, false},
      {"ping reply", Icmp(0, 0x34, 0x12), Form::IcmpOnly, true},
      {"ping unreachable", Icmp(3, 0x34, 0x12), Form::IcmpOnly, false},
      {"ping wrong identifier", Icmp(0, 0x34, 0x13), Form::IcmpOnly, false},
      {"ping short", shortIcmp, Form::IcmpOnly, false},
      // Read as an ICMP message, an IP header is no echo reply.
      {"raw packet read as ping", WithIpHeader(Icmp(0, 0x34, 0x12)), Form::IcmpOnly, false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(RawPing::CheckReply(row.packet.data(), row.packet.size(), row.form, ours), row.ours) << row.name;
}

TEST(RawPing, FailuresBeforeAnythingIsSent) {
  const RawPing ping;
  PingReply reply;
  // Data size 7 fails before the host is even looked at.
  EXPECT_FALSE(ping.Ping("", reply, 5000, 7));
  EXPECT_EQ(RawPing::LastError(), RawPing::kErrorNoBuffers);
  EXPECT_FALSE(ping.Ping("", reply, 5000, 32));
  EXPECT_EQ(RawPing::LastError(), RawPing::kErrorHostNotFound);
  EXPECT_FALSE(ping.Ping(std::string("127.0.0.1\0x", 11), reply, 5000, 32));
  EXPECT_EQ(RawPing::LastError(), RawPing::kErrorHostNotFound);
}

TEST(RawPing, WaitReadableTimesOutAndSeesData) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(RawPing::WaitReadable(pair[0], 0), 0);
  ASSERT_EQ(::write(pair[1], "x", 1), 1);
  EXPECT_EQ(RawPing::WaitReadable(pair[0], 1000), 1);
  ::close(pair[0]);
  ::close(pair[1]);
}

bool NoIcmpSocket(int error) {
  return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == EAFNOSUPPORT;
}

TEST(RawPing, LivePingOfLoopback) {
  const RawPing ping;
  PingReply reply;
  const bool ok = ping.Ping("127.0.0.1", reply, 2000, 32);
  if (!ok && NoIcmpSocket(RawPing::LastError())) GTEST_SKIP() << "no ICMP socket on this system";
  ASSERT_TRUE(ok) << RawPing::LastError();
  EXPECT_EQ(reply.address, htonl(INADDR_LOOPBACK));
  EXPECT_GE(reply.roundTripMs, 0);
  EXPECT_LT(reply.roundTripMs, 2000);
}

}  // namespace
