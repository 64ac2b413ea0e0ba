#include "actions/ExposeValues.h"

#include <string_view>
#include <utility>

#include "core/CarContainer.h"
#include "core/Codec.h"
#include "core/Convert.h"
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

std::string ExposeValues::FormatName(const std::string& name) {
  return Trim(DecodeHtmlEntities(StripHtmlTags(name), true));
}

void ExposeValues::FillFromCarContainer(const CarContainer& hit) {
  Car = &hit;
  if (std::string p = FormatNumber(hit.Preis, "€", true); !p.empty()) Preis = std::move(p);
  if (std::string m = FormatNumber(hit.KM, "km", true); !m.empty()) Kilometerstand = std::move(m);
  if (std::string k = FormatNumber(hit.KW, "kW", true); !k.empty()) Leistung = std::move(k);
  Fahrzeugname = FormatName(hit.GetDisplayName());
  Gear = Trim(hit.Getriebeart);
  Kraftstoffart = Trim(hit.Kraftstoff);
  ExteriorColor = Trim(hit.Farbe);
  Kategorie = Trim(hit.Aufbau);
  Bild = Trim(hit.Bild);
  Erstzulassung = Trim(hit.EZ);
  Text = Trim(hit.Features);
  Boerse = hit.Boerse;
  URLID = hit.URLID;
}

void ExposeValues::FillFromExposeData(ExposeData data) {
  if (std::string p = FormatNumber(data.Price, "€", true); !p.empty()) Preis = std::move(p);
  if (std::string m = FormatNumber(data.Mileage, "km", true); !m.empty()) Kilometerstand = std::move(m);
  if (std::string k = FormatNumber(data.Power, "kW", true); !k.empty()) Leistung = std::move(k);
  Fahrzeugname = FormatName(data.Title);
  Gear = Trim(data.Gearbox);
  Kraftstoffart = Trim(data.Fuel);
  ExteriorColor = Trim(data.Colour);
  Kategorie = Trim(data.Category);
  Bild = Trim(data.Pictures);
  Erstzulassung = Trim(data.FirstRegistration);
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
