#include "dialogs/autoscout/AutoscoutStepMappers.h"

#include <cstdlib>
#include <span>

#include "core/ChoiceList.h"

namespace {

// One step of a marketplace range: its value and the text the agent stores.
struct Step {
  long value;
  const char* text;
};

constexpr Step kPriceSteps[] = {
    {500, "500"},     {1000, "1000"},   {1500, "1500"},   {2000, "2000"},   {2500, "2500"},   {3000, "3000"},
    {4000, "4000"},   {5000, "5000"},   {6000, "6000"},   {7000, "7000"},   {8000, "8000"},   {9000, "9000"},
    {10000, "10000"}, {12500, "12500"}, {15000, "15000"}, {17500, "17500"}, {20000, "20000"}, {25000, "25000"},
    {30000, "30000"}, {40000, "40000"}, {50000, "50000"}, {75000, "75000"}, {100000, "100000"},
};
// The steps a "von" price is lowered to: 1500, 2500 and 25000 come only from
// the exact values.
constexpr Step kPriceFloorSteps[] = {
    {500, "500"},     {1000, "1000"},   {2000, "2000"},   {3000, "3000"},   {4000, "4000"},
    {5000, "5000"},   {6000, "6000"},   {7000, "7000"},   {8000, "8000"},   {9000, "9000"},
    {10000, "10000"}, {12500, "12500"}, {15000, "15000"}, {17500, "17500"}, {20000, "20000"},
    {30000, "30000"}, {40000, "40000"}, {50000, "50000"}, {75000, "75000"}, {100000, "100000"},
};
constexpr Step kMileageSteps[] = {
    {5000, "5.000"},     {25000, "25.000"},   {50000, "50.000"},   {75000, "75.000"},   {100000, "100.000"},
    {125000, "125.000"}, {150000, "150.000"}, {175000, "175.000"}, {200000, "200.000"},
};
constexpr Step kPowerSteps[] = {
    {44, "44 (60 PS)"},   {55, "55 (75 PS)"},   {66, "66 (90 PS)"},   {81, "81 (110 PS)"},
    {92, "92 (125 PS)"},  {110, "110 (150 PS)"}, {147, "147 (200 PS)"}, {184, "184 (250 PS)"},
    {220, "220 (300 PS)"}, {257, "257 (350 PS)"},
};
// The exact texts of the mileage and power steps (plain digits).
constexpr const char* kMileageTexts[] = {"5000",   "25000",  "50000",  "75000", "100000",
                                         "125000", "150000", "175000", "200000"};
constexpr const char* kPowerTexts[] = {"44", "55", "66", "81", "92", "110", "147", "184", "220", "257"};

constexpr std::string_view kBlanks = " \t";

std::string WithoutGrouping(std::string_view typed) {
  std::string out;
  for (char c : typed)
    if (c != '.' && c != ',') out += c;
  const std::size_t first = out.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  const std::size_t last = out.find_last_not_of(kBlanks);
  return out.substr(first, last - first + 1);
}

// The cleaning of the mileage and power mappers: also cut before the first blank.
std::string CleanRangeText(std::string_view typed) {
  std::string out = WithoutGrouping(typed);
  const std::size_t blank = out.find(' ');
  if (blank != std::string::npos) out.resize(blank);
  return out;
}

// The leading number as atol reads it; false when there is none.
bool LeadingNumber(const std::string& text, long& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

// The step at or below v (none below the lowest step).
std::string Floor(std::span<const Step> steps, long v) {
  const char* found = nullptr;
  for (const Step& s : steps)
    if (s.value <= v) found = s.text;
  return found ? found : std::string(kAnyChoice);
}

// The step at or above v; values above the highest step get `above`.
std::string Ceiling(std::span<const Step> steps, long v, const char* above) {
  for (const Step& s : steps)
    if (v <= s.value) return s.text;
  return above;
}

const char* ExactStep(std::span<const Step> steps, long v) {
  for (const Step& s : steps)
    if (s.value == v) return s.text;
  return nullptr;
}

const char* ExactText(std::span<const char* const> texts, std::span<const Step> steps, const std::string& text) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (text == texts[i]) return steps[i].text;
  return nullptr;
}

std::string MapPrice(std::string_view typed, bool upper) {
  long v = 0;
  if (!LeadingNumber(WithoutGrouping(typed), v)) return std::string(kAnyChoice);
  if (const char* exact = ExactStep(kPriceSteps, v)) return exact;
  if (!upper) return Floor(kPriceFloorSteps, v);
  // Nothing to bound below 1; a value below the lowest step bounds at it.
  if (v <= 0) return std::string(kAnyChoice);
  return Ceiling(kPriceSteps, v, kAnyChoice.data());
}

std::string MapMileage(std::string_view typed, bool upper) {
  const std::string clean = CleanRangeText(typed);
  if (const char* exact = ExactText(kMileageTexts, kMileageSteps, clean)) return exact;
  long v = 0;
  if (!LeadingNumber(clean.substr(0, 7), v)) return std::string(kAnyChoice);
  if (!upper) return Floor(kMileageSteps, v);
  // Above 175.000 the highest step bounds.
  return Ceiling(kMileageSteps, v, "200.000");
}

std::string MapPower(std::string_view typed, bool upper) {
  const std::string clean = CleanRangeText(typed);
  if (const char* exact = ExactText(kPowerTexts, kPowerSteps, clean)) return exact;
  long v = 0;
  if (!LeadingNumber(clean.substr(0, 7), v)) return std::string(kAnyChoice);
  if (!upper) return Floor(kPowerSteps, v);
  if (v <= 0) return std::string(kAnyChoice);
  return Ceiling(kPowerSteps, v, "257 (350 PS)");
}

}  // namespace

std::string MapPriceFrom(std::string_view typed) { return MapPrice(typed, false); }
std::string MapPriceTo(std::string_view typed) { return MapPrice(typed, true); }
std::string MapMileageFrom(std::string_view typed) { return MapMileage(typed, false); }
std::string MapMileageTo(std::string_view typed) { return MapMileage(typed, true); }
std::string MapPowerFrom(std::string_view typed) { return MapPower(typed, false); }
std::string MapPowerTo(std::string_view typed) { return MapPower(typed, true); }

int ParseComboNumber(std::string_view typed) {
  std::string clean = CleanRangeText(typed).substr(0, 7);
  long v = 0;
  return LeadingNumber(clean, v) ? static_cast<int>(v) : 0;
}

AutoscoutNumber SaveAutoscoutNumber(const std::vector<std::string>& entries, std::string_view boxText,
                                    AutoscoutNumberKind kind, AutoscoutRangeSide side) {
  const std::string text = boxText.empty() ? std::string(kAnyChoice) : std::string(boxText);
  if (FindChoiceExact(entries, text) >= 0) return {text, -1};
  // Typed text that is no number sets no bound, whatever the mapper would make of it.
  const long typed = ReadTypedNumber(text);
  if (typed < 0) return {std::string(kAnyChoice), -1};
  const bool to = side == AutoscoutRangeSide::To;
  switch (kind) {
    case AutoscoutNumberKind::Price:
      return {to ? MapPriceTo(text) : MapPriceFrom(text), static_cast<int>(typed)};
    case AutoscoutNumberKind::Power:
      return {to ? MapPowerTo(text) : MapPowerFrom(text), ParseComboNumber(text)};
    case AutoscoutNumberKind::Mileage:
      return {to ? MapMileageTo(text) : MapMileageFrom(text), ParseComboNumber(text)};
  }
  return {std::string(kAnyChoice), -1};
}
