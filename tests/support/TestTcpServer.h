#pragma once
// A plain TCP server inside the test process, on 127.0.0.1 with a port the
// system picks, for clients that speak their own protocol over a raw
// connection (the live push feed). Each connection plays a script: wait for
// the client's request, send pieces, pause between them, close (in the middle
// of a frame if the script says so) or, when the script ends without a close,
// hold the connection silently until the client goes (a stalled server).
// Every byte the client sends is recorded per connection.
//
//   TestTcpServer srv;
//   srv.Queue({TestTcpServer::AwaitRequest(), TestTcpServer::Send("HTTP/1.1 200 OK\r\n\r\n1\r\nok\r\n")});
//   ScopedHttpRedirects r("tcp://feed.example:80=" + srv.Endpoint());
//   ... client connects to feed.example:80 ...
//   EXPECT_EQ(srv.Received(0), "GET / ...");
//
// Connections are served on threads of their own, so the server also sees
// whether a client ever holds two at once (MaxOpenAtOnce). Every wait is
// bounded; the destructor stops the server and every connection.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestTcpServer {
 public:
  struct Step {
    enum class Kind { AwaitRequest, Send, Pause, Close } kind = Kind::Pause;
    std::string bytes;
    std::chrono::milliseconds duration{0};
  };
  using Script = std::vector<Step>;

  // Waits (at most five seconds) until the client's bytes hold an empty line.
  static Step AwaitRequest();
  static Step Send(std::string bytes);
  static Step Pause(std::chrono::milliseconds duration);
  // Closes the connection (whatever was sent so far stays sent).
  static Step Close();

  TestTcpServer();
  ~TestTcpServer();
  TestTcpServer(const TestTcpServer&) = delete;
  TestTcpServer& operator=(const TestTcpServer&) = delete;

  int Port() const { return port_; }
  // "tcp://127.0.0.1:<port>", the target of a redirect entry.
  std::string Endpoint() const;

  // The script of the next connection; connections beyond the queue play
  // the default script (AwaitRequest, then hold).
  void Queue(Script script);
  void SetDefault(Script script);

  int ConnectionCount() const;
  // The most connections that were open at one moment.
  int MaxOpenAtOnce() const;
  // The bytes received on connection `index` (0 = the first).
  std::string Received(int index) const;
  // Connection `index` has ended (closed by either side).
  bool Ended(int index) const;
  bool WaitForConnections(int n, std::chrono::milliseconds timeout) const;
  bool WaitForEnded(int index, std::chrono::milliseconds timeout) const;

 private:
  struct Connection {
    std::string received;
    bool ended = false;
  };
  void AcceptLoop();
  void Serve(int fd, int index, const Script& script);
  // Reads what is there within the slice; false when the peer has gone.
  bool Drain(int fd, int index, std::chrono::steady_clock::time_point until);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mu_;
  mutable std::condition_variable changed_;
  std::deque<Script> queue_;
  Script default_;
  std::deque<Connection> connections_;
  int open_ = 0;
  int maxOpen_ = 0;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};
