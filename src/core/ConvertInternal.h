#pragma once
// Small text pieces shared by the conversions, the date helpers and the hit
// list's keys. (The general text toolkit lives in TextTool.h.)
#include <cstddef>
#include <string_view>

#include "platform/Cp1252.h"

namespace convert_detail {

// The text without white space at either end.
inline std::string_view Trimmed(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && cp1252::IsSpace(s[b])) ++b;
  while (e > b && cp1252::IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Up to n characters from position pos; empty when pos lies beyond the end.
inline std::string_view Mid(std::string_view s, std::size_t pos, std::size_t n) {
  if (pos >= s.size()) return {};
  return s.substr(pos, n);
}

// The last n characters (the whole text when it is shorter).
inline std::string_view Right(std::string_view s, std::size_t n) {
  return n >= s.size() ? s : s.substr(s.size() - n);
}

}  // namespace convert_detail
