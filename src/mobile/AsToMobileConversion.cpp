#include "mobile/AsToMobileConversion.h"

#include <limits>
#include <span>
#include <string_view>

#include "core/Convert.h"

namespace {

constexpr std::string_view kAny = "(beliebig)";

// A lower bound: the first row whose `atLeast` the number reaches; the last
// row ends the table for everything below.
struct DownRow {
  long atLeast;
  const char* text;
};
// An upper bound: the first row whose `atMost` the number does not pass; the
// last row ends the table for everything above.
struct UpRow {
  long atMost;
  const char* text;
};
// A row without text covers the stretch down to (or up from) the row before
// it in whole steps: the number rounded to a multiple of the table's step,
// written with thousands dots.
constexpr long kLowest = std::numeric_limits<long>::min();
constexpr long kHighest = std::numeric_limits<long>::max();

// ---- prices ------------------------------------------------------------------
// The Mobile list has "3.500" but no "3.000" and "55.000" but no "50.000" as
// lower bounds, so 3000-3999 and everything from 50000 land there.
constexpr DownRow kPriceFrom[] = {
    {50000, "55.000"}, {40000, "40.000"}, {35000, "35.000"}, {30000, "30.000"}, {27000, "27.500"},
    {25000, "25.000"}, {22500, "22.500"}, {20000, "20.000"}, {17500, "17.500"}, {15000, "15.000"},
    {4000, nullptr},  // thousands, kPriceFromStep
    {3000, "3.500"},   {2000, "2.000"},   {500, "1.000"},    {kLowest, "(beliebig)"},
};
constexpr long kPriceFromStep = 1000;

constexpr UpRow kPriceTo[] = {
    {1000, "1000"},  // without a dot, as the list writes it
    {15000, nullptr},  // thousands, kPriceToStep
    {17500, "17.500"}, {20000, "20.000"}, {22500, "22.500"}, {25000, "25.000"}, {27500, "27.500"},
    {30000, "30.000"}, {35000, "35.000"}, {40000, "40.000"}, {50000, "50.000"}, {55000, "55.000"},
    {kHighest, "60.000"},
};
constexpr long kPriceToStep = 1000;

// ---- years ---------------------------------------------------------------------
// 1990 to 2005 are list entries themselves and come back as they are.
constexpr long kFirstListedYear = 1990;
constexpr long kLastListedYear = 2005;
constexpr DownRow kYearFrom[] = {
    {1985, "1985"}, {1980, "1980"}, {1975, "1975"}, {1970, "1970"}, {1960, "1960"},
    {kLowest, "vor 1960"},
};
constexpr UpRow kYearTo[] = {
    {1960, "vor 1960"}, {1970, "1970"}, {1975, "1975"}, {1980, "1980"}, {1985, "1985"}, {1989, "1990"},
};

// ---- mileages ------------------------------------------------------------------
constexpr DownRow kMileageFrom[] = {
    {150000, "150.000"}, {125000, "125.000"}, {100000, "100.000"},
    {10000, nullptr},  // ten thousands, kMileageFromStep
    {5000, "5.000"},     {kLowest, "(beliebig)"},
};
constexpr long kMileageFromStep = 10000;

constexpr UpRow kMileageTo[] = {
    {5000, "(beliebig)"}, {10000, "10.000"},
    {100000, nullptr},  // ten thousands, kMileageToStep
    {125000, "125.000"},  {150000, "150.000"}, {kHighest, "200.000"},
};
constexpr long kMileageToStep = 10000;

// ---- power (kW) ------------------------------------------------------------------
constexpr DownRow kPowerFrom[] = {
    {147, "184 kW (250 PS)"}, {110, "110 kW (150 PS)"}, {96, "96 kW (130 PS)"}, {85, "85 kW (116 PS)"},
    {74, "74 kW (100 PS)"},   {66, "66 kW (90 PS)"},    {55, "55 kW (75 PS)"},  {44, "44 kW (60 PS)"},
    {kLowest, "(beliebig)"},
};
constexpr UpRow kPowerTo[] = {
    {44, "44 kW (60 PS)"},   {55, "55 kW (75 PS)"},   {66, "66 kW (90 PS)"},    {74, "74 kW (100 PS)"},
    {85, "85 kW (116 PS)"},  {96, "96 kW (130 PS)"},  {110, "110 kW (150 PS)"}, {147, "147 kW (200 PS)"},
    {kHighest, "184 kW (250 PS)"},
};

std::string Stepped(long n) { return FormatThousandsInt(static_cast<int>(n)); }

std::string RoundDown(long n, std::span<const DownRow> rows, long step = 1) {
  for (const DownRow& row : rows) {
    if (n < row.atLeast) continue;
    if (row.text) return row.text;
    return Stepped(n / step * step);
  }
  return rows.back().text;
}

std::string RoundUp(long n, std::span<const UpRow> rows, long step = 1) {
  for (const UpRow& row : rows) {
    if (n > row.atMost) continue;
    if (row.text) return row.text;
    return Stepped((n + step - 1) / step * step);
  }
  return rows.back().text;
}

// The number at the start of the text once its thousands dots are gone.
long WithoutDots(const std::string& text) {
  std::string digits = text;
  std::erase(digits, '.');
  return TextToLong(digits);
}

// The number before the first blank; 0 without a blank.
long BeforeBlank(const std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return 0;
  return TextToLong(std::string_view(text).substr(0, blank));
}

bool IsAny(const std::string& text) { return text == kAny; }

}  // namespace

std::string convert_as_to_mobile::PriceFrom(const std::string& text) const {
  if (IsAny(text)) return text;
  return RoundDown(WithoutDots(text), kPriceFrom, kPriceFromStep);
}

std::string convert_as_to_mobile::PriceTo(const std::string& text) const {
  if (IsAny(text)) return text;
  return RoundUp(WithoutDots(text), kPriceTo, kPriceToStep);
}

std::string convert_as_to_mobile::YearFrom(const std::string& text) const {
  if (IsAny(text)) return text;
  const long year = TextToLong(text);
  if (year > kLastListedYear) return std::string(kAny);
  if (year >= kFirstListedYear) return text;
  return RoundDown(year, kYearFrom);
}

std::string convert_as_to_mobile::YearTo(const std::string& text) const {
  if (IsAny(text)) return text;
  const long year = TextToLong(text);
  if (year > kLastListedYear) return std::string(kAny);
  if (year >= kFirstListedYear) return text;
  return RoundUp(year, kYearTo);
}

std::string convert_as_to_mobile::MileageFrom(const std::string& text) const {
  if (IsAny(text)) return text;
  return RoundDown(WithoutDots(text), kMileageFrom, kMileageFromStep);
}

std::string convert_as_to_mobile::MileageTo(const std::string& text) const {
  if (IsAny(text)) return text;
  return RoundUp(WithoutDots(text), kMileageTo, kMileageToStep);
}

std::string convert_as_to_mobile::PowerFrom(const std::string& text) const {
  if (IsAny(text)) return text;
  return RoundDown(BeforeBlank(text), kPowerFrom);
}

std::string convert_as_to_mobile::PowerTo(const std::string& text) const {
  if (IsAny(text)) return text;
  return RoundUp(BeforeBlank(text), kPowerTo);
}
