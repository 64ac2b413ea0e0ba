#include "platform/RawPing.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace {

thread_local int t_lastError = 0;

// Packets looked at per ping at most: a host that receives a lot of other
// ICMP traffic cannot keep a raw-socket ping reading for ever.
constexpr int kMaxPacketsPerPing = 64;

bool Fail(int error) {
  t_lastError = error;
  return false;
}

class SocketHolder {
 public:
  explicit SocketHolder(int fd) : fd_(fd) {}
  ~SocketHolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  SocketHolder(const SocketHolder&) = delete;
  SocketHolder& operator=(const SocketHolder&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A dotted address as it stands, else the first IPv4 address of the name.
bool Resolve(const std::string& host, in_addr& address) {
  if (host.empty() || host.find('\0') != std::string::npos) return false;
  if (::inet_pton(AF_INET, host.c_str(), &address) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return true;
}

// A ping socket where the system allows one, else a raw socket; -1 (errno
// set) when neither opens.
int OpenIcmpSocket(RawPing::ReplyForm& form) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) {
    form = RawPing::ReplyForm::IcmpOnly;
    return fd;
  }
  fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  form = RawPing::ReplyForm::WithIpHeader;
  return fd;
}

int RemainingMs(std::uint64_t deadline) {
  const std::uint64_t now = TheClock().TickMs();
  return now >= deadline ? 0 : static_cast<int>(deadline - now);
}

}  // namespace

int RawPing::LastError() { return t_lastError; }

bool RawPing::Initialise() {
  static const bool initialised = [] {
    (void)Identifier();
    return true;
  }();
  return initialised;
}

std::uint16_t RawPing::Identifier() {
  static const std::uint16_t identifier = static_cast<std::uint16_t>(::getpid() & 0xFFFF);
  return identifier;
}

std::vector<std::uint8_t> RawPing::FillEchoRequest(std::uint16_t identifier, std::uint32_t tick,
                                                   std::size_t dataSize) {
  std::vector<std::uint8_t> request(kHeaderSize + dataSize, 0x45);
  request[0] = 8;  // echo request
  request[1] = 0;
  request[2] = request[3] = 0;
  std::memcpy(&request[4], &identifier, 2);
  request[6] = request[7] = 0;  // sequence number
  std::memcpy(&request[8], &tick, 4);
  return request;
}

std::uint16_t RawPing::Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t sum = 0;
  std::size_t i = 0;
  for (; i + 1 < size; i += 2) {
    std::uint16_t word;
    std::memcpy(&word, data + i, 2);
    sum += word;
  }
  if (i < size) {
    const std::uint8_t last[2] = {data[i], 0};
    std::uint16_t word;
    std::memcpy(&word, last, 2);
    sum += word;
  }
  sum = (sum >> 16) + (sum & 0xFFFF);
  sum += sum >> 16;
  return static_cast<std::uint16_t>(~sum);
}

int RawPing::WaitReadable(int fd, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return -1;
    return ready == 0 ? 0 : 1;
  }
}

bool RawPing::CheckReply(const std::uint8_t* packet, std::size_t size, ReplyForm form, std::uint16_t identifier) {
  std::size_t offset = 0;
  if (form == ReplyForm::WithIpHeader) {
    if (size < 1) return false;
    offset = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
  }
  if (size < offset + 8) return false;
  const std::uint8_t* icmp = packet + offset;
  if (icmp[0] != 0) return false;  // echo reply
  std::uint16_t id;
  std::memcpy(&id, icmp + 4, 2);
  return id == identifier;
}

bool RawPing::Ping(const std::string& host, PingReply& reply, int timeoutMs, std::uint8_t dataSize) const {
  if (dataSize < 8) return Fail(kErrorNoBuffers);
  Initialise();
  in_addr address{};
  if (!Resolve(host, address)) return Fail(kErrorHostNotFound);
  ReplyForm form;
  const SocketHolder socket(OpenIcmpSocket(form));
  if (socket.get() < 0) return Fail(errno);

  std::vector<std::uint8_t> request =
      FillEchoRequest(Identifier(), static_cast<std::uint32_t>(TheClock().TickMs()), dataSize);
  const std::uint16_t checksum = Checksum(request.data(), request.size());
  std::memcpy(&request[2], &checksum, 2);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = address;
  const std::uint64_t start = TheClock().TickMs();
  const std::uint64_t deadline = start + static_cast<std::uint64_t>(timeoutMs < 0 ? 0 : timeoutMs);
  if (::sendto(socket.get(), request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) < 0)
    return Fail(errno);

  // A ping socket's requests carry the kernel's identifier: the socket's port.
  std::uint16_t identifier = Identifier();
  if (form == ReplyForm::IcmpOnly) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &length) < 0) return Fail(errno);
    identifier = local.sin_port;
  }

  // Other ICMP packets (a raw socket sees them all, our own request to a
  // local address included) are passed over until ours arrives.
  bool sawOther = false;
  std::uint8_t packet[kMaxPacket];
  for (int examined = 0; examined < kMaxPacketsPerPing; ++examined) {
    const int ready = WaitReadable(socket.get(), RemainingMs(deadline));
    if (ready < 0) return Fail(errno);
    if (ready == 0) return Fail(sawOther ? kErrorUnexpectedReply : kErrorTimedOut);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t received =
        ::recvfrom(socket.get(), packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (received < 0) return Fail(errno);
    if (!CheckReply(packet, static_cast<std::size_t>(received), form, identifier)) {
      sawOther = true;
      continue;
    }
    reply.address = from.sin_addr.s_addr;
    reply.roundTripMs = static_cast<int>(TheClock().TickMs() - start);
    return true;
  }
  return Fail(kErrorUnexpectedReply);
}
