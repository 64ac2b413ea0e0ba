/*
 * Keeps one process-wide host record behind a mutex; readers get copies.
 */
#include "core/MarketHosts.h"

#include <mutex>
#include <utility>

namespace {
std::mutex g_hostsLock;
// Hands out the shared record itself, so callers hold g_hostsLock while using it.
MarketHosts& Hosts() {
  static MarketHosts hosts;
  return hosts;
}
}  // namespace

MarketHosts GetMarketHosts() {
  std::lock_guard<std::mutex> l(g_hostsLock);
  return Hosts();
}

std::string GetMarketHost(std::string MarketHosts::*host) {
  std::lock_guard<std::mutex> l(g_hostsLock);
  return Hosts().*host;
}

void SetMarketHosts(MarketHosts hosts) {
  std::lock_guard<std::mutex> l(g_hostsLock);
  Hosts() = std::move(hosts);
}
