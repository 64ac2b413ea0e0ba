/*
 * Checks one found vehicle against the search agent and turns it into the hit text. The checks
 * share the field valid: the date, distance and net price checks can only lower it to 0, while
 * CheckAlreadySeen sets it afresh and so has to run before them. ComputeDistance must precede
 * CheckDistance, and CheckAlreadySeen must precede RememberSeenId. ToHitXml comes last, because it
 * rewrites fields into their display form.
 */
#include "search/Vehicle.h"

#include <cstdint>
#include <optional>

#include "config/ApplicationConfig.h"
#include "core/Codec.h"
#include "core/Convert.h"
#include "core/DateText.h"
#include "search/HitTags.h"
#include "core/RecordConvert.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "lookup/ZipLocationManager.h"
#include "platform/Cp1252.h"

using cp1252::IsDigit;
using cp1252::Upper;
using record_convert::Trim;

namespace {

// In capitals because CheckFirstRegistration compares it with limits passed through Upper.
constexpr const char* kAny = "(BELIEBIG)";

// The text without the unit and the separators, read as a number.
int NumberWithout(std::string text, const char* unit) {
  if (unit) record_convert::RemoveAll(text, unit);
  record_convert::RemoveAll(text, ".");
  record_convert::RemoveAll(text, " ");
  return static_cast<int>(TextToLong(text));
}

// Both codes count as Germany; ToHitXml likewise shows either as "D".
bool IsGermanListing(const std::string& countryCode) { return countryCode == "DE" || countryCode == "D"; }

// A decimal number in hundredths: digits, optionally "." or "," and up to two
// further digits (more decimals are cut). Nothing for any other text.
std::optional<std::int64_t> ReadHundredths(const std::string& text) {
  const std::string t = Trim(text);
  std::int64_t whole = 0;
  std::size_t i = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i) {
    // Checked before each further digit, so the whole part stays near 10^12 at most. The
    // multiplications by 100 here and in NetPriceEuros then fit into 64 bits.
    if (whole > 100000000000LL) return std::nullopt;
    whole = whole * 10 + (t[i] - '0');
  }
  if (i == 0) return std::nullopt;
  std::int64_t fraction = 0;
  if (i < t.size()) {
    if (t[i] != '.' && t[i] != ',') return std::nullopt;
    ++i;
    int digits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++digits)
      if (digits < 2) fraction = fraction * 10 + (t[i] - '0');
    // A separator needs a digit after it and nothing may follow the decimals, so "12." and
    // "1.190,00" are refused.
    if (digits == 0 || i != t.size()) return std::nullopt;
    // A single decimal means tenths: "12,5" has to give 1250, not 1205.
    if (digits == 1) fraction *= 10;
  }
  return whole * 100 + fraction;
}

}  // namespace

// Gross "11900" at rate "19" gives 1190000 * 100 / 11900 = 10000. Cents are cut, not rounded.
// Signs are refused when reading, so -1 can only mean an unreadable price or rate.
long NetPriceEuros(const std::string& grossPrice, const std::string& vatRate) {
  const auto gross = ReadHundredths(grossPrice);
  const auto rate = ReadHundredths(vatRate);
  if (!gross || !rate) return -1;
  // net = gross * 100 / (100 + rate), all in hundredths: G * 100 / (10000 + R).
  return static_cast<long>(*gross * 100 / (10000 + *rate));
}

Vehicle::Vehicle(const suchparameter& agent) : marketKey(agent.Boerse), agentId(agent.GetId()) {}

// The member initialisers are the cleared record.
void Vehicle::Clear() { *this = Vehicle(); }

// Call it once per record: it changes the fields themselves, and a second call would turn "85000
// km" into "85000 km km".
std::string Vehicle::ToHitXml() {
  // Only the display name gets the long spelling of the make; the "make" tag still carries "VW".
  if (displayName.empty()) {
    std::string shownMake = make;
    if (shownMake == "VW") shownMake = "Volkswagen";
    else if (shownMake == "ROLLS ROYCE") shownMake = "Rolls-Royce";
    displayName = shownMake + " " + modelDescription;
  }
  displayName = DecodeHtmlEntitiesShort(displayName);
  // The first dot counts as the decimal point, "12500.00" becoming "12500", so the price must
  // arrive without thousands dots.
  if (const std::size_t dot = price.find('.'); dot != std::string::npos) price.erase(dot);
  if (!mileage.empty()) mileage += " km";
  if (!power.empty()) power += " kW";
  city = DecodeHtmlEntitiesShort(city);
  // Needs the city decoded above. "DE", "80331" and "München" give "D-80331 München"; a blank post
  // code leaves the location empty.
  if (location.empty() && !IsBlank(postCode)) {
    location = (countryCode == "DE" ? std::string("D") : countryCode) + "-" + postCode + " " + city;
  }
  if (!distanceText.empty()) distanceText += " km";

  HitTextBuilder hit(VehicleHitTags());
  hit.Set("treffer", isNew == 1 ? "neu" : "bestand")
      .Set("autoname", displayName)
      .Set("make", make)
      .Set("model", model)
      .Set("autobau", bodyType)
      .Set("autopreis", price)
      .Set("autoez", firstRegistration)
      .Set("autokilometer", mileage)
      .Set("autoleistung", power)
      .Set("autofarbe", colour)
      .Set("autoort", location)
      .Set("autoboerse", marketKey)
      .Set("entfernung", distanceText)
      .Set("telefon", phone)
      .Set("autoid", listingId)
      .Set("autourlid", listingId)
      .Set("agentid", agentId)
      .Set("kraftstoff", fuel)
      .Set("emissionc", emissionClass)
      .Set("emissions", emissionSticker)
      .Set("features", features)
      .Set("getriebeart", gearbox)
      .Set("modificationTime", modificationTime)
      .Set("creationTime", creationTime)
      .Set("dealerID", dealerId)
      .Set("huDate", inspectionDate)
      .Set("galleryImage", galleryImage)
      .Set("licensedWeight", licensedWeight)
      .Set("source", source)
      .Set("detailurl", detailUrl)
      .Set("mwst", vatText == "true" ? "ja" : "nein")
      .Set("eMailsenden", sendEmail == 1 ? "Ja" : "Nein")
      .Set("privat", sellerType == "FOR_SALE_BY_OWNER" || privateSeller == 1 ? "Ja" : "Nein");
  return hit.Text();
}

// Works before and after ToHitXml, since the unit is removed if present: "85000" and "85000 km"
// both give 85000.
int Vehicle::GetMileageNumber() const { return NumberWithout(mileage, "km"); }

int Vehicle::GetPowerNumber() const { return NumberWithout(power, "kW"); }

// Dots are dropped as thousands separators, so decimals must be gone by now: "12500.00" would read
// as 1250000.
int Vehicle::GetPriceNumber() const { return NumberWithout(price, nullptr); }

unsigned char Vehicle::CheckFirstRegistration(const suchparameter& agent) {
  const std::string yearFrom = Upper(agent.EZvon);
  const std::string yearTo = Upper(agent.EZbis);
  // A date in neither form cannot be compared, so the hit keeps its current state.
  if (!IsMonthYearText(firstRegistration) && !IsLongMonthYearText(firstRegistration)) return valid;
  // Two-digit years follow the one century rule (ExpandTwoDigitYear).
  const CalendarDateTime registered = MonthYearToDate(firstRegistration);
  // Measuring against the end of the last month and the start of the first keeps both limiting
  // months inside the range.
  if (yearTo != kAny && registered > MonthEndDate(agent.ezBisMonth, yearTo)) valid = 0;
  if (yearFrom != kAny && registered < MonthStartDate(agent.ezVonMonth, yearFrom)) valid = 0;
  return valid;
}

void Vehicle::ComputeDistance(const suchparameter& agent) {
  if (!IsGermanListing(countryCode) || agent.PLZ.empty() || agent.Land != "Deutschland") return;
  distance = TheZipLocationManager().GetDistance(postCode, agent.PLZ);
  // A negative result leaves the text empty, and ToHitXml then adds no "km".
  if (distance >= 0) distanceText = std::to_string(distance);
}

unsigned char Vehicle::CheckDistance(const suchparameter& agent) {
  if (!IsGermanListing(countryCode) || agent.PLZ.empty()) return valid;
  // -1 stands for an unknown distance, which rules the hit out unless the setting tolerates it.
  if (distance == -1 && !theConfig.ignore.IgnoreMissingDistance) valid = 0;
  const int radius = agent.GetRadius();
  // A radius of 0 or less sets no limit. With radius 50, a hit at 50 stays and one at 51 goes.
  if (distance > 0 && radius > 0 && distance > radius) valid = 0;
  return valid;
}

// Replaces the gross price with the net one, so later readers see net. Running it twice would
// deduct the tax twice: 11900 becomes 10000, then 8403.
void Vehicle::CheckNetPrice(const suchparameter& agent) {
  if (agent.Nettpreis != 1 || vatText != "true") return;
  // An unreadable rate counts as an empty one; an unreadable price cannot be
  // compared with the agent's range either.
  const long net = NetPriceEuros(price, vatRate);
  if (net < 0) {
    valid = 0;
    return;
  }
  price = std::to_string(net);
  const long value = TextToLongSafe(price);
  if (value < agent.GetPriceFrom() && agent.Preisvon != "(beliebig)") valid = 0;
  if (value > agent.GetPriceTo() && agent.Preisbis != "(beliebig)") valid = 0;
}

// The first 14 characters of the modification time are part of the key, so a listing changed since
// then counts as new. Without a time, the agent and listing ids alone decide.
std::string Vehicle::GetDuplicateKey(const suchparameter& agent) const {
  std::string key = agent.GetId() + listingId;
  const std::string time = Trim(modificationTime.substr(0, 14));
  if (!time.empty()) key += time;
  return key;
}

unsigned char Vehicle::NeedsDetailpage(const suchparameter& agent) {
  // Run it after the checks, so that rejected hits request no detail page. The flag is only ever
  // raised here; a 1 set earlier stays.
  if (valid != 1) return 0;
  const std::string destination = theConfig.GetText(&MarketServerConfig::getSearchDestination);
  if (!agent.Freitext.empty() || agent.Firmenfahrzeuge == 1 || destination == "OfficialWebSite" ||
      destination == "MobileWebSite")
    needsDetailPage = 1;
  return needsDetailPage;
}

// Stores the id in seenId for RememberSeenId, which therefore works on the listing id as it was at
// this call.
unsigned char Vehicle::CheckAlreadySeen(suchparameter& agent) {
  seenId = listingId;
  valid = agent.AddKnownId(seenId, false) ? 0 : 1;
  return valid;
}

unsigned char Vehicle::RememberSeenId(suchparameter& agent) { return agent.AddKnownId(seenId, false) ? 1 : 0; }
