#include "actions/ExposeValues.h"

#include <string_view>
#include <utility>

#include "core/CarContainer.h"
#include "core/Codec.h"
#include "core/Convert.h"
#include "core/HitText.h"
#include "core/RecordConvert.h"

using record_convert::RemoveAll;
using record_convert::Trim;

namespace {

// What a file name made from a listing id must not hold.
constexpr std::string_view kFileNameUnsafe = " /\\?!*.\"<>|,";

// The name format's tag stripping, entity decoding and cut, without trimming.
std::string Cleaned(const std::string& text) { return DecodeHtmlEntities(StripHtmlTags(text), false); }

}  // namespace

std::string ExposeValues::FormatNumber(std::string text, const std::string& unit, bool removeDots) {
  if (removeDots) RemoveAll(text, ".");
  RemoveAll(text, unit);
  text = Trim(text);
  if (text.empty()) return {};
  return FormatThousands(text) + " " + unit;
}

std::string ExposeValues::FormatPrice(const std::string& text) {
  const std::string price = Trim(text);
  if (price.rfind(kVatPriceMark, 0) != 0) return FormatNumber(price, "€", true);
  const std::string number = FormatNumber(price.substr(std::string_view(kVatPriceMark).size()), "€", true);
  if (number.empty()) return {};
  return std::string(kVatPriceMark) + " " + number;
}

std::string ExposeValues::FormatName(const std::string& name) {
  return Trim(DecodeHtmlEntities(StripHtmlTags(name), true));
}

namespace {

// The texts that a hit and a detail record both give, in the record's words.
struct SharedTexts {
  std::string price, mileage, power, name, gearbox, fuel, colour, category, picture, registration;
};

void FillShared(ExposeValues& v, const SharedTexts& t) {
  if (std::string p = ExposeValues::FormatPrice(t.price); !p.empty()) v.Preis = std::move(p);
  if (std::string m = ExposeValues::FormatNumber(t.mileage, "km", true); !m.empty()) v.Kilometerstand = std::move(m);
  if (std::string k = ExposeValues::FormatNumber(t.power, "kW", true); !k.empty()) v.Leistung = std::move(k);
  v.Fahrzeugname = ExposeValues::FormatName(t.name);
  v.Gear = Trim(t.gearbox);
  v.Kraftstoffart = Trim(t.fuel);
  v.ExteriorColor = Trim(t.colour);
  v.Kategorie = Trim(t.category);
  v.Bild = Trim(t.picture);
  v.Erstzulassung = Trim(t.registration);
}

}  // namespace

void ExposeValues::FillFromCarContainer(const CarContainer& hit) {
  Car = &hit;
  FillShared(*this, {hit.Preis, hit.KM, hit.KW, hit.GetDisplayName(), hit.Getriebeart, hit.Kraftstoff, hit.Farbe,
                     hit.Aufbau, hit.Bild, hit.EZ});
  Text = Trim(hit.Features);
  Boerse = hit.Boerse;
  URLID = hit.URLID;
}

void ExposeValues::FillFromHit(const std::shared_ptr<CarContainer>& hit) {
  if (!hit) return;
  FillFromCarContainer(*hit);
  Record = hit;
}

void ExposeValues::FillFromExposeData(ExposeData data) {
  FillShared(*this, {data.Price, data.Mileage, data.Power, data.Title, data.Gearbox, data.Fuel, data.Colour,
                     data.Category, data.Pictures, data.FirstRegistration});
  if (!Trim(data.Features).empty()) Text += Trim(Cleaned(data.Features)) + "\n\n";
  if (!Trim(data.Description).empty()) {
    std::string description = std::move(data.Description);
    // A leading list dash goes; the blank behind it is trimmed away below.
    if (description.rfind("- ", 0) == 0) description.erase(0, 1);
    Text += Trim(Cleaned(description));
  }
  Boerse = data.Market;
  URLID = data.ListingId;
}

std::string ExposeValues::GetFileBaseName() const {
  std::string name;
  name.reserve(URLID.size());
  for (const char c : URLID)
    if (kFileNameUnsafe.find(c) == std::string_view::npos) name += c;
  return name;
}
