#include "core/UserMessage.h"

#include <mutex>

#include "core/DesktopLog.h"

namespace {
std::mutex g_mu;
UserMessageHandler g_handler;
}  // namespace

void SetUserMessageHandler(UserMessageHandler handler) {
  std::lock_guard<std::mutex> l(g_mu);
  g_handler = std::move(handler);
}

void ShowUserMessage(const std::string& text, const std::string& caption, int extraHeight) {
  UserMessageHandler handler;
  {
    std::lock_guard<std::mutex> l(g_mu);
    handler = g_handler;
  }
  if (handler) {
    handler(text, caption, extraHeight);
    return;
  }
  DesktopLog("ShowUserMessage", text);
}
