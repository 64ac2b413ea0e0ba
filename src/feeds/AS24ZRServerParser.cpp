/*
 * Turns one "Table" element of the feed into a vehicle record for the AutoScout24 filter. Parse
 * reads the children by their short codes, sends coded values through the lookup, adds units, and
 * derives flags from the raw texts. At the end it joins several finished fields into the
 * description, so those must be filled first.
 */
#include "feeds/AS24ZRServerParser.h"

#include <utility>

#include "core/Codec.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "core/TextHelpers.h"
#include "feeds/FeedDumps.h"
#include "feeds/FeedText.h"
#include "lookup/AutoscoutLookupManager.h"
#include "platform/XmlDocument.h"

using namespace feed_text;

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// "false" and "0" (any case, blanks around, entities decoded) say "not changed".
bool IsChangedFlag(const std::string& value) {
  // Trimmed again after decoding, because an entity may itself turn into a blank.
  const std::string flag = Trimmed(Lower(DecodeHtmlEntities(Trimmed(value), false)));
  // Everything else counts as changed, an empty value too.
  return flag != "0" && flag != "false";
}

}  // namespace

// The lookup is held by reference and must outlive the parser.
AS24ZRServerParser::AS24ZRServerParser(const AutoscoutLookupManager& lookup, std::string imageBaseUrl)
    : lookup_(lookup), imageBaseUrl_(std::move(imageBaseUrl)) {}

AS24ZRServerParser::AS24ZRServerParser() : AS24ZRServerParser(theAutoscoutLookup, GetMarketHosts().autoscoutImageBase) {}

VehicleDetails AS24ZRServerParser::Parse(const std::string& record) const {
  XmlDocument doc;
  // Leaves before the record is counted, so the counter at the end sees only readable records.
  if (!doc.SetDoc(record) || !doc.FindElem("Table")) {
    DumpMalformedRecord("autoscout", record);
    return {};
  }
  auto field = [&doc](const char* code) { return doc.GetChildDataByName(code); };

  VehicleDetails v;
  v.feedId = field("db_id");
  v.adId = field("q");
  v.make = lookup_.GetMakeName(field("mk"));
  // The raw code is kept beside the name, since CheckModel compares it with the keys of a model
  // group.
  v.modelCode = field("mo");
  v.modelDescription = lookup_.GetModelName(v.modelCode);
  v.modelVersion = field("v");
  v.category = lookup_.GetBodyType(field("bt"));
  v.price = field("p");
  v.mileage = field("m") + " km";
  v.power = field("kw") + " kW";
  v.firstRegistration = AutoscoutLookupManager::FormatFirstRegistration(field("reg"));
  v.gearbox = lookup_.GetGearingType(field("gt"));
  v.fuel = lookup_.GetFuel(field("f"));
  v.exteriorColor = lookup_.GetBodyColour(field("bc"));
  // The filter finds a metallic paint by this suffix in the colour text.
  if (lookup_.GetPaintType(field("pt")).find("Metallic") != std::string::npos) v.exteriorColor += " metallic";
  v.emissionClass = lookup_.GetEmissionClass(field("ec"));
  v.emissionSticker = lookup_.GetEnvironmentalSticker(field("es"));
  v.doors = field("do");
  v.features = Trimmed(field("eq"));
  v.sellerType = lookup_.GetCustomerType(field("ct"));
  v.privateSeller = Upper(v.sellerType).find("PRIVAT") != std::string::npos;
  const std::string usage = field("u");
  v.damageUnrepaired = usage == "A";
  const std::string usageText = lookup_.GetUsageState(usage);
  // Only the exact text "false" clears the flag; an empty value sets it.
  v.vatable = field("vat") != "false";
  v.changedListing = IsChangedFlag(field("hc"));
  // The exact opposite of the changed flag, so a listing is one or the other.
  v.newListing = v.changedListing ? 0 : 1;
  v.sellerZipcode = field("z");
  v.sellerCity = CapitalizeFirst(DecodeHtmlEntities(Trimmed(field("zc")), true));
  v.sellerCountry = field("c");
  v.imageUrls = field("iu");
  // An empty image value stays empty. No slash is added between base and path.
  if (!v.imageUrls.empty() && !StartsWith(v.imageUrls, "http://") && !StartsWith(v.imageUrls, "https://"))
    v.imageUrls = imageBaseUrl_ + v.imageUrls;
  v.generalInspection = AutoscoutLookupManager::FormatFirstRegistration(field("inext"));
  // Must follow the date above, which it replaces.
  if (field("inew") == "true") v.generalInspection = "Neu";
  v.marketKey = "AutoScout24";

  // Seller type, usage state, fuel and equipment, each only when present.
  std::string summary;
  // The as_const calls give all three pointers one type, which the braced list needs.
  for (const std::string* part : {&std::as_const(v.sellerType), &usageText, &std::as_const(v.fuel)})
    if (!part->empty()) summary += *part + ",";
  summary += v.features;
  // Without equipment the text ends in a comma: "Diesel," becomes "Diesel".
  if (!summary.empty() && summary.back() == ',') summary.pop_back();
  v.description = DecodeHtmlEntities(summary, true);

  TheLogger().CountAS24ServerRecord(false);
  return v;
}
