/*
 * Sends desktop log lines to the installed sink, else the run log. The sink is copied under the
 * lock but called outside it, so it may log itself.
 */
#include "core/DesktopLog.h"

#include <cstdio>
#include <mutex>

#include "core/Logger.h"

namespace {
std::mutex g_mu;
DesktopLogSink g_sink;
}  // namespace

void SetDesktopLogSink(DesktopLogSink sink) {
  std::lock_guard<std::mutex> l(g_mu);
  g_sink = std::move(sink);
}

void DesktopLog(const std::string& place, const std::string& text) {
  DesktopLogSink sink;
  {
    std::lock_guard<std::mutex> l(g_mu);
    sink = g_sink;
  }
  if (sink) {
    sink(place, text);
    return;
  }
  TheLogger().Log(place + ": " + text);
}
