/*
 * Carries numbers from a queue to the Skype client as text commands. Call queues a number;
 * SendQueuedCalls sends the oldest or, when not attached, starts Connect. The client's attach
 * answer stores its window and sends a waiting number. Replies read in OnCopyData set the call id
 * that HangUp and IsIdle work from.
 */
#include "actions/SkypeApi.h"

#include <utility>

CSkypeApi::CSkypeApi(SkypeTransport& transport, Scheduler scheduler)
    : transport_(transport), scheduler_(std::move(scheduler)), registered_(transport.MessagesRegistered()) {}

bool CSkypeApi::CheckSkypeVersion() {
  const std::string path = transport_.ClientPath();
  if (path.empty()) return false;
  const std::optional<VersionNumber> installed = transport_.ClientVersion(path);
  if (installed && !(*installed > LastOldVersion())) return false;
  useUri_ = true;
  return true;
}

bool CSkypeApi::Connect() {
  ++attempts_;
  // The count rises before the test, so of five tries in a row four get past it; a broadcast that
  // goes out resets it.
  if (attached_ || attempts_ >= kConnectAttemptLimit) return false;
  if (transport_.IsClientRunning()) {
    clientStarted_ = false;
    if (!transport_.BroadcastDiscover()) {
      // Tried again later; the counter keeps the number of tries.
      if (scheduler_) scheduler_(kBroadcastRetryMs, [this] { Connect(); });
      return false;
    }
    attempts_ = 0;
    return true;
  }
  if (!clientStarted_) {
    const std::string path = transport_.ClientPath();
    if (!path.empty() && transport_.StartClient(path)) {
      clientStarted_ = true;
      if (scheduler_) scheduler_(kClientStartWaitMs, [this] { Connect(); });
    }
  }
  return false;
}

bool CSkypeApi::CallViaUri(const std::string& number) {
  return transport_.OpenUri(PhoneDialer::SkypeArguments(number).back());
}

bool CSkypeApi::Call(const std::string& number) {
  if (!registered_) return false;
  queue_.push_back(number);
  return SendQueuedCalls();
}

bool CSkypeApi::SendQueuedCalls() {
  if (queue_.empty()) return false;
  if (!attached_) {
    Connect();
    return false;
  }
  // One command per pass: with two numbers waiting, the second stays queued until the next Call or
  // attach.
  SendCommand("CALL " + queue_.front());
  queue_.pop_front();
  return true;
}

void CSkypeApi::SendCommand(const std::string& text) {
  if (skypeWindow_) transport_.SendToClient(skypeWindow_, text);
}

void CSkypeApi::OnSkypeControlAPIAttach(SkypeWindow window, int status) {
  if (status != 0) return;
  skypeWindow_ = window;
  attached_ = true;
  SendQueuedCalls();
}

bool CSkypeApi::OnCopyData(SkypeWindow sender, const std::string& data) {
  // skypeWindow_ is 0 before the first attach, so without the zero test a sender of 0 would match.
  if (sender == 0 || sender != skypeWindow_) return true;
  const std::string text = data.substr(0, data.find('\0'));
  if (text.starts_with("CALL ")) {
    std::string rest = text.substr(5);
    const auto first = rest.find_first_not_of(" \t\r\n");
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    const auto blank = rest.find(' ');
    // "CALL 17 STATUS RINGING" gives "17"; with no blank after the id, it becomes empty.
    currentCallId_ = blank == std::string::npos ? std::string() : rest.substr(0, blank);
  } else if (text == "CONNSTATUS LOGGEDOUT") {
    // The next Call then goes through Connect again.
    attached_ = false;
  }
  return true;
}

void CSkypeApi::Ping() {
  if (registered_) SendCommand("PING");
}

void CSkypeApi::ClearQueue() {
  if (registered_) queue_.clear();
}

bool CSkypeApi::IsIdle() const {
  return registered_ && currentCallId_.empty() && queue_.empty();
}

void CSkypeApi::HangUp() {
  if (currentCallId_.empty()) return;
  SendCommand("ALTER CALL " + currentCallId_ + " HANGUP");
  currentCallId_.clear();
}
