/*
 * Runs each kind of request on its own channel through the shared template Ask. Ask marks the
 * channel pending, the worker fetches the answer, and the posted function clears the mark and
 * calls done. All channels share stop_, which refuses new requests and is the cancel flag of
 * running ones.
 */
#include "app/MakerServerRequests.h"

#include <algorithm>
#include <utility>

MakerServerRequests::MakerServerRequests(Post post) : post_(std::move(post)) {}

MakerServerRequests::~MakerServerRequests() {
  // Raised before the joins, which would otherwise wait for requests nobody has cancelled.
  RequestStop();
  for (Channel* channel : {&version_, &routing_, &idPool_}) channel->worker.Join();
}

template <typename Answer, typename Request, typename Done>
bool MakerServerRequests::Ask(Channel& channel, Request request, Done done) {
  if (channel.pending || stop_.load()) return false;
  channel.pending = true;
  channel.worker.Start([this, &channel, request = std::move(request), done = std::move(done)] {
    // Shared: the hand-off takes copyable functions only.
    auto answer = std::make_shared<Answer>(request(&stop_));
    post_([&channel, done, answer] {
      // Cleared before done runs, so that done may ask on this channel again.
      channel.pending = false;
      done(*answer);
    });
  });
  return true;
}

bool MakerServerRequests::AskVersion(VersionRequest request, std::function<void(bool current)> done) {
  return Ask<bool>(version_, std::move(request), std::move(done));
}

bool MakerServerRequests::AskRouting(RoutingRequest request, std::function<void(std::string document)> done) {
  return Ask<std::string>(routing_, std::move(request), std::move(done));
}

bool MakerServerRequests::AskIdPool(IdPoolRequest request,
                                    std::function<void(const WebAccess::Result& answer)> done) {
  return Ask<std::unique_ptr<WebAccess::Result>>(
      idPool_, std::move(request),
      [done = std::move(done)](const std::unique_ptr<WebAccess::Result>& answer) {
        // A null answer reaches done as a Result with status -1 and sendFailed 1.
        if (answer) return done(*answer);
        WebAccess::Result none;
        none.status = -1;
        none.sendFailed = 1;
        done(none);
      });
}

bool MakerServerRequests::JoinWithin(std::chrono::milliseconds bound) {
  // One deadline for all workers: if the first takes 700 of 1000 ms, the others share the
  // remaining 300.
  const auto until = std::chrono::steady_clock::now() + bound;
  bool joined = true;
  for (Channel* channel : {&version_, &routing_, &idPool_}) {
    const auto left = std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                  until - std::chrono::steady_clock::now()));
    // The join stands left of &&, so a late worker does not keep the next ones from being joined.
    joined = channel->worker.JoinWithin(left) && joined;
  }
  return joined;
}
