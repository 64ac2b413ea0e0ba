#include "core/ChoiceList.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Cp1252.h"

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && cp1252::IsSpace(s[b])) ++b;
  while (e > b && cp1252::IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// atol of the trimmed text, kept inside the 32-bit range the stored numbers use.
long ReadWholeNumber(std::string_view text) {
  const std::string t(Trim(text));
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<long>(v);
}

// Groups the digits with "." the way the program's number texts are grouped:
// texts of 4 to 7 characters only, a leading minus kept.
std::string GroupThousands(std::string text) {
  text = std::string(Trim(text));
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    std::string rest;
    for (char c : text)
      if (c != '-') rest += c;
    text = rest;
  }
  if (text.find('.') == std::string::npos) {
    switch (text.size()) {
      case 4: text.insert(1, "."); break;
      case 5: text.insert(2, "."); break;
      case 6: text.insert(3, "."); break;
      case 7:
        text.insert(1, ".");
        text.insert(5, ".");
        break;
      default: break;
    }
  }
  return negative ? "-" + text : text;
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
  return ReadWholeNumber(digits);
}

std::string ChoiceDecimalText(long number) { return std::to_string(number); }

std::string ChoiceNumberText(long number) { return GroupThousands(ChoiceDecimalText(number)); }
