/*
 * Keeps two program-wide names behind one mutex and serves a fixed version text. Each getter
 * returns a copy made under the lock, so a caller's text stays intact when a setter replaces the
 * name.
 */
#include "core/Product.h"

#include <mutex>

namespace {
std::mutex g_mu;
std::string g_productName;
std::string g_clientName;
}  // namespace

std::string GetProductName() {
  std::lock_guard<std::mutex> l(g_mu);
  return g_productName;
}
void SetProductName(const std::string& name) {
  std::lock_guard<std::mutex> l(g_mu);
  g_productName = name;
}
std::string GetClientName() {
  std::lock_guard<std::mutex> l(g_mu);
  return g_clientName;
}
void SetClientName(const std::string& name) {
  std::lock_guard<std::mutex> l(g_mu);
  g_clientName = name;
}

std::string GetVersionText() { return "5.77.5"; }
std::string GetBuildText() { return GetVersionText(); }
