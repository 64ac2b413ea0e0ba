#include "feeds/FeedText.h"

#include "core/RecordConvert.h"
#include "platform/Cp1252.h"

namespace feed_text {

std::string Upper(std::string_view text) { return cp1252::Upper(text); }
std::string Lower(std::string_view text) { return cp1252::Lower(text); }

std::string NoBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string UpperNoBlanks(std::string_view text) { return cp1252::Upper(NoBlanks(text)); }
std::string LowerNoBlanks(std::string_view text) { return cp1252::Lower(NoBlanks(text)); }
std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

// White space as record_convert::Trim takes it.
std::string_view TrimmedView(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && cp1252::IsSpace(text[b])) ++b;
  while (e > b && cp1252::IsSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string Without(std::string text, std::string_view what) {
  record_convert::RemoveAll(text, std::string(what));
  return text;
}

}  // namespace feed_text
