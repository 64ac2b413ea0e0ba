#include "dialogs/mobile/MobileAgentRules.h"

#include "core/ChoiceList.h"

namespace mobile_passenger {

namespace {

constexpr int kGridRows = 26;
constexpr int kGridColumnStep = 215;  // box width and a gap of 30
constexpr int kGridRowStep = 17;
constexpr int kGridTop = 10;
constexpr int kGridBoxWidth = 185;
constexpr int kGridBoxHeight = 20;

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A list entry of days as a number; -1 for "(beliebig)" and for an entry
// that is no number.
int DaysOfEntry(std::string_view entry) {
  if (entry.empty() || entry == kAnyChoice) return -1;
  return static_cast<int>(ReadTypedNumber(entry));
}

}  // namespace

std::string WordsOfBoxes(std::span<const WordBox> boxes, const std::vector<bool>& ticked, bool any) {
  std::string text = any ? std::string(kAnyChoice) : std::string();
  for (std::size_t i = 0; i < boxes.size() && i < ticked.size(); ++i)
    if (ticked[i]) {
      text += boxes[i].word;
      text += ' ';
    }
  return text;
}

bool HasWord(std::string_view stored, std::string_view word) {
  return !word.empty() && stored.find(word) != std::string_view::npos;
}

StockDays StockDaysOnOk(std::string_view fromEntry, std::string_view toEntry) {
  StockDays d{DaysOfEntry(fromEntry), DaysOfEntry(toEntry)};
  if (d.max < d.min) d.max = -1;
  return d;
}

std::string StockDaysText(int days) { return days > -1 ? std::to_string(days) : std::string(); }

SellerFlags3 MobileSellerFlagsOf(std::string_view entry) {
  if (entry == "Händler") return {1, 0, 0};
  if (entry == "Privatanbieter") return {0, 1, 0};
  if (entry == "Firmenfahrzeuge") return {0, 0, 1};
  return {};
}

std::string MobileSellerEntryOf(const SellerFlags3& flags) {
  std::string entry(kAnyChoice);
  if (flags.dealersOnly == 1) entry = "Händler";
  if (flags.privateOnly == 1) entry = "Privatanbieter";
  if (flags.companyCars == 1) entry = "Firmenfahrzeuge";
  return entry;
}

ConditionFlags ConditionFlagsOf(std::string_view entry) {
  if (entry == "neu") return {1, 0};
  if (entry == "gebraucht") return {0, 1};
  return {};
}

std::string ConditionEntryOf(const ConditionFlags& flags) {
  std::string entry(kAnyChoice);
  if (flags.newOnly == 1) entry = "neu";
  if (flags.usedOnly == 1) entry = "gebraucht";
  return entry;
}

std::string TrimmedText(std::string_view text) { return std::string(TrimBlanks(text)); }

std::string CarDefaultName(std::string_view make, std::string_view model, std::string_view variant) {
  std::string name(TrimBlanks(make));
  name += ' ';
  name += TrimBlanks(model);
  name += ' ';
  name += TrimBlanks(variant);
  return name;
}

bool IsCarDefaultName(const CarNameInput& in) {
  if (in.box.empty()) return true;
  if (!in.hasAgent || in.box != in.storedName) return false;
  return in.storedName == in.storedMake + " " + in.storedModel + " " + in.storedVariant;
}

std::string CarRadiusEntryOf(std::string_view stored) {
  if (stored == "alle" || stored == kAnyChoice) return std::string(stored);
  if (stored.size() >= 3 && stored.substr(stored.size() - 3) == " km") return std::string(stored);
  return std::string(stored) + " km";
}

int RadiusStepPlace(const std::vector<std::string>& entries, long km) {
  int i = 0;
  for (; i < static_cast<int>(entries.size()); ++i) {
    const long step = ReadTypedNumber(entries[i]);
    if (step < 0 || step > km) break;
  }
  return i;
}

BoxRect FeatureBoxRect(int k, int gridLeft) {
  const int column = k / kGridRows;
  const int row = k % kGridRows;
  return {gridLeft + kGridColumnStep * column, kGridTop + kGridRowStep * row, kGridBoxWidth, kGridBoxHeight};
}

}  // namespace mobile_passenger
