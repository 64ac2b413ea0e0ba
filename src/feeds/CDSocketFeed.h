#pragma once
// CDSocketFeed: the controller of the live push feed. It holds the
// connection settings, owns the one CDSocket and the one CDJsonParser, and
// runs the feed thread: each Start takes one connection through its steps
// (Run) on a new thread; the main window's supervisor (LiveFeedSupervisor,
// timer 192) reads CurrentSocketStatus and starts the next run after a
// failure. Every run reuses the socket object and the parser; only the
// thread is new.
//
// Threads: the settings, Start, Stop, Join and IsRunning belong to the UI
// thread (or a test); Run is the feed thread. A new run starts only once the
// previous thread has finished (IsRunning false), so runs never overlap and
// the finished thread is joined without waiting. The destructor stops and
// joins a run under way. Hits go to `mainWindow`, which must outlive the
// controller's runs; agents come from `agents` at every ad.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "feeds/AgentSnapshot.h"
#include "feeds/CDJsonParser.h"
#include "feeds/CDSocket.h"
#include "feeds/CDSocketStatus.h"

class HitTextReceiver;

class CDSocketFeed {
 public:
  using AgentSource = std::function<std::shared_ptr<const AgentSnapshot>()>;

  CDSocketFeed();
  ~CDSocketFeed();
  CDSocketFeed(const CDSocketFeed&) = delete;
  CDSocketFeed& operator=(const CDSocketFeed&) = delete;

  // Settings, set before the first Start.
  std::uint16_t port = 0;
  std::string host;
  std::string customerId;
  std::string clientVersion;
  HitTextReceiver* mainWindow = nullptr;
  AgentSource agents = CurrentAgentSnapshot;

  // The body of the feed thread: one connection from the ping to the end of
  // the request loop. Returns 0.
  static int Run(CDSocketFeed* feed);

  // Starts a run on a new thread; false (nothing done) while one is under way.
  bool Start();
  // Asks the run to end: every wait ends at once, the run ends with status 8.
  void Stop();
  // Waits for the thread of the last run.
  void Join();
  // A run's thread has not finished yet.
  bool IsRunning() const { return threadRunning_.load(); }

  // The agents for the next ad (an empty snapshot when the source has none).
  std::shared_ptr<const AgentSnapshot> Agents() const;

  CDSocket& Socket() { return *socket_; }
  const CDJsonParser& Parser() const { return *parser_; }

 private:
  std::unique_ptr<CDSocket> socket_;
  std::unique_ptr<CDJsonParser> parser_;
  std::thread thread_;
  std::atomic<bool> threadRunning_{false};
};
