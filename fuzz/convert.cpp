// The number, flag, colour and date conversions (core/Convert.h,
// core/DateText.h) with any text a page, feed, service answer or settings file
// may hold: no crash, whole numbers stay in their 32-bit range, and what the
// program writes (colour texts, time stamps, month-year texts) reads back as
// the value it was written from.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Convert.h"
#include "core/DateText.h"

namespace {

// A field of a page or a setting: larger than any the readers take.
constexpr std::size_t kMaxInput = 4096;

bool In32Bit(long v) { return v >= -2147483648L && v <= 2147483647L; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!FuzzInput(data, size, kMaxInput, text)) return 0;
  // A second text for the functions of two texts: everything after the first "|".
  const std::size_t bar = text.find('|');
  const std::string_view first = std::string_view(text).substr(0, bar);
  const std::string_view second = bar == std::string::npos ? std::string_view() : std::string_view(text).substr(bar + 1);

  // ---- whole numbers ----
  FUZZ_CHECK(In32Bit(TextToInt(text)));
  FUZZ_CHECK(In32Bit(TextToLong(text)));
  FUZZ_CHECK(In32Bit(TextToLongCaught(text)));
  FUZZ_CHECK(In32Bit(TextToLongSafe(text)));
  FUZZ_CHECK(In32Bit(TextToLongSafe2(text)));
  FUZZ_CHECK(In32Bit(CStringToInt(text)));
  const long ranged = TextToLongInRange(text, -5, 1000, 7);
  FUZZ_CHECK(ranged == 7 || (ranged >= -5 && ranged <= 1000));
  const long n = TextToLong(text);
  FUZZ_CHECK(TextToLong(IntToString(static_cast<int>(n))) == n);
  (void)FormatThousands(text);
  (void)FormatThousandsInt(static_cast<int>(n));
  (void)LongToHex(n);
  (void)IsHexText(text);
  (void)TextToBool(text, true);

  // ---- prices ----
  (void)GrossPriceText(text);
  (void)GrossPriceTextComma(text);
  // The whole-number reading of the usual quotient gives what floating point gives.
  FUZZ_CHECK(WholeQuotientText(first, second) == WholeQuotientTextInFloatingPoint(first, second));

  // ---- colours: a written colour text reads back as its colour ----
  const COLORREF colour = TextToColour(text);
  FUZZ_CHECK((colour & 0xFF000000u) == 0);
  FUZZ_CHECK(TextToColour(ColourToText(colour)) == colour);
  (void)ColourToRgbText(colour);

  // ---- time stamps: the written form of a read time reads back as that time ----
  if (std::optional<std::time_t> t = TryParseDateText(text)) {
    const std::string iso = FormatIsoDateTime(*t);
    const std::optional<std::time_t> back = TryParseDateText(iso);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(FormatIsoDateTime(*back) == iso);
  }
  (void)ParseDateText(text);
  (void)TryGetVehicleAgeDays(text);
  (void)MinutesBetween(first, second);
  if (std::optional<std::time_t> t = TryParseDateTime(text)) (void)FormatFoundTime(*t);
  (void)ParseDateTime(text);
  (void)IsWithinDays(text, 3);

  // ---- month-year texts ----
  if (IsMonthYearText(text)) {
    const int month = MonthFromMonthYear(text);
    const int year = YearFromMonthYear(text);
    FUZZ_CHECK(month >= 1 && month <= 12 && year >= 1930 && year <= 2029);
    FUZZ_CHECK(GetPricingMonth(text) == month && GetPricingYear(text) == year);
    FUZZ_CHECK(TryMonthYearToDate(text).has_value());
  }
  // The Mobile feed's MM/YYYY: the year as written, the month as in MM/YY.
  if (const std::optional<int> fourDigits = FourDigitYearOfMonthYear(text)) {
    FUZZ_CHECK(*fourDigits >= 0 && *fourDigits <= 9999 && text.size() == 7);
    FUZZ_CHECK(!IsMonthYearText(text));
    if (IsLongMonthYearText(text)) {
      FUZZ_CHECK(GetPricingYear(text) == *fourDigits && GetPricingMonth(text) == MonthFromMonthYear(text));
      if (*fourDigits >= 100) FUZZ_CHECK(TryMonthYearToDate(text).has_value());
    }
  } else {
    FUZZ_CHECK(!IsLongMonthYearText(text));
  }
  (void)GetPricingYear(text);
  (void)MonthYearToDate(text);
  (void)MonthStartDate(first, second);
  (void)MonthEndDate(first, second);
  const std::string monthYear = ToMonthYearText(text);
  FUZZ_CHECK(monthYear.empty() || monthYear.size() == 5);
  (void)YearMonthToMonthYear(text);
  return 0;
}
