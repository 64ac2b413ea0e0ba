#include "feeds/CDSocketFeed.h"

#include "core/Logger.h"
#include "platform/TcpClient.h"

CDSocketFeed::CDSocketFeed() : socket_(std::make_unique<CDSocket>()), parser_(std::make_unique<CDJsonParser>()) {}

CDSocketFeed::~CDSocketFeed() {
  Stop();
  Join();
}

int CDSocketFeed::Run(CDSocketFeed* feed) {
  CDSocket& socket = *feed->socket_;
  // The ping goes where the connection goes (a redirected host is pinged at
  // its local address); the log keeps the configured host's outcome only.
  const TcpEndpoint target = MapTcpEndpoint(feed->host, feed->port);
  TheLogger().LogSocket("PING: " + CDSocket::PingServer(target.host));
  LastVehicleTime().store(0);
  CurrentSocketStatus().store(CDSocketStatusUnkown);
  socket.parser = feed->parser_.get();
  // A step that failed because of a stop request ends the run as stopped.
  const auto failed = [&socket](int status) {
    CurrentSocketStatus().store(socket.running.load() ? status : CDSocketStatusRunLoopEnded);
    return 0;
  };
  if (!CDSocket::StartWinsock()) return failed(CDSocketStatusWinsockError);
  CurrentSocketStatus().store(CDSocketStatusWinsockOk);
  if (!socket.Connect(*feed)) return failed(CDSocketStatusConnectError);
  CurrentSocketStatus().store(CDSocketStatusConnectOk);
  if (!socket.SendAuthentification()) return failed(CDSocketStatusSendAuthentificationFail);
  if (!socket.ReceiveAuthentification()) return failed(CDSocketStatusRecieveAuthentificationFail);
  socket.RequestLoop(*feed);
  return 0;
}

bool CDSocketFeed::Start() {
  if (threadRunning_.load()) return false;
  if (thread_.joinable()) thread_.join();  // finished: returns at once
  socket_->running.store(true);
  threadRunning_.store(true);
  thread_ = std::thread([this] {
    Run(this);
    threadRunning_.store(false);
  });
  return true;
}

void CDSocketFeed::Stop() {
  TheLogger().TraceSocket("RI_DA Socket requested stop.\n");
  socket_->running.store(false);
}

void CDSocketFeed::Join() {
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<const AgentSnapshot> CDSocketFeed::Agents() const {
  std::shared_ptr<const AgentSnapshot> snapshot = agents ? agents() : nullptr;
  return snapshot ? snapshot : std::make_shared<const AgentSnapshot>();
}
