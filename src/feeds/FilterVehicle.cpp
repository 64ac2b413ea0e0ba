/*
 * Derives the comparison forms of a vehicle record and keeps each one after its first use. Short
 * texts share an array of slots with one bit per slot in made_, while the long texts and the
 * numbers sit in optionals. All of them read through record_, which the constructors point at the
 * object's own copy or at the borrowed record. Numbers are tried by a quick digit loop first and
 * fall back to the full conversion.
 */
#include "feeds/FilterVehicle.h"

#include <utility>

#include "core/Convert.h"
#include "feeds/FeedText.h"

using namespace feed_text;

// own_ is declared before details and so already exists when emplace fills it; swapping the two
// members would break this.
FilterVehicle::FilterVehicle(const VehicleDetails& vehicle) : details(own_.emplace(vehicle)) { MakeAtOnce(); }

FilterVehicle::FilterVehicle(VehicleDetails&& vehicle) : details(own_.emplace(std::move(vehicle))) { MakeAtOnce(); }

FilterVehicle::FilterVehicle(Borrow, VehicleDetails& vehicle) : details(vehicle) { MakeAtOnce(); }

// The copied base still points at the other vehicle's record, so record_ is set anew. Forms
// already made stay valid, as the record's content is the same.
FilterVehicle::FilterVehicle(const FilterVehicle& other)
    : FilterVehicleForms(other), details(own_.emplace(other.details)) {
  record_ = &details;
}

void FilterVehicle::MakeAtOnce() {
  record_ = &details;
  sticker = LowerNoBlanks(details.emissionSticker);
  emissionClass = LowerNoBlanks(details.emissionClass);
}

// Making one slot may call MakeText for another, as kModelKey does through ModelUpper. The
// reference text survives this because the array never reallocates.
void FilterVehicleForms::MakeText(TextSlot slot) const {
  const VehicleDetails& v = *record_;
  std::string& text = texts_[slot];
  switch (slot) {
    case kMake: text = UpperNoBlanks(v.make); break;
    case kModelUpper: text = Upper(v.modelDescription); break;
    case kModelKey: text = NoBlanks(ModelUpper()); break;
    case kCategory: text = UpperNoBlanks(v.category); break;
    case kFuel: text = Upper(v.fuel); break;
    case kGearbox: text = Upper(v.gearbox); break;
    case kAxles: text = Upper(v.axles); break;
    case kWheelFormula: text = Upper(v.wheelFormula); break;
    case kCab: text = Upper(v.drivingCab); break;
    case kColourUpper: text = Upper(v.exteriorColor); break;
    // "Schwarz-Metallic" becomes "SCHWARZ-METALLIC", then "SCHWARZ-", then "SCHWARZ".
    case kColourCleaned: text = Trimmed(Without(Without(ColourUpper(), "METALLIC"), "-")); break;
    case kClimate: text = Lower(v.climatisation); break;
    case kCountry: text = Upper(v.sellerCountry); break;
    case kInterior: text = UpperNoBlanks(v.interiorType); break;
    case kModelName: text = UpperNoBlanks(v.model); break;
    case kTextSlots: return;
  }
  made_ |= 1u << slot;
}

const std::string& FilterVehicleForms::DescriptionLower() const {
  if (!descriptionLower_) descriptionLower_ = Lower(record_->description);
  return *descriptionLower_;
}

const std::string& FilterVehicleForms::FeaturesLower() const {
  if (!featuresLower_) featuresLower_ = Lower(record_->features);
  return *featuresLower_;
}

namespace {

// 999999999 still fits a 32-bit long, whereas ten digits might not.
constexpr std::size_t kPlainDigits = 9;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// TextToLongSafe2, the quick way first.
long ReadNumber(const std::string& text) {
  if (const std::optional<long> number = LeadingNumber(text)) return *number;
  return TextToLongSafe2(text);
}

}  // namespace

// With separator '.', "123.456" gives 123456. With unit "KW", "110 kW" gives 110, but "110 PS" and
// "110 kWh" give nothing.
std::optional<long> PlainNumber(std::string_view text, char separator, std::string_view unit) {
  long number = 0;
  std::size_t digits = 0, at = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (Digit(c)) {
      if (++digits > kPlainDigits) return std::nullopt;
      number = number * 10 + (c - '0');
    } else if (c != separator || separator == '\0') {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  // Blanks, the unit (upper-case letters, in either case), the end.
  while (at < text.size() && text[at] == ' ') ++at;
  // The unit must fill the rest of the text exactly, so nothing may follow it.
  if (at < text.size() && !unit.empty() && text.size() - at == unit.size()) {
    for (std::size_t i = 0; i < unit.size(); ++i)
      if (text[at + i] != unit[i] && text[at + i] != unit[i] - 'A' + 'a') return std::nullopt;
    at = text.size();
  }
  if (at != text.size()) return std::nullopt;
  return number;
}

// A tenth digit makes the whole text fail instead of being cut off, and leading zeros count as
// digits.
std::optional<long> LeadingNumber(std::string_view text) {
  long number = 0;
  std::size_t digits = 0;
  while (digits < text.size() && Digit(text[digits])) {
    if (digits == kPlainDigits) return std::nullopt;
    number = number * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return number;
}

// The optional tells a price read as 0 from one not read yet.
long FilterVehicleForms::PriceNumber() const {
  if (!priceNumber_) priceNumber_ = ReadNumber(record_->price);
  return *priceNumber_;
}

long FilterVehicleForms::NetPriceNumber() const {
  if (!netPriceNumber_) netPriceNumber_ = ReadNumber(record_->netPrice);
  return *netPriceNumber_;
}

long FilterVehicleForms::SeatsNumber() const {
  if (!seatsNumber_) seatsNumber_ = ReadNumber(record_->seats);
  return *seatsNumber_;
}
