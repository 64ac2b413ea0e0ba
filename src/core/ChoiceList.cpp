#include "core/ChoiceList.h"

#include <climits>

#include "core/Convert.h"
#include "platform/Cp1252.h"

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && cp1252::IsSpace(s[b])) ++b;
  while (e > b && cp1252::IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

int FindChoiceExact(const std::vector<std::string>& entries, std::string_view text) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (cp1252::EqualsNoCase(entries[i], text)) return static_cast<int>(i);
  return -1;
}

int FindChoicePrefix(const std::vector<std::string>& entries, std::string_view text) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& e = entries[i];
    if (e.size() >= text.size() && cp1252::EqualsNoCase(std::string_view(e).substr(0, text.size()), text))
      return static_cast<int>(i);
  }
  return -1;
}

int ChoiceIndexFor(const std::vector<std::string>& entries, std::string_view text, std::string_view fallback) {
  if (FindChoiceExact(entries, text) >= 0) return FindChoicePrefix(entries, text);
  return FindChoicePrefix(entries, fallback);
}

int ChoiceIndexOrAny(const std::vector<std::string>& entries, std::string_view text) {
  return ChoiceIndexFor(entries, text, kAnyChoice);
}

long ChoiceTextToNumber(std::string_view text) {
  const std::string_view t = Trim(text);
  if (t.empty() || t == kAnyChoice) return -1;
  std::string digits;
  for (char c : t)
    if (c != '.') digits += c;
  return TextToLongSafe2(digits);
}

std::string ChoiceDecimalText(long number) {
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  return IntToText(static_cast<int>(number));
}

std::string ChoiceNumberText(long number) { return FormatThousands(ChoiceDecimalText(number)); }
