#include "support/TestTcpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "support/LoopbackSocket.h"

namespace {

// The longest a script's end holds a silent connection open.
constexpr auto kHoldLimit = std::chrono::seconds(30);
constexpr auto kAwaitLimit = std::chrono::seconds(5);

}  // namespace

TestTcpServer::Step TestTcpServer::AwaitRequest() { return {Step::Kind::AwaitRequest, {}, {}}; }
TestTcpServer::Step TestTcpServer::Send(std::string bytes) { return {Step::Kind::Send, std::move(bytes), {}}; }
TestTcpServer::Step TestTcpServer::Pause(std::chrono::milliseconds duration) {
  return {Step::Kind::Pause, {}, duration};
}
TestTcpServer::Step TestTcpServer::Close() { return {Step::Kind::Close, {}, {}}; }

TestTcpServer::TestTcpServer() : default_{AwaitRequest()} {
  listenFd_ = loopback::ListenLoopback(port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestTcpServer::~TestTcpServer() {
  stop_.store(true);
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& w : workers_)
    if (w.joinable()) w.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestTcpServer::Endpoint() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

void TestTcpServer::Queue(Script script) {
  std::lock_guard<std::mutex> lock(mu_);
  queue_.push_back(std::move(script));
}

void TestTcpServer::SetDefault(Script script) {
  std::lock_guard<std::mutex> lock(mu_);
  default_ = std::move(script);
}

int TestTcpServer::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(connections_.size());
}

int TestTcpServer::MaxOpenAtOnce() const {
  std::lock_guard<std::mutex> lock(mu_);
  return maxOpen_;
}

std::string TestTcpServer::Received(int index) const {
  std::lock_guard<std::mutex> lock(mu_);
  if (index < 0 || index >= static_cast<int>(connections_.size())) return {};
  return connections_[static_cast<std::size_t>(index)].received;
}

bool TestTcpServer::Ended(int index) const {
  std::lock_guard<std::mutex> lock(mu_);
  return index >= 0 && index < static_cast<int>(connections_.size()) &&
         connections_[static_cast<std::size_t>(index)].ended;
}

bool TestTcpServer::WaitForConnections(int n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  return changed_.wait_for(lock, timeout, [&] { return static_cast<int>(connections_.size()) >= n; });
}

bool TestTcpServer::WaitForEnded(int index, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mu_);
  return changed_.wait_for(lock, timeout, [&] {
    return index < static_cast<int>(connections_.size()) && connections_[static_cast<std::size_t>(index)].ended;
  });
}

void TestTcpServer::AcceptLoop() {
  while (!stop_.load()) {
    const int fd = loopback::AcceptWithinSlice(listenFd_);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mu_);
    Script script = default_;
    if (!queue_.empty()) {
      script = std::move(queue_.front());
      queue_.pop_front();
    }
    const int index = static_cast<int>(connections_.size());
    connections_.emplace_back();
    maxOpen_ = std::max(maxOpen_, ++open_);
    workers_.emplace_back([this, fd, index, script = std::move(script)] { Serve(fd, index, script); });
    changed_.notify_all();
  }
}

bool TestTcpServer::Drain(int fd, int index, std::chrono::steady_clock::time_point until) {
  if (!loopback::WaitReadable(fd, until, stop_)) return !stop_.load();
  char buffer[4096];
  const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
  if (n > 0) {
    std::lock_guard<std::mutex> lock(mu_);
    connections_[static_cast<std::size_t>(index)].received.append(buffer, static_cast<std::size_t>(n));
    changed_.notify_all();
  }
  return true;
}

void TestTcpServer::Serve(int fd, int index, const Script& script) {
  using Steady = std::chrono::steady_clock;
  bool open = true;
  for (const Step& step : script) {
    if (!open || stop_.load()) break;
    if (step.kind == Step::Kind::Close) {
      open = false;
      break;
    }
    if (step.kind == Step::Kind::Send) {
      open = loopback::SendAll(fd, step.bytes, stop_);
      continue;
    }
    const bool awaiting = step.kind == Step::Kind::AwaitRequest;
    const Steady::time_point until = Steady::now() + (awaiting ? kAwaitLimit : step.duration);
    while (open && !stop_.load() && Steady::now() < until) {
      if (awaiting && Received(index).find("\r\n\r\n") != std::string::npos) break;
      open = Drain(fd, index, std::min(until, Steady::now() + loopback::kSlice));
    }
  }
  // No close in the script: hold the connection silently until the client goes.
  const Steady::time_point holdUntil = Steady::now() + kHoldLimit;
  while (open && !stop_.load() && Steady::now() < holdUntil)
    open = Drain(fd, index, std::min(holdUntil, Steady::now() + loopback::kSlice));
  {
    // Counted as ended before the client can see the close, so a client that
    // reconnects after it never looks like one holding two connections.
    std::lock_guard<std::mutex> lock(mu_);
    connections_[static_cast<std::size_t>(index)].ended = true;
    --open_;
    changed_.notify_all();
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}
