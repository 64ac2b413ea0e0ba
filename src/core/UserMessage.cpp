/*
 * Sends each message text to the gathering list, to the installed handler or to a log. A living
 * UserMessageGathering claims every text first: before Take into the list, afterwards for the run
 * log. One mutex guards the handler, both flags and the list, and it is released before a handler
 * or the logger runs, because either may come back here with a message.
 */
#include "core/UserMessage.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "core/DesktopLog.h"
#include "core/Logger.h"
#include "platform/Cp1252.h"

namespace {
std::mutex g_mu;
UserMessageHandler g_handler;
// The end's gathering: on while a UserMessageGathering lives; after its
// Take, later messages are logged.
bool g_gathering = false;
bool g_taken = false;
std::vector<std::string> g_gathered;

// Under g_mu: true when the gathering took the text.
bool GatherLocked(const std::string& text, bool* logNow) {
  *logNow = false;
  if (!g_gathering) return false;
  // Taken texts still count as claimed, so no box opens; the caller logs them once the lock is
  // gone.
  if (g_taken) *logNow = true;
  else if (std::find(g_gathered.begin(), g_gathered.end(), text) == g_gathered.end()) g_gathered.push_back(text);
  return true;
}
}  // namespace

void SetUserMessageHandler(UserMessageHandler handler) {
  std::lock_guard<std::mutex> l(g_mu);
  g_handler = std::move(handler);
}

bool TakenByGathering(const std::string& text) {
  bool logNow = false;
  {
    std::lock_guard<std::mutex> l(g_mu);
    if (!GatherLocked(text, &logNow)) return false;
  }
  // The run log may show its lines as messages (Logger::SetShowMessages):
  // such a line is not logged again.
  thread_local bool logging = false;
  // Logging can re-enter here on the same thread. The inner call then finds the flag set and
  // returns true at once, which stops an endless recursion.
  if (logNow && !logging) {
    logging = true;
    LogOrTellStandardError("Meldung beim Beenden: " + text);
    logging = false;
  }
  return true;
}

void ShowUserMessage(const std::string& text, const std::string& caption, int extraHeight) {
  if (TakenByGathering(text)) return;
  ShowUserMessageNow(text, caption, extraHeight);
}

void ShowUserMessageNow(const std::string& text, const std::string& caption, int extraHeight) {
  UserMessageHandler handler;
  {
    std::lock_guard<std::mutex> l(g_mu);
    // Copied so that the handler runs unlocked: it may call TakenByGathering, which locks the same
    // non-recursive mutex.
    handler = g_handler;
  }
  if (handler) {
    handler(text, caption, extraHeight);
    return;
  }
  DesktopLog("ShowUserMessage", text);
}

void LogOrTellStandardError(const std::string& text) {
  if (TheLogger().Log(text)) return;
  std::fprintf(stderr, "%s\n", cp1252::Cp1252ToUtf8(text).c_str());
  std::fflush(stderr);
}

UserMessageGathering::UserMessageGathering() {
  std::lock_guard<std::mutex> l(g_mu);
  g_gathering = true;
  g_taken = false;
  g_gathered.clear();
}

UserMessageGathering::~UserMessageGathering() {
  std::lock_guard<std::mutex> l(g_mu);
  g_gathering = false;
  g_taken = false;
  g_gathered.clear();
}

std::vector<std::string> UserMessageGathering::Take() {
  std::lock_guard<std::mutex> l(g_mu);
  g_taken = true;
  std::vector<std::string> out;
  out.swap(g_gathered);
  return out;
}
