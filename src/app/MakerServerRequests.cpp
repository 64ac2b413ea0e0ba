#include "app/MakerServerRequests.h"

#include <algorithm>
#include <utility>

MakerServerRequests::MakerServerRequests(Post post) : post_(std::move(post)) {}

MakerServerRequests::~MakerServerRequests() {
  RequestStop();
  versionWorker_.Join();
  routingWorker_.Join();
}

bool MakerServerRequests::AskVersion(VersionRequest request, std::function<void(bool current)> done) {
  if (versionPending_ || stop_.load()) return false;
  versionPending_ = true;
  versionWorker_.Start([this, request = std::move(request), done = std::move(done)] {
    const bool current = request(&stop_);
    post_([this, done, current] {
      versionPending_ = false;
      done(current);
    });
  });
  return true;
}

bool MakerServerRequests::AskRouting(RoutingRequest request, std::function<void(std::string document)> done) {
  if (routingPending_ || stop_.load()) return false;
  routingPending_ = true;
  routingWorker_.Start([this, request = std::move(request), done = std::move(done)] {
    std::string document = request(&stop_);
    post_([this, done, document = std::move(document)] {
      routingPending_ = false;
      done(document);
    });
  });
  return true;
}

bool MakerServerRequests::JoinWithin(std::chrono::milliseconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  const auto left = [until] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
  };
  const bool version = versionWorker_.JoinWithin(left());
  const bool routing = routingWorker_.JoinWithin(left());
  return version && routing;
}
