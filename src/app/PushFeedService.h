#pragma once
// The live push feed as the main window's LiveFeedService: one CDSocketFeed
// controller, made with the window and set up from the settings at the first
// start (push feed host and port, customer id, the program's version text);
// every later start reuses it. Hits go to the window given at construction,
// agents come from the snapshot the window publishes. Timer 192
// (TamaroDlg::CheckLiveFeedSocket) starts runs through it; the exit stops and
// joins the last run, and so does the destructor. UI thread only.
#include "app/MainWindowServices.h"
#include "feeds/CDSocketFeed.h"

class HitTextReceiver;

class PushFeedService : public LiveFeedService {
 public:
  explicit PushFeedService(HitTextReceiver* window);
  ~PushFeedService() override;

  void Start() override;
  bool IsRunning() const override { return feed_.IsRunning(); }
  int Status() const override { return CurrentSocketStatus().load(); }
  void Stop() override { feed_.Stop(); }
  void Join() override { feed_.Join(); }

  CDSocketFeed& Feed() { return feed_; }

 private:
  bool configured_ = false;
  CDSocketFeed feed_;
};
