/*
 * Converts between the texts and ticks of an agent's input fields and the values kept for them,
 * and checks what was typed. The functions keep no state and report bad input through their
 * result, leaving the reaction to the caller. Pairs such as SellerFlagsOf and SellerEntryOf must
 * use the same texts, or a saved choice would not come back.
 */
#include "core/AgentFieldRules.h"

#include "core/ChoiceList.h"
#include "core/ConvertInternal.h"
#include "platform/Cp1252.h"

namespace {

using convert_detail::Trimmed;

}  // namespace

NumberChoice SaveNumberChoice(const std::vector<std::string>& entries, std::string_view boxText) {
  NumberChoice c;
  const std::string_view text = boxText.empty() ? kAnyChoice : boxText;
  // A list entry wins over number reading, so an entry that looks like a number is still kept as
  // text.
  if (FindChoiceExact(entries, text) >= 0) {
    c.text = std::string(text);
    return c;
  }
  const long n = ReadTypedNumber(text);
  c.cache = static_cast<int>(n);
  c.readable = n >= 0;
  return c;
}

WeightChoice SaveWeightChoice(std::string_view boxText) {
  WeightChoice w;
  const std::string_view t = Trimmed(boxText);
  // A blank box and kAnyChoice in any letter case leave the result at its initial values;
  // SaveNumberChoice neither trims nor ignores case itself.
  if (t.empty() || cp1252::EqualsNoCase(t, kAnyChoice)) return w;
  const long n = ReadTypedNumber(t);
  w.value = static_cast<int>(n);
  w.readable = n >= 0;
  return w;
}

std::string WeightText(int value) { return value == -1 ? std::string() : ChoiceNumberText(value); }

std::string SaveRadiusText(std::string_view entry) {
  std::string s(entry);
  // Removes each occurrence: "50 km" becomes "50", while "kein" passes unchanged.
  for (size_t at = s.find(" km"); at != std::string::npos; at = s.find(" km")) s.erase(at, 3);
  return s;
}

std::string ColourOfBoxes(std::span<const char* const> names, const std::vector<bool>& ticked) {
  // The first ticked box wins, and the shorter of the two sequences sets the end.
  for (size_t i = 0; i < names.size() && i < ticked.size(); ++i)
    if (ticked[i]) return names[i];
  return std::string(kAnyChoice);
}

int BoxOfColour(std::span<const char* const> names, std::string_view colour) {
  for (size_t i = 0; i < names.size(); ++i)
    if (colour == names[i]) return static_cast<int>(i);
  return -1;
}

std::string DefaultAgentName(std::string_view make, std::string_view model) {
  std::string s(make);
  s += ' ';
  s += model;
  return s;
}

bool IsDefaultAgentName(const NameRuleInput& in, NameRule rule) {
  // With stored make "A", model "B" and name "A B" left untouched, changing the model to "C" makes
  // AgentNameOnOk return "A C". A name of the dealer's own stays.
  const bool keepsStoredDefault =
      in.editing && in.box == in.storedName && in.storedName == DefaultAgentName(in.storedMake, in.storedModel);
  // Under Common an emptied box gets the default name even while editing; under the other rule,
  // emptying a stored name leaves it empty.
  if (rule == NameRule::Common) return in.box.empty() || keepsStoredDefault;
  // A new agent has no stored name: its empty box counts as the default.
  return in.box == in.storedName && (keepsStoredDefault || in.box.empty());
}

std::string AgentNameOnOk(const NameRuleInput& in, std::string_view make, std::string_view model, NameRule rule) {
  return IsDefaultAgentName(in, rule) ? DefaultAgentName(make, model) : in.box;
}

GrossNet LoadGrossNet(unsigned char brutto, unsigned char netto, GrossNet initial) {
  GrossNet g = initial;
  if (brutto == 1) g = {true, false};
  // Tested last, so netto wins when both are 1. Values other than 1 count as not set.
  if (netto == 1) g = {false, true};
  return g;
}

std::string TrimPostCode(std::string_view typed) { return std::string(Trimmed(typed)); }

bool IsFiveDigitPostCode(std::string_view trimmed) {
  if (trimmed.size() != 5) return false;
  for (char c : trimmed)
    if (!cp1252::IsDigit(c)) return false;
  return true;
}

std::string PostCodeLabel(std::string_view trimmed, std::string_view town) {
  if (!IsFiveDigitPostCode(trimmed)) return "PLZ";
  return "PLZ (" + std::string(town) + ")";
}

bool MobileRadiusCheckFails(std::string_view radiusEntry, std::string_view trimmedPostCode) {
  return radiusEntry != "kein" && !IsFiveDigitPostCode(trimmedPostCode);
}

bool TruckscoutRadiusCheckFails(std::string_view radiusEntry, std::string_view trimmedPostCode,
                                std::string_view country) {
  return radiusEntry != kAnyChoice && country == "Deutschland" && !IsFiveDigitPostCode(trimmedPostCode);
}

bool IsAcceptableRecipient(std::string_view recipient) {
  if (recipient.empty()) return true;
  for (char c : recipient)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return recipient.find('@') != std::string_view::npos;
}

SellerFlags SellerFlagsOf(std::string_view sellerEntry) {
  if (sellerEntry == "Gewerblicher Anbieter") return {1, 0};
  if (sellerEntry == "Privater Anbieter") return {0, 1};
  return {};
}

std::string SellerEntryOf(unsigned char dealersOnly, unsigned char privateOnly) {
  // Tested first, so dealersOnly wins when both flags are 1.
  if (dealersOnly == 1) return "Gewerblicher Anbieter";
  if (privateOnly == 1) return "Privater Anbieter";
  return std::string(kAnyChoice);
}
