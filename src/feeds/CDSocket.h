#pragma once
// CDSocket: the client of the live push feed. One TCP connection to the
// maker's push feed server: a small HTTP-style GET with the dealer's customer
// id (the handshake), the server's answer, then for as long as the connection
// lives a chunked stream of JSON ads and "PING" lines. Every ad becomes a
// VehicleDetails (CDJsonParser), is counted and marked (TakeVehicle), goes
// through the Mobile agent filters (TheVehicleDispatcher) and each hit text
// goes to the main window (HitTextReceiver), which files it while the feed
// thread waits.
//
// CDSocket never restarts itself: one run of the feed thread
// (CDSocketFeed::Run) calls StartWinsock, Connect, SendAuthentification,
// ReceiveAuthentification and RequestLoop in turn, each step's outcome goes
// to CurrentSocketStatus (CDSocketStatus.h), and the main window's supervisor
// starts a new run after a failure. A failing step closes the socket before
// the status is published.
//
// Every read is bounded: the handshake answer by 8 KiB and the receive
// time-out, a line of the stream and one ad's JSON text by 1 MiB each (past
// that the run ends with status 11), a quiet connection by the receive
// time-out (status 12), a closed one ends the run (status 9), and a
// connection that delivers no ad for an hour is dropped (status 13).
// The handshake's customer id is never logged.
//
// Threads: one object, owned by the controller (CDSocketFeed) and used by one
// run at a time on the feed thread; only `running` is touched by the UI
// thread (CDSocketFeed::Stop clears it and every wait ends at once).
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/VehicleDetails.h"
#include "platform/TcpClient.h"

class CDJsonParser;
class CDSocketFeed;

class CDSocket {
 public:
  // The bounds of a run. The defaults are the program's; tests shorten the
  // time-outs and the ad-less period.
  struct Limits {
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};
    std::size_t maxAnswer = 8 * 1024;        // the handshake answer
    std::size_t maxLine = 1024 * 1024;       // one line of the stream, its "\r\n" included
    std::size_t maxJson = 1024 * 1024;       // one ad's JSON text
    std::int64_t maxSecondsWithoutAd = 60 * 60;
  };
  static constexpr std::size_t kBlockSize = 1024;
  // The stream is read in larger blocks: an ad of several kilobytes costs
  // one or two reads, not one per kilobyte.
  static constexpr std::size_t kStreamBlockSize = 16 * 1024;

  CDSocket();

  // Set by the feed thread before each run; ads are parsed only while set.
  const CDJsonParser* parser = nullptr;
  // The run flag: set by CDSocketFeed::Start before the thread starts,
  // cleared by CDSocketFeed::Stop. Every wait of a run ends when it drops.
  std::atomic<bool> running{false};

  // Nothing to start on this system: always true.
  static bool StartWinsock();
  // Copies port, host, customer id and client version from the controller
  // and connects. Failures are logged and close the socket.
  bool Connect(const CDSocketFeed& feed);
  // Sends the handshake request; the customer id is never logged.
  bool SendAuthentification();
  // Reads the handshake answer up to its "ok" line (at most maxAnswer bytes,
  // within the receive time-out) and checks it. What follows the answer in
  // the same block is kept as the stream's first bytes.
  bool ReceiveAuthentification();
  // The status code of the answer: the text from 9 characters after the
  // first "HTTP" up to the next blank; empty when either is missing.
  static std::string GetHttpStatus(std::string_view answer);
  // The answer's body line after the chunk length line, trimmed; empty when
  // the header end or either line end is missing.
  static std::string GetAnswerBody(std::string_view answer);
  // The receive loop; sets the status when it ends.
  void RequestLoop(const CDSocketFeed& feed);
  // The chunk length of a line: "0" is 0, hexadecimal digits (either case)
  // with a non-zero value are that value (at most INT32_MAX); -1 for every
  // other line, "00" and the empty line included.
  static int ParseChunkLength(std::string_view line);
  // Counts the ad and marks it a new listing (after the first 100 ads, when
  // its id is no more than 1000 below the highest one seen).
  VehicleDetails TakeVehicle(VehicleDetails vehicle);
  // The first balanced "{...}" object of the text (braces inside strings
  // and escaped ones ignored); empty when the text does not begin with one.
  static std::string ExtractJson(std::string_view text);
  static bool IsOdd(std::int32_t n) { return (n & 1) != 0; }

  // One ICMP echo to the host (RawPing): "<name> replied in RTT: <ms>ms\n"
  // or "Failed in call to ping. GetLastError returns: <error>".
  static std::string PingServer(const std::string& host);

  // The handshake request, byte for byte.
  static std::string BuildHandshake(const std::string& host, const std::string& customerId,
                                    const std::string& clientVersion, bool allVehicles);

  // The stream after the handshake, one received block at a time: complete
  // lines are taken as they arrive, a rest waits for the next block. False
  // when a line or an ad passed its bound (the run then ends with status 11).
  bool TakeBlock(std::string_view block, const CDSocketFeed& feed);
  // Forgets a partial line and ad (a new run starts with an empty stream).
  void ResetStream();
  // One receive of the request loop: waits for a block (receive time-out,
  // run flag) and takes its lines. `withinBounds` is false when a line or
  // an ad passed its bound.
  TcpClient::Received ReceiveBlock(const CDSocketFeed& feed, bool& withinBounds);
  // Takes an open connection (one end of a socket pair; benchmarks and tests).
  void AdoptConnection(int fd) { socket_.Adopt(fd); }

  void SetLimits(const Limits& limits) { limits_ = limits; }
  const Limits& GetLimits() const { return limits_; }
  int VehicleCount() const { return vehicleCount_; }
  int HighestVehicleId() const { return highestVehicleId_; }
  // The largest size the line buffer reached since the last ResetStream.
  std::size_t LineBufferPeak() const { return linePeak_; }

 private:
  bool TakeLine(std::string_view line, const CDSocketFeed& feed);
  void HandOn(const CDSocketFeed& feed);
  // The start of the loop or an ad: LastVehicleTime gets the time of day,
  // the silence is counted from the clock's tick (a clock set back or
  // forward meanwhile neither holds nor hurries the restart).
  void NoteAdTime();
  // No ad for maxSecondsWithoutAd by the tick.
  bool AdsOverdue() const;
  // Closes the socket, then publishes the status.
  void End(int status);

  TcpClient socket_;
  std::uint16_t port_ = 0;
  std::string host_;
  std::string customerId_;
  std::string clientVersion_;
  int vehicleCount_ = 0;
  int highestVehicleId_ = 0;
  std::uint64_t lastAdTickMs_ = 0;  // feed thread only
  Limits limits_;
  std::string lineBuffer_;
  std::size_t linePeak_ = 0;
  std::string json_;
  std::string leftover_;  // what followed the handshake answer in its block
};
