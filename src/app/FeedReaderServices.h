#pragma once
// The two feed readers of the maker's vehicle server as the main window's
// ServerFeedReader service: Init fills the reader record from the routing and
// the feed account, Start runs one page on a worker (ServerFeedRunner), the
// window's timers 181/185 call Start only while the reader is idle. The
// hits go to the window given at construction; every wait of a run ends on
// the program's terminate flag, and destruction joins the last run.
#include <atomic>

#include "app/MainWindowServices.h"
#include "feeds/FeedReaderThreads.h"

class HitTextReceiver;

// The record setup of the Mobile feed reader (`mobile`) or the AutoScout24
// one: the proxy account of the settings, the feed page and the tag.
ServerReaderSetup FeedReaderSetup(bool mobile);

class ServerFeedReaderService : public ServerFeedReader {
 public:
  enum class Feed { Mobile, AutoScout24 };
  ServerFeedReaderService(Feed feed, ZRServerReader& reader, HitTextReceiver* receiver,
                          const std::atomic<bool>& terminate);

  void Init(const ServerReaderSetup& setup) override;
  bool IsBusy() const override { return reader_.busy.load(); }
  void ToggleBlink() override { reader_.ToggleBlink(); }
  bool Blink() const override { return reader_.blink.load(); }
  void Start() override { runner_.StartIfIdle(); }
  bool JoinWithin(std::chrono::milliseconds bound) override { return runner_.JoinWithin(bound); }

 private:
  Feed feed_;
  ZRServerReader& reader_;
  ServerFeedRunner runner_;
};
