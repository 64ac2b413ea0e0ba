#include "core/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "core/ConvertInternal.h"
#include "platform/Cp1252.h"

using convert_detail::Mid;
using convert_detail::Trimmed;

namespace {

constexpr std::int64_t kMinLong32 = -2147483648LL;
constexpr std::int64_t kMaxLong32 = 2147483647LL;

// Reads a base-10 whole number the way strtol does: leading white space, an
// optional sign, then the digits. `used` is the count of characters read, 0
// when there was no number at all. A value beyond 32 bits is clamped to the
// nearest limit.
long ReadLong(std::string_view s, std::size_t* used) {
  std::size_t i = 0;
  while (i < s.size() && cp1252::IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const std::size_t firstDigit = i;
  std::int64_t magnitude = 0;
  for (; i < s.size() && cp1252::IsDigit(s[i]); ++i) {
    if (magnitude <= kMaxLong32 + 1) magnitude = magnitude * 10 + (s[i] - '0');
  }
  if (i == firstDigit) {
    if (used) *used = 0;
    return 0;
  }
  if (used) *used = i;
  std::int64_t v = negative ? -magnitude : magnitude;
  if (v < kMinLong32) v = kMinLong32;
  if (v > kMaxLong32) v = kMaxLong32;
  return static_cast<long>(v);
}

long Atol(std::string_view s) { return ReadLong(s, nullptr); }

// The longest leading decimal number, as the C library's atof reads it under
// the German number format: white space, a sign, digits with `point` as the
// decimal separator, an optional exponent. 0 when there is none; too large a
// value gives an infinity.
double ReadDecimal(std::string_view s, char point) {
  std::size_t i = 0;
  while (i < s.size() && cp1252::IsSpace(s[i])) ++i;
  std::string buf;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') buf += '-';
    ++i;
  }
  std::size_t digits = 0;
  int firstSignificant = 0;  // power of ten of the leading non-zero digit, +1
  bool seenNonZero = false;
  int intDigits = 0;
  int fracZeros = 0;
  for (; i < s.size() && cp1252::IsDigit(s[i]); ++i, ++digits) {
    buf += s[i];
    if (s[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
  }
  if (i < s.size() && s[i] == point) {
    std::size_t j = i + 1;
    std::string frac;
    for (; j < s.size() && cp1252::IsDigit(s[j]); ++j) {
      frac += s[j];
      if (!seenNonZero) {
        if (s[j] == '0') ++fracZeros;
        else seenNonZero = true;
      }
    }
    if (digits > 0 || !frac.empty()) {
      buf += '.';
      buf += frac;
      digits += frac.size();
      i = j;
    }
  }
  if (digits == 0) return 0.0;
  firstSignificant = intDigits > 0 ? intDigits : -fracZeros;
  long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t used = 0;
    std::string_view rest = s.substr(i + 1);
    // The exponent takes a sign and digits but no leading white space.
    if (!rest.empty() && !cp1252::IsSpace(rest[0])) {
      exponent = ReadLong(rest, &used);
      if (used > 0) {
        buf += 'e';
        buf += std::to_string(exponent);
      } else {
        exponent = 0;
      }
    }
  }
  double value = 0.0;
  auto r = std::from_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    const bool negative = !buf.empty() && buf[0] == '-';
    const bool tooLarge = seenNonZero && static_cast<std::int64_t>(exponent) + firstSignificant > 0;
    value = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  } else if (r.ec != std::errc()) {
    value = 0.0;
  }
  return value;
}

// The digits before the decimal point of the value rounded to `significant`
// decimal digits, without sign. Empty below 1. Results with more whole digits
// than `significant` keep only the leading ones.
std::string WholeDigits(double value, int significant) {
  if (!std::isfinite(value)) return {};
  value = std::fabs(value);
  if (value == 0.0) return {};
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
  if (r.ec != std::errc()) return {};
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = text.find('e');
  if (e == std::string_view::npos) return {};
  std::string digits;
  for (char c : text.substr(0, e))
    if (cp1252::IsDigit(c)) digits += c;
  const long exponent = ReadLong(text.substr(e + 1), nullptr);
  const long decimalPoint = exponent + 1;
  if (decimalPoint <= 0) return {};
  if (static_cast<std::size_t>(decimalPoint) < digits.size()) digits.resize(static_cast<std::size_t>(decimalPoint));
  return digits;
}

std::string DotsToCommas(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

}  // namespace

// --- whole numbers to text -------------------------------------------------

std::string IntToString(int value) { return std::to_string(value); }

std::string IntToText(int value) { return std::to_string(value); }

std::string NonNegativeIntToText(int value) { return value < 0 ? std::string() : std::to_string(value); }

std::string LongToHex(long value) {
  const auto bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
  return std::string(buf, r.ptr);
}

std::string FormatThousands(std::string_view text) {
  std::string s(Trimmed(text));
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    std::erase(s, '-');
  }
  if (s.find('.') == std::string::npos) {
    switch (s.size()) {
      case 4: s.insert(1, 1, '.'); break;
      case 5: s.insert(2, 1, '.'); break;
      case 6: s.insert(3, 1, '.'); break;
      case 7:
        s.insert(1, 1, '.');
        s.insert(5, 1, '.');
        break;
      default: break;
    }
  }
  if (negative) s.insert(0, 1, '-');
  return s;
}

std::string FormatThousandsInt(int value) { return FormatThousands(IntToString(value)); }

// --- text to whole numbers ----------------------------------------------------

long TextToInt(std::string_view text) { return Atol(text); }

long TextToLong(std::string_view text) { return Atol(text); }

// Reading cannot fail here, so there is nothing left to catch.
long TextToLongCaught(std::string_view text) { return Atol(text); }

long TextToLongSafe(std::string_view text) {
  std::string_view t = Trimmed(text);
  if (t.empty()) return -1;
  return Atol(t);
}

long TextToLongSafe2(std::string_view text) { return Atol(Trimmed(text)); }

long TextToLongInRange(std::string_view text, long minimum, long maximum, long defaultValue) {
  std::string_view t = Trimmed(text);
  if (t.empty()) return defaultValue;
  const long v = Atol(t);
  if (v < minimum || v > maximum) return defaultValue;
  return v;
}

long CStringToInt(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '.' && c != ',' && c != ' ') s += c;
  if (s.empty()) return 0;
  std::size_t used = 0;
  const long v = ReadLong(s, &used);
  // strtol leaves everything unread when it finds no number.
  if (used != s.size()) return -1;
  return v;
}

// --- flags ---------------------------------------------------------------------

bool TextToBool(std::string_view text, bool defaultValue) {
  const std::string t = cp1252::Lower(Trimmed(text));
  if (t == "true" || t == "ja") return true;
  if (t == "false" || t == "nein") return false;
  return defaultValue;
}

std::string BoolToText(bool value) { return value ? "Ja" : "Nein"; }

// --- decimal values ------------------------------------------------------------

double RoundToDecimals(double x, int n) {
  const double f = std::pow(10.0, n);
  if (x >= 0) return std::floor(x * f + 0.5) / f;
  return std::ceil(x * f - 0.5) / f;
}

std::string GrossPriceText(std::string_view text) {
  const double net = ReadDecimal(Trimmed(text), ',');
  return WholeDigits(net * 1.19, 15);
}

std::string GrossPriceTextComma(std::string_view text) {
  const double net = ReadDecimal(DotsToCommas(Trimmed(text)), ',');
  return WholeDigits(net / 100 * 19 + net, 8);
}

namespace {

// WholeQuotientText in whole numbers for the usual net price: `a` up to
// twelve digits, `b` (up to ten bytes) digits with at most one "." or ","
// after the first and at most four digits behind it. The quotient a / (b + 1) is d + r / D exactly; its
// whole digits are d, or d + 1 where the fraction rounds up at the eighth
// significant digit. False (nothing written) for any other text, below 1,
// from 10^8 on, and where the fraction stands so near the rounding edge
// that the floating-point quotient might fall on either side of it.
bool WholeQuotientQuick(std::string_view a, std::string_view b, char (&out)[16], std::size_t& size) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (a.empty() || a.size() > 12 || b.empty() || b.size() > 10) return false;
  std::uint64_t x = 0;
  for (const char c : a) {
    if (!digit(c)) return false;
    x = x * 10 + static_cast<std::uint64_t>(c - '0');
  }
  std::uint64_t rate = 0, scale = 1;  // b = rate / scale
  std::size_t i = 0, digits = 0;
  for (; i < b.size() && digit(b[i]); ++i, ++digits) rate = rate * 10 + static_cast<std::uint64_t>(b[i] - '0');
  if (digits == 0) return false;
  if (i < b.size() && (b[i] == '.' || b[i] == ',')) {
    for (++i; i < b.size() && digit(b[i]); ++i, ++digits) {
      if (scale == 10000) return false;
      rate = rate * 10 + static_cast<std::uint64_t>(b[i] - '0');
      scale *= 10;
    }
  }
  if (i != b.size()) return false;
  // a / (rate / scale + 1) = a * scale / (scale + rate)
  const std::uint64_t divisor = scale + rate, dividend = x * scale;
  const std::uint64_t whole = dividend / divisor, rest = dividend % divisor;
  if (whole == 0 || whole >= 100000000) return false;
  std::uint64_t unit = 1;  // 10^(8 - whole digits): the places kept behind the point
  for (std::uint64_t w = whole; w < 10000000; w *= 10) unit *= 10;
  // Up where rest / divisor >= 1 - 1 / (2 unit); the quotient in floating
  // point is off by far less than 10^-7, so a fraction farther than 10^-6
  // from that edge falls on the same side.
  const std::uint64_t twice = 2 * unit * rest, edge = (2 * unit - 1) * divisor;
  const std::uint64_t distance = twice > edge ? twice - edge : edge - twice;
  if (distance <= 2 * unit * divisor / 1000000) return false;
  std::uint64_t result = whole + (twice > edge ? 1 : 0);
  if (result >= 100000000) return false;  // eight digits are kept of a ninth place
  char digitsOut[16];
  std::size_t n = 0;
  do {
    digitsOut[n++] = static_cast<char>('0' + result % 10);
    result /= 10;
  } while (result);
  for (size = 0; size < n; ++size) out[size] = digitsOut[n - 1 - size];
  return true;
}

}  // namespace

std::string WholeQuotientText(std::string_view a, std::string_view b) {
  char quick[16];
  std::size_t size = 0;
  if (WholeQuotientQuick(a, b, quick, size)) return std::string(quick, size);
  return WholeQuotientTextInFloatingPoint(a, b);
}

std::string WholeQuotientTextInFloatingPoint(std::string_view a, std::string_view b) {
  const double x = ReadDecimal(DotsToCommas(Trimmed(a)), ',');
  const double divisor = ReadDecimal(DotsToCommas(b), ',') + 1;
  // A divisor of 0 has no quotient: empty, like every result below 1.
  if (divisor == 0.0) return {};
  return WholeDigits(x / divisor, 8);
}

// --- tests ---------------------------------------------------------------------

bool IsWholeNumberText(std::string_view text) {
  std::string s;
  for (char c : Trimmed(text))
    if (c != '.' && c != ',') s += c;
  if (s.size() > 19) s.resize(19);
  return IntToString(static_cast<int>(TextToLong(s))) == s;
}

bool IsHexText(std::string_view text) {
  for (char c : text) {
    const char l = cp1252::ToLower(c);
    if (!cp1252::IsDigit(l) && !(l >= 'a' && l <= 'f')) return false;
  }
  return true;
}

// --- colours -------------------------------------------------------------------

std::string PadColourComponent(int component) {
  const std::string digits = std::to_string(component);
  switch (digits.size()) {
    case 1: return "#00" + digits;
    case 2: return "#0" + digits;
    case 3: return "#" + digits;
    default: return digits;
  }
}

std::string ColourToText(COLORREF colour) {
  return PadColourComponent(static_cast<int>(colour & 0xFF)) + PadColourComponent(static_cast<int>((colour >> 8) & 0xFF)) +
         PadColourComponent(static_cast<int>((colour >> 16) & 0xFF));
}

COLORREF TextToColour(std::string_view text) {
  if (text.empty()) return 0xFFFFFF;
  auto part = [&](std::size_t pos) {
    return static_cast<COLORREF>(static_cast<std::uint32_t>(TextToLongSafe2(Mid(text, pos, 3))) & 0xFF);
  };
  return part(1) | (part(5) << 8) | (part(9) << 16);
}

std::string ColourToRgbText(COLORREF colour) {
  return "COLOR " + std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string((colour >> 16) & 0xFF);
}
