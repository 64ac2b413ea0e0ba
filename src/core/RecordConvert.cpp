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
  if (pos >= text.size()) return {};
  return text.substr(pos, count);
}

void RemoveAll(std::string& text, const std::string& what) { ReplaceAll(text, what, {}); }

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (;;) {
    const std::size_t pos = text.find(what, start);
    if (pos == std::string::npos) break;
    out.append(text, start, pos - start);
    out += with;
    start = pos + what.size();
  }
  out.append(text, start, std::string::npos);
  text.swap(out);
}

long LocalTextToLongCaught(const std::string& text) {
  std::size_t i = 0;
  // The C library's white space: blank, tab, LF, VT, FF, CR.
  while (i < text.size() && cp1252::IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT32_MAX) + 1) value = static_cast<long long>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  return static_cast<long>(value);
}

long LocalTextToLongSafe2(const std::string& text) { return LocalTextToLongCaught(Trim(text)); }

std::string LocalFormatThousands(const std::string& text) {
  std::string t = Trim(text);
  bool negative = false;
  if (!t.empty() && t[0] == '-') {
    negative = true;
    RemoveAll(t, "-");
  }
  if (t.find('.') == std::string::npos) {
    switch (t.size()) {
      case 4: t.insert(1, "."); break;
      case 5: t.insert(2, "."); break;
      case 6: t.insert(3, "."); break;
      case 7:
        t.insert(1, ".");
        t.insert(5, ".");
        break;
      default: break;
    }
  }
  return negative ? "-" + t : t;
}

std::string LocalColourToText(COLORREF colour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%03u#%03u#%03u", static_cast<unsigned>(colour & 0xFF),
                static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
  return buf;
}

COLORREF LocalTextToColour(const std::string& text) {
  if (text.empty()) return 0xFFFFFF;
  const auto part = [&](std::size_t pos) {
    return static_cast<COLORREF>(LocalTextToLongSafe2(Mid(text, pos, 3))) & 0xFF;
  };
  return part(1) | (part(5) << 8) | (part(9) << 16);
}

std::int64_t LocalParseFoundTime(const std::string& text) {
  const std::string t = Trim(text);
  const auto field = [&](std::size_t pos) { return static_cast<int>(LocalTextToLongCaught(Mid(t, pos, 2))); };
  const std::time_t value = MakeLocalTime(field(6) + 2000, field(3), field(0), field(11), field(14), field(17));
  return static_cast<std::int64_t>(value);
}

}  // namespace record_convert
