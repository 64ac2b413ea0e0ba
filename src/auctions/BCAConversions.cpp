/*
 * Turns the server's number and date texts into display texts, through stateless functions that
 * build on one another. A number passes ReadServerNumber, which rounds it to a whole number, and
 * then GroupThousands. An auction date passes ReadIsoDateTime, which yields a time_t, and is then
 * formatted as found time. GroupServerNumber and ToAuctionDateText keep a text they cannot read,
 * while ToMonthYear answers it with the empty text.
 */
#include "auctions/BCAConversions.h"

#include <cmath>
#include <cstdint>

#include "core/Convert.h"
#include "core/DateText.h"
#include "core/RecordConvert.h"
#include "platform/Clock.h"

using record_convert::Trim;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the digits [from, from+count) of text; false when one is not a digit.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
  // The length check comes first because the loop indexes without one. After false, value may hold
  // part of a number and must not be used.
  if (from + count > text.size()) return false;
  value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years count from March, so January and February belong to the year before and the leap day
  // comes last.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: January of year 0 gives y =
  // -1, era -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 2000-03-01 has era 5 and doe 0, so 5 * 146097 - 719468 = 11017 days.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "YYYY-MM-DDTHH:MM:SS" (or a blank for "T"), optional fraction, optional zone.
std::optional<std::time_t> ReadIsoDateTime(std::string_view t) {
  int year, month, day, hour, minute, second;
  // The size test must stay first, since the fixed positions after it are read unchecked.
  if (t.size() < 19 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' ||
      t[16] != ':')
    return std::nullopt;
  if (!Digits(t, 0, 4, year) || !Digits(t, 5, 2, month) || !Digits(t, 8, 2, day) || !Digits(t, 11, 2, hour) ||
      !Digits(t, 14, 2, minute) || !Digits(t, 17, 2, second))
    return std::nullopt;
  // The month is tested before DaysInMonth is called with it. A leap second (":60") is refused.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  std::size_t pos = 19;
  if (pos < t.size() && t[pos] == '.') {
    ++pos;
    while (pos < t.size() && IsDigit(t[pos])) ++pos;
  }
  const std::string_view zone = t.substr(pos);
  if (zone.empty()) {
    const std::time_t local = MakeLocalTime(year, month, day, hour, minute, second);
    if (local == -1) return std::nullopt;
    return local;
  }
  long offset = 0;
  if (zone == "Z") {
    offset = 0;
  } else {
    int zh, zm;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !Digits(zone, 1, 2, zh) ||
        !Digits(zone, 4, 2, zm) || zh > 23 || zm > 59)
      return std::nullopt;
    // The offset is what the zone is ahead of UTC, so it is subtracted below: 10:00 at "+01:00"
    // becomes 09:00 UTC.
    offset = (zh * 3600L + zm * 60L) * (zone[0] == '-' ? -1 : 1);
  }
  const std::int64_t utc = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  return static_cast<std::time_t>(utc);
}

}  // namespace

std::string GroupThousands(std::string_view text) {
  const std::string t = Trim(std::string(text));
  // A text with a "." is already grouped or a decimal number: left as it is.
  if (t.find('.') != std::string::npos) return t;
  return FormatThousands(t);
}

std::string AppendUnit(std::string_view value, std::string_view unit) {
  const std::string v = Trim(std::string(value));
  if (v.empty()) return {};
  return v + " " + Trim(std::string(unit));
}

std::string ToMonthYear(std::string_view text) {
  int year, month, day;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && Digits(text, 0, 4, year) &&
      Digits(text, 5, 2, month) && Digits(text, 8, 2, day))
    return ToMonthYearText(text);
  if (text.size() == 7 && text[2] == '/') return ToMonthYearText(text);
  return {};
}

std::optional<long long> ReadServerNumber(std::string_view text) {
  const std::string t = Trim(std::string(text));
  std::size_t pos = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (negative) ++pos;
  const std::size_t digitsFrom = pos;
  long long whole = 0;
  while (pos < t.size() && IsDigit(t[pos])) {
    // Fifteen digits fit a long long with room to spare, so the multiplication cannot overflow;
    // leading zeros count too.
    if (pos - digitsFrom >= 15) return std::nullopt;  // beyond any price or mileage
    whole = whole * 10 + (t[pos] - '0');
    ++pos;
  }
  if (pos == digitsFrom) return std::nullopt;
  if (pos < t.size()) {
    if (t[pos] != '.' || pos + 1 == t.size()) return std::nullopt;
    const std::size_t fraction = pos + 1;
    for (std::size_t i = fraction; i < t.size(); ++i)
      if (!IsDigit(t[i])) return std::nullopt;
    // The first fraction digit alone decides, and the sign is applied afterwards: "-3.5" goes 3,
    // 4, -4.
    if (t[fraction] >= '5') ++whole;
  }
  return negative ? -whole : whole;
}

std::string GroupServerNumber(std::string_view text) {
  // Rounding first removes the decimal point, which would otherwise make GroupThousands leave
  // "12500.00" ungrouped.
  if (const std::optional<long long> n = ReadServerNumber(text)) return GroupThousands(std::to_string(*n));
  return GroupThousands(text);
}

std::string ToAuctionDateText(std::string_view text) {
  const std::string t = Trim(std::string(text));
  // A text already in display form must return here, before the ISO reader. An ISO-like text with
  // an impossible date falls through both tests and stays as it is.
  if (TryParseDateTime(t) && t.size() >= 19 && t[2] == '.' && t[5] == '.') return t;
  if (const std::optional<std::time_t> when = ReadIsoDateTime(t)) return Trim(FormatFoundTime(*when));
  return t;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up are negative and the shift below would give a
    // negative index into kHex; as unsigned, 0xE4 becomes "%E4".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(ch) || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
