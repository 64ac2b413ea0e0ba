/*
 * Rewrites the start of a URL from a table of prefixes held in memory. The table is parsed from
 * the environment at the first lookup, or set directly by SetHttpRedirects; ResetHttpRedirects
 * empties the optional, so the next lookup reads the environment again. The public functions hold
 * g_mu while they use the table.
 */
#include "platform/HttpRedirect.h"

#include "platform/Cp1252.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct Entry {
  std::string prefix;
  std::string target;
};

std::mutex g_mu;
std::optional<std::vector<Entry>> g_table;  // empty optional: not read yet

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::vector<Entry> Parse(std::string_view text) {
  std::vector<Entry> out;
  while (!text.empty()) {
    std::size_t semi = text.find(';');
    std::string_view item = Trim(text.substr(0, semi));
    text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    if (item.empty()) continue;
    // The first '=' splits the entry, so a target may contain more: "a=b=c" maps "a" to "b=c".
    std::size_t eq = item.find('=');
    std::string_view from = eq == std::string_view::npos ? std::string_view() : Trim(item.substr(0, eq));
    std::string_view to = eq == std::string_view::npos ? std::string_view() : Trim(item.substr(eq + 1));
    if (from.empty() || to.empty()) {
      std::fprintf(stderr, "TAMARO_REDIRECT: entry \"%.*s\" ignored (expected prefix=target)\n",
                   static_cast<int>(item.size()), item.data());
      continue;
    }
    out.push_back({std::string(from), std::string(to)});
  }
  return out;
}

// The caller must hold g_mu for as long as it uses the reference, since a set or reset replaces
// the vector.
const std::vector<Entry>& TableLocked() {
  if (!g_table) {
    const char* env = std::getenv("TAMARO_REDIRECT");
    g_table = Parse(env ? env : "");
  }
  return *g_table;
}

}  // namespace

std::string MapHttpRedirect(const std::string& url) {
  std::lock_guard<std::mutex> lock(g_mu);
  const Entry* best = nullptr;
  for (const Entry& e : TableLocked()) {
    if (!cp1252::StartsWithNoCase(url, e.prefix)) continue;
    // back() needs a non-empty prefix, which Parse ensures by skipping entries without one.
    if (e.prefix.back() != '/' && url.size() > e.prefix.size()) {
      char next = url[e.prefix.size()];
      if (next != '/' && next != '?' && next != '#') continue;
    }
    // Of equally long matches the earlier entry stays.
    if (!best || e.prefix.size() > best->prefix.size()) best = &e;
  }
  if (!best) return url;
  std::string rest = url.substr(best->prefix.size());
  if (!best->target.empty() && best->target.back() == '/' && !rest.empty() && rest.front() == '/')
    rest.erase(0, 1);
  return best->target + rest;
}

void SetHttpRedirects(std::string_view table) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_table = Parse(table);
}

void ResetHttpRedirects() {
  std::lock_guard<std::mutex> lock(g_mu);
  g_table.reset();
}
