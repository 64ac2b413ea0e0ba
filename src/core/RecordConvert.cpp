/*
 * Trim and Mid return new texts, while RemoveAll and ReplaceAll rewrite the caller's text in
 * place.
 */
#include "core/RecordConvert.h"

#include <climits>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Cp1252.h"

namespace record_convert {

std::string Trim(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && cp1252::IsSpace(text[b])) ++b;
  while (e > b && cp1252::IsSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string Mid(const std::string& text, std::size_t pos, std::size_t count) {
  // substr would throw for a position behind the end.
  if (pos >= text.size()) return {};
  return text.substr(pos, count);
}

void RemoveAll(std::string& text, const std::string& what) { ReplaceAll(text, what, {}); }

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // An empty search text would match without moving start on, and the loop would never end.
  if (what.empty()) return;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = text.find(what, start);
    if (pos == std::string::npos) break;
    out.append(text, start, pos - start);
    out += with;
    // Goes on behind the match in the old text, so inserted text is not searched again: "a" to
    // "aa" turns "aba" into "aabaa".
    start = pos + what.size();
  }
  out.append(text, start, std::string::npos);
  text.swap(out);
}

}  // namespace record_convert
