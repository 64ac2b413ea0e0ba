/*
 * Reads the text of a power or mileage list as a number and turns ticked body boxes into one
 * stored text and back. Both bound readers end in DigitsValue, which answers -1 for text that is
 * not a plain number. The body functions share kBodies, whose order decides which flag belongs to
 * which box.
 */
#include "auctions/AuctionAgentRules.h"

#include "core/ChoiceList.h"
#include "platform/Cp1252.h"

namespace {

// More digits would not fit the agent's 32-bit bound.
constexpr std::size_t kMaxDigits = 9;

constexpr EasyautosaleBody kBodies[] = {
    {"Andere", 1434, "andere"},
    {"Cabrio / Roadster", 1472, "Cabrio/Roadster"},
    {"Geländewagen", 1680, "Geländewagen"},
    {"Kleinwagen", 1681, "Kleinwagen"},
    {"Limousine", 1683, "Limousine"},
    {"Sportwagen / Coupe", 1477, "Sportwagen/Coupe"},
    {"Kombi", 1682, "Kombi"},
    {"Van / Kleinbus", 1686, "Van/Kleinbus"},
    {"Transporter", 1684, "Transporter"},
    {"Wohnwagen/-mobil", 1685, "Wohnwagen/-mobil"},
};

long DigitsValue(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxDigits) return -1;
  long value = 0;
  for (char c : digits) {
    if (!cp1252::IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

long ReadGroupedBound(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != '.' && c != ',' && !cp1252::IsSpace(c)) digits += c;
  if (digits.empty() || cp1252::EqualsNoCase(digits, "(beliebig)")) return -1;
  return DigitsValue(digits);
}

long ReadPowerEntryBound(const std::vector<std::string>& entries, std::string_view text) {
  // An entry is cut at its first blank, so "110 (150 PS)" gives 110; ReadGroupedBound would make
  // "110(150PS)" of it and answer -1.
  if (FindChoiceExact(entries, text) >= 0 && !cp1252::EqualsNoCase(text, kAnyChoice))
    return DigitsValue(text.substr(0, text.find(' ')));
  return ReadGroupedBound(text);
}

std::span<const EasyautosaleBody> EasyautosaleBodies() { return kBodies; }

std::string EasyautosaleBodyText(const std::vector<bool>& ticked) {
  std::string text;
  // Stops at the shorter of table and flags, so bodies without a flag count as not ticked.
  for (std::size_t i = 0; i < std::size(kBodies) && i < ticked.size(); ++i)
    if (ticked[i]) text += std::string(kBodies[i].word) + " ";
  return text;
}

bool EasyautosaleBodyTicked(std::string_view stored, const EasyautosaleBody& body) {
  return stored.find(body.word) != std::string_view::npos;
}
