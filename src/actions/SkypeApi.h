#pragma once
// CSkypeApi: the program's end of the Skype client's control interface. It
// finds or starts the client, announces itself, waits for the client's attach
// answer and then sends text commands ("CALL <number>"); numbers dialled
// before the client attached wait in a queue. A client newer than
// 6.21.85.104 (or one that tells no version) is called through "skype:"
// addresses instead; that is decided once, at start-up. Where the transport
// cannot attach at all (Linux) every call goes through the address at once.
//
// One object, owned by the main window's telephony parts; the UI thread only.
// The system side is a SkypeTransport (not owned). Waits before a retry are
// never slept: they go to the scheduler handed in (a single-shot timer in the
// program; tests run or keep them).
#include <deque>
#include <functional>
#include <string>

#include "actions/PhoneDialer.h"
#include "platform/SkypeTransport.h"
#include "platform/VersionNumber.h"

class CSkypeApi final : public SkypeCaller {
 public:
  using Scheduler = std::function<void(unsigned delayMs, std::function<void()> task)>;

  static constexpr int kConnectAttemptLimit = 5;
  static constexpr unsigned kBroadcastRetryMs = 2000;
  static constexpr unsigned kClientStartWaitMs = 1000;
  static VersionNumber LastOldVersion() { return {6, 21, 85, 104}; }

  CSkypeApi(SkypeTransport& transport, Scheduler scheduler);

  // Start-up: true when the client is new (calls then go through addresses).
  bool CheckSkypeVersion();
  // True when the announcement went out.
  bool Connect();

  // ---- SkypeCaller ----
  // The address way: a new client, or a transport that cannot attach.
  bool UsesUri() const override { return useUri_ || !transport_.CanAttach(); }
  bool CallViaUri(const std::string& number) override;
  // Queues the number and sends the oldest one when attached; true when a
  // command went out at once.
  bool Call(const std::string& number) override;

  // The client's answers.
  void OnSkypeControlAPIAttach(SkypeWindow window, int status);
  // `data` is the record's bytes (a zero-terminated text).
  bool OnCopyData(SkypeWindow sender, const std::string& data);

  void Ping();
  void ClearQueue();
  bool IsIdle() const;
  bool IsAttached() const { return attached_; }
  void HangUp();

  const std::string& CurrentCallId() const { return currentCallId_; }
  const std::deque<std::string>& Queue() const { return queue_; }

 private:
  bool SendQueuedCalls();
  void SendCommand(const std::string& text);

  SkypeTransport& transport_;
  Scheduler scheduler_;
  bool registered_;  // the bridge's messages were set up when it was made
  bool useUri_ = false;
  std::deque<std::string> queue_;
  std::string currentCallId_;
  SkypeWindow skypeWindow_ = 0;
  bool attached_ = false;
  int attempts_ = 0;
  bool clientStarted_ = false;
};
