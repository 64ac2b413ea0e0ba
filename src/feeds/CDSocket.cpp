/*
 * Runs one feed connection from connect to close and cuts its bytes into ads on the way. The
 * handshake steps leave an open socket and any stream bytes that came along with the answer;
 * RequestLoop takes those bytes first and then reads block after block. TakeBlock joins blocks
 * into lines, TakeLine joins lines into one ad's text, and the next chunk length line makes HandOn
 * parse, mark and dispatch it. The object is reused from run to run, so the stream buffers and the
 * ad timer are reset when the loop starts, while the ad count and highest id carry on.
 */
#include "feeds/CDSocket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>

#include "config/ApplicationConfig.h"
#include "core/Convert.h"
#include "core/DataVolumeCounter.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "feeds/CDJsonParser.h"
#include "feeds/CDSocketFeed.h"
#include "feeds/CDSocketStatus.h"
#include "feeds/CDVehicleDispatcher.h"
#include "platform/Clock.h"
#include "platform/RawPing.h"
#include "platform/Sleeper.h"

namespace {

constexpr int kPingDataSize = 32;
constexpr int kPingTimeoutMs = 5000;
// The pause after each hit handed to the main window.
constexpr std::chrono::milliseconds kHitPause{2};

constexpr std::string_view kBlanks = " \t\r\n\v\f";

// The result is a view into the argument, so it must not outlive the text behind it. Once a
// non-blank is found, the search from the end finds one too, so the length is at least 1.
std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Where the handshake answer ends: after the line end of the line that
// follows the chunk length line; npos while that has not arrived.
std::size_t AnswerEnd(std::string_view answer) {
  // For "HTTP/1.1 200 OK\r\n\r\n2\r\nok\r\n" the header end is at 15, the length line starts at 19
  // and ends at 21, the body line ends at 25, and the result is 26.
  const std::size_t head = answer.find("\r\n\r\n");
  if (head == std::string_view::npos) return std::string_view::npos;
  const std::size_t lengthEnd = answer.find('\n', head + 4);
  if (lengthEnd == std::string_view::npos) return std::string_view::npos;
  const std::size_t bodyEnd = answer.find('\n', lengthEnd + 1);
  return bodyEnd == std::string_view::npos ? std::string_view::npos : bodyEnd + 1;
}

// The answer is all there: its body line arrived, or its headers did and the
// status says no (a refusal needs no body).
bool AnswerComplete(std::string_view answer) {
  if (AnswerEnd(answer) != std::string_view::npos) return true;
  // The status is read only after the header end has arrived, so a half-received status line is
  // not taken for a refusal.
  return answer.find("\r\n\r\n") != std::string_view::npos && CDSocket::GetHttpStatus(answer) != "200";
}

void LogSocketError(const std::string& message) { TheLogger().LogSocket("Critical: Socket Error: " + message + "\n"); }

// The name of the address, or the address dotted.
std::string HostName(std::uint32_t address) {
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = address;
  char name[NI_MAXHOST] = {};
  // NI_NAMEREQD makes the lookup fail when the address has no name, which leads to the dotted form
  // below.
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

CDSocket::CDSocket() { LastVehicleTime().store(0); }

bool CDSocket::StartWinsock() { return true; }

bool CDSocket::Connect(const CDSocketFeed& feed) {
  // Copied on each connect, so a run uses the settings as they stood at its start.
  // SendAuthentification builds its request from these copies and therefore needs Connect first.
  port_ = feed.port;
  host_ = feed.host;
  customerId_ = feed.customerId;
  clientVersion_ = feed.clientVersion;
  TcpClient::Failure failure;
  if (socket_.Connect(host_, port_, limits_.connectTimeout, &running, failure)) return true;
  switch (failure.step) {
    case TcpClient::Failure::Step::Create:
      TheLogger().LogSocket("Critical: Could not create Socket. Code: " + std::to_string(failure.code) + "\n");
      break;
    case TcpClient::Failure::Step::Resolve:
      TheLogger().LogSocket("Critical: getaddrinfo failed: " + std::to_string(failure.code) + "\n");
      break;
    default:
      LogSocketError(failure.message);
      break;
  }
  return false;
}

std::string CDSocket::BuildHandshake(const std::string& host, const std::string& customerId,
                                     const std::string& clientVersion, bool allVehicles) {
  std::string request = "GET / HTTP/1.1\r\n";
  request += "Host: " + host + "\r\n";
  request += "klid: " + customerId + "\r\n";
  request += "cversion: " + clientVersion + "\r\n";
  request += "srvtype: 1\r\n";
  if (allVehicles) request += "alle_Fahrzeuge: 1\r\n";
  request += "Connection: keep-alive\r\n";
  // The empty line ends the header block; without it the server would go on waiting for more
  // headers.
  request += "\r\n";
  return request;
}

bool CDSocket::SendAuthentification() {
  const std::string request =
      BuildHandshake(host_, customerId_, clientVersion_, theConfig.showAllChangedVehicleMobile);
  if (socket_.SendAll(request, limits_.receiveTimeout, &running)) return true;
  TheLogger().LogSocket("Critical: Authentification send failed.");
  socket_.Close();
  return false;
}

bool CDSocket::ReceiveAuthentification() {
  using Steady = std::chrono::steady_clock;
  // One deadline covers the whole answer. If the time-out is 30 s and 12 s have gone by, the next
  // read may wait 18 s, so a server sending single bytes cannot stretch the handshake.
  const Steady::time_point until = Steady::now() + limits_.receiveTimeout;
  std::string answer;
  char block[kBlockSize];
  while (answer.size() < limits_.maxAnswer && !AnswerComplete(answer)) {
    // Rounding up turns a rest of 0.4 ms into 1 ms instead of 0, and a deadline already passed
    // gives 0, not a negative wait.
    const auto left = std::max(std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now()),
                               std::chrono::milliseconds(0));
    std::size_t got = 0;
    // The read is capped by the room left: with 8000 of 8192 bytes received it asks for at most
    // 192, so the answer cannot outgrow its bound. The loop condition keeps that room above 0.
    const TcpClient::Received r =
        socket_.Receive(block, std::min(kBlockSize, limits_.maxAnswer - answer.size()), got, left, &running);
    if (r == TcpClient::Received::Data) {
      answer.append(block, got);
      continue;
    }
    if (r == TcpClient::Received::Stopped) {
      socket_.Close();
      return false;
    }
    if (r == TcpClient::Received::Error) {
      LogSocketError(socket_.LastErrorText());
      socket_.Close();
      return false;
    }
    break;  // closed or timed out: judge what came
  }
  if (answer.empty()) {
    TheLogger().LogSocket("Critical: Authentification failed. Server gave no response.\n");
    socket_.Close();
    return false;
  }
  const std::string status = GetHttpStatus(answer);
  if (status != "200") {
    TheLogger().LogSocket("Critical: Authentification failed. HTTP Status:" + status + "\n");
    std::size_t from = 0;
    // Cuts at "\r", so the "\n" stays at the front of the following piece. A "\r" at the very end
    // sets `from` to the size, for which substr still gives an empty text.
    for (;;) {
      const std::size_t cr = answer.find('\r', from);
      TheLogger().LogSocket(answer.substr(from, cr == std::string::npos ? std::string::npos : cr - from));
      if (cr == std::string::npos) break;
      from = cr + 1;
    }
    socket_.Close();
    return false;
  }
  if (GetAnswerBody(answer) != "ok") {
    socket_.Close();
    return false;
  }
  // AnswerEnd cannot be npos here: GetAnswerBody finds "ok" only when the header end and both line
  // ends are present. An npos would make substr throw.
  leftover_ = answer.substr(AnswerEnd(answer));
  return true;
}

std::string CDSocket::GetHttpStatus(std::string_view answer) {
  const std::size_t http = answer.find("HTTP");
  // The 9 skips "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives "200". The size check keeps substr from
  // throwing on an answer cut off before that point.
  if (http == std::string_view::npos || http + 9 > answer.size()) return {};
  const std::string_view rest = answer.substr(http + 9);
  const std::size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return {};
  return std::string(rest.substr(0, blank));
}

std::string CDSocket::GetAnswerBody(std::string_view answer) {
  const std::size_t head = answer.find("\r\n\r\n");
  if (head == std::string_view::npos) return {};
  std::string_view rest = answer.substr(head + 4);
  const std::size_t lengthEnd = rest.find('\n');
  if (lengthEnd == std::string_view::npos) return {};
  rest = rest.substr(lengthEnd + 1);
  const std::size_t bodyEnd = rest.find('\n');
  if (bodyEnd == std::string_view::npos) return {};
  // The line still carries the "\r" before its "\n"; trimming drops it so that the comparison with
  // "ok" holds.
  return std::string(Trim(rest.substr(0, bodyEnd)));
}

void CDSocket::End(int status) {
  socket_.Close();
  CurrentSocketStatus().store(status);
}

void CDSocket::NoteAdTime() {
  LastVehicleTime().store(static_cast<std::int64_t>(NowTime()));
  lastAdTickMs_ = TheClock().TickMs();
}

bool CDSocket::AdsOverdue() const {
  // A negative limit counts as 0, and 0 is overdue at once because the comparison includes
  // equality. The default of 3600 s becomes 3,600,000 ms.
  const std::int64_t limitSeconds = std::max<std::int64_t>(limits_.maxSecondsWithoutAd, 0);
  const std::uint64_t limitMs = static_cast<std::uint64_t>(limitSeconds) * 1000;
  return TheClock().TickMs() - lastAdTickMs_ >= limitMs;
}

void CDSocket::RequestLoop(const CDSocketFeed& feed) {
  // Must come before the first AdsOverdue: the tick left by an earlier run could be over an hour
  // old and would end the new connection after its first block.
  NoteAdTime();
  CurrentSocketStatus().store(CDSocketStatusRunLoopRunning);
  ResetStream();
  // These bytes may hold whole lines or the start of one, so they go through TakeBlock before
  // anything is received; otherwise the first line would lack its beginning. The clear leaves the
  // member empty whatever state the move left it in.
  const std::string first = std::move(leftover_);
  leftover_.clear();
  const auto overflow = [this] {
    TheLogger().LogSocket("Critical: Length overflow: a line or an ad above " + std::to_string(limits_.maxJson) +
                          " bytes. Socket wird neu gestartet\n");
    End(CDSocketJsonLengthOverflow);
  };
  if (!first.empty() && !TakeBlock(first, feed)) return overflow();
  for (;;) {
    if (!running.load()) return End(CDSocketStatusRunLoopEnded);
    bool withinBounds = true;
    switch (ReceiveBlock(feed, withinBounds)) {
      case TcpClient::Received::Stopped:
        return End(CDSocketStatusRunLoopEnded);
      case TcpClient::Received::TimedOut:
        LogSocketError(socket_.LastErrorText());
        return End(CDSocketTimeout);
      case TcpClient::Received::Closed:
        LogSocketError("Connection closed by the server");
        return End(CDSocketStatusError);
      case TcpClient::Received::Error:
        LogSocketError(socket_.LastErrorText());
        return End(CDSocketStatusError);
      case TcpClient::Received::Data:
        break;
    }
    if (!withinBounds) return overflow();
    // Reached only after a block has arrived; a silent connection ends by the receive time-out
    // instead. "PING" lines do not restart the ad timer, so a connection that delivers nothing
    // else ends here.
    if (AdsOverdue()) {
      TheLogger().LogSocket("Time interval. Socket wird neu gestartet");
      return End(CDSocketStatusVehiclesMissing);
    }
  }
}

TcpClient::Received CDSocket::ReceiveBlock(const CDSocketFeed& feed, bool& withinBounds) {
  char block[kStreamBlockSize];
  std::size_t got = 0;
  const TcpClient::Received r = socket_.Receive(block, sizeof block, got, limits_.receiveTimeout, &running);
  // TakeBlock runs only for received data. For other outcomes the flag is true, and the caller
  // acts on the outcome before it looks at the flag.
  withinBounds = r != TcpClient::Received::Data || TakeBlock(std::string_view(block, got), feed);
  return r;
}

void CDSocket::ResetStream() {
  lineBuffer_.clear();
  json_.clear();
  linePeak_ = 0;
}

bool CDSocket::TakeBlock(std::string_view block, const CDSocketFeed& feed) {
  while (!block.empty()) {
    // Up to and including the next "\n": a line end can only follow it.
    const std::size_t lineFeed = block.find('\n');
    const std::size_t take = lineFeed == std::string_view::npos ? block.size() : lineFeed + 1;
    // Checked before the append, so the buffer never grows past the bound, not even for the block
    // that breaks it.
    if (lineBuffer_.size() + take > limits_.maxLine) return false;
    lineBuffer_.append(block.data(), take);
    linePeak_ = std::max(linePeak_, lineBuffer_.size());
    block.remove_prefix(take);
    const std::size_t n = lineBuffer_.size();
    // Tested on the buffer, not the block, so a line end split between blocks is found: "1a3\r"
    // and then "\n{" gives the line "1a3", and "{" starts the next. A "\n" without "\r" stays part
    // of the line.
    if (n >= 2 && lineBuffer_[n - 2] == '\r' && lineBuffer_[n - 1] == '\n') {
      // The view points into lineBuffer_, so the line must be dealt with before the clear.
      const bool ok = TakeLine(std::string_view(lineBuffer_.data(), n - 2), feed);
      lineBuffer_.clear();
      if (!ok) return false;
    }
  }
  return true;
}

bool CDSocket::TakeLine(std::string_view line, const CDSocketFeed& feed) {
  TheDataVolumeCounter().Add(line.size());
  // Must come before the length test: "PING" is not hexadecimal and would otherwise be appended to
  // the ad's text.
  if (line == "PING") {
    TheLogger().LogSocket("Ping erhalten");
    return true;
  }
  // Lines that are no chunk length are ad text, joined without their line ends, so an ad spread
  // over several chunks or lines comes together as long as no length line falls between its parts.
  if (ParseChunkLength(line) == -1) {
    if (json_.size() + line.size() > limits_.maxJson) return false;
    json_.append(line);
    return true;
  }
  // A length line closes the text collected before it, so an ad is handed on when the following
  // length line arrives, not when its own last line does. Without text there is nothing to hand
  // on; without a parser the text is dropped.
  if (!json_.empty() && parser) HandOn(feed);
  json_.clear();
  return true;
}

void CDSocket::HandOn(const CDSocketFeed& feed) {
  VehicleDetails vehicle = parser->Parse(json_);
  TheLogger().CountSocketRecord(false);
  // Any parsed ad restarts the silence timer, whether or not an agent matches it.
  NoteAdTime();
  vehicle = TakeVehicle(std::move(vehicle));
  // Holding the shared pointer keeps this snapshot alive through the dispatch even if the source
  // moves on to another. Agents never returns null, so it can be dereferenced unchecked.
  const std::shared_ptr<const AgentSnapshot> agents = feed.Agents();
  const std::string hit = TheVehicleDispatcher().DispatchVehicle(vehicle, *agents);
  if (hit.empty()) return;
  TheLogger().CountSocketRecord(true);
  if (feed.mainWindow) feed.mainWindow->OnHitText(hit);
  TheSleeper().Sleep(kHitPause, nullptr);
}

int CDSocket::ParseChunkLength(std::string_view line) {
  line = Trim(line);
  if (line == "0") return 0;
  if (line.empty()) return -1;
  long long value = 0;
  for (const char c : line) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    // Capping at each digit keeps long digit runs from overflowing: the largest intermediate value
    // is INT_MAX * 16 + 15, which fits into long long. "1A3" gives 256 + 160 + 3 = 419.
    value = std::min<long long>(value * 16 + digit, INT_MAX);
  }
  return value == 0 ? -1 : static_cast<int>(value);
}

VehicleDetails CDSocket::TakeVehicle(VehicleDetails vehicle) {
  ++vehicleCount_;
  const long id = TextToLongSafe2(vehicle.adId);
  // long may be wider than int, so the id is clamped before the cast; a plain cast could turn a
  // huge id into a negative one.
  const int id32 = static_cast<int>(std::clamp<long>(id, INT_MIN, INT_MAX));
  // Raised before the comparison, so an ad with a new highest id is within range of itself. With a
  // highest id of 250000, 249000 still counts as new and 248999 does not; the 101st ad is the
  // first that can be marked.
  if (id32 > highestVehicleId_) highestVehicleId_ = id32;
  vehicle.newListing = vehicleCount_ > 100 && static_cast<long long>(id32) >= highestVehicleId_ - 1000LL;
  return vehicle;
}

std::string CDSocket::ExtractJson(std::string_view text) {
  int depth = 0;
  bool inString = false;
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A character is escaped after an odd run of backslashes: in \" the quote does not end the
    // string, in \\" it does, because the two backslashes form a pair.
    const bool escaped = IsOdd(static_cast<std::int32_t>(backslashes & 1));
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    backslashes = 0;
    if (!escaped) {
      if (c == '"') inString = !inString;
      else if (!inString && c == '{') ++depth;
      else if (!inString && c == '}') --depth;
    }
    // Depth 0 means either that the first object has just closed or that the text did not open
    // with a brace. "x{}" stops at "x" and is rejected; {"a":"}"} runs to its last brace because
    // the inner one is in a string.
    if (depth == 0) {
      const std::string_view candidate = text.substr(0, i + 1);
      if (candidate.front() == '{' && candidate.back() == '}') return std::string(candidate);
      TheLogger().TraceSocket("Invalid JSON: " + std::string(candidate));
      return {};
    }
  }
  // Reached when braces are still open at the end of the text, or when the text is empty or holds
  // nothing but backslashes.
  TheLogger().TraceSocket("Invalid JSON BracketCount: " + std::to_string(depth) + "\n" + std::string(text));
  return {};
}
