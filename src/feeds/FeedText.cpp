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
std::string Trimmed(std::string_view text) { return record_convert::Trim(std::string(text)); }

std::string Without(std::string text, std::string_view what) {
  record_convert::RemoveAll(text, std::string(what));
  return text;
}

}  // namespace feed_text
