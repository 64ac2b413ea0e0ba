/*
 * Builds a VehicleDetails from one ad document in two stages: a reader copies the raw texts into
 * an AdValues, then FinishAdRecord translates keys, formats numbers and composes the display
 * texts. Parse tries the byte scanner ScanAdDocument first and goes to the XML tree when the
 * scanner declines the document. Both routes meet in FinishAdRecord, so a rule about formatting
 * belongs there, while a new field has to be filled by both readers. No state is kept between
 * calls.
 */
#include "mobile/MobilePortalParser.h"

#include <ctime>

#include "core/Codec.h"
#include "core/MarketHosts.h"
#include "core/RecordConvert.h"
#include "lookup/LookupData.h"
#include "lookup/MESALookUpManager.h"
#include "feeds/MobileMesaTranslator.h"
#include "mobile/MobileAdValues.h"
#include "mobile/MobileXmlRead.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/XmlDocument.h"

namespace {

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty text is found at every position and the loop would not
// end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void RemoveAll(std::string& text, char c) { std::erase(text, c); }

// "2009-03" -> "03/09"; any other text unchanged.
void ShortMonth(std::string& value) {
  // The length alone decides; the characters are not checked. For "2009-03" positions 5 and 6 give
  // "03", positions 2 and 3 give "09". They are copied to a buffer first because assign overwrites
  // the text they come from.
  if (value.size() != 7) return;
  const char month[5] = {value[5], value[6], '/', value[2], value[3]};
  value.assign(month, sizeof month);
}

// record_convert::Trim in place.
void TrimInPlace(std::string& text) {
  // The tail goes first, so `e` also bounds the scan from the front. For a text of blanks only,
  // `e` reaches 0 and the result is empty.
  std::size_t e = text.size();
  while (e > 0 && cp1252::IsSpace(text[e - 1])) --e;
  text.resize(e);
  std::size_t b = 0;
  while (b < e && cp1252::IsSpace(text[b])) ++b;
  text.erase(0, b);
}

// Trimmed (record_convert::Trim), one trailing "," dropped.
std::string_view TrimList(std::string_view text) {
  while (!text.empty() && cp1252::IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && cp1252::IsSpace(text.back())) text.remove_suffix(1);
  // Runs after the blanks are gone, so "ABS, " loses its comma too. Just one is taken: "ABS,,"
  // becomes "ABS,".
  if (!text.empty() && text.back() == ',') text.remove_suffix(1);
  return text;
}

// TrimList in place.
void TrimListInPlace(std::string& text) {
  // `kept` points into `text`, so its offset is worked out before the string changes. The tail is
  // cut while that offset still counts from the old start, and the front is erased last. For
  // blanks only, the offset equals the length and everything is erased.
  const std::string_view kept = TrimList(text);
  const std::size_t first = static_cast<std::size_t>(kept.data() - text.data());
  text.resize(first + kept.size());
  text.erase(0, first);
}

std::string LocalClockText() {
  const std::tm local = NowLocal();
  const int parts[] = {local.tm_hour, local.tm_min, local.tm_sec};
  for (int part : parts) {
    if (part < 0 || part > 99) {  // not from a clock: as strftime writes it
      char buffer[32];
      // A result of 0 means the text did not fit and the buffer's content is unspecified, so it is
      // not returned.
      if (std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local) == 0) return {};
      return buffer;
    }
  }
  // "%H:%M:%S" written directly.
  std::string text = "00:00:00";
  for (int i = 0; i < 3; ++i) {
    // Part i owns positions 3i and 3i+1; the colons at 2 and 5 stay from the template. Minute 7 is
    // i = 1: position 3 gets '0' and position 4 gets '7'. The range check above keeps each part to
    // two digits.
    text[3 * i] = static_cast<char>('0' + parts[i] / 10);
    text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  return text;
}

// Nothing but white space (or nothing at all).
bool IsBlank(std::string_view text) {
  for (char c : text)
    if (!cp1252::IsSpace(c)) return false;
  return true;
}

// The parts of the document the reader takes, each the first element of its
// name below its parent.
struct AdParts {
  XmlElement creationDate, modificationDate, vehicle, description, images, price, seller;
};
// Each row ties an element name to the handle it fills, and FirstChildren is given nothing else to
// go by. A new member therefore needs a row here, or its handle stays null. The names carry the
// canonical prefixes.
constexpr ChildField<AdParts> kAdParts[] = {
    {"ad:creation-date", &AdParts::creationDate}, {"ad:modification-date", &AdParts::modificationDate},
    {"ad:vehicle", &AdParts::vehicle},            {"ad:description", &AdParts::description},
    {"ad:images", &AdParts::images},              {"ad:price", &AdParts::price},
    {"seller:seller", &AdParts::seller},
};

struct VehicleParts {
  XmlElement vehicleClass, category, make, modelDescription, damage, features, specifics;
};
constexpr ChildField<VehicleParts> kVehicleParts[] = {
    {"ad:class", &VehicleParts::vehicleClass},
    {"ad:category", &VehicleParts::category},
    {"ad:make", &VehicleParts::make},
    {"ad:model-description", &VehicleParts::modelDescription},
    {"ad:damage-and-unrepaired", &VehicleParts::damage},
    {"ad:features", &VehicleParts::features},
    {"ad:specifics", &VehicleParts::specifics},
};

struct SpecificParts {
  XmlElement exteriorColor, mileage, generalInspection, doorCount, seats, firstRegistration, emissionClass,
      emissionSticker, fuel, gearbox, power, climatisation, cubicCapacity, condition;
};
constexpr ChildField<SpecificParts> kSpecificParts[] = {
    {"ad:exterior-color", &SpecificParts::exteriorColor},
    {"ad:mileage", &SpecificParts::mileage},
    {"ad:general-inspection", &SpecificParts::generalInspection},
    {"ad:door-count", &SpecificParts::doorCount},
    {"ad:num-seats", &SpecificParts::seats},
    {"ad:first-registration", &SpecificParts::firstRegistration},
    {"ad:emission-class", &SpecificParts::emissionClass},
    {"ad:emission-sticker", &SpecificParts::emissionSticker},
    {"ad:fuel", &SpecificParts::fuel},
    {"ad:gearbox", &SpecificParts::gearbox},
    {"ad:power", &SpecificParts::power},
    {"ad:climatisation", &SpecificParts::climatisation},
    {"ad:cubic-capacity", &SpecificParts::cubicCapacity},
    {"ad:condition", &SpecificParts::condition},
};

struct SellerParts {
  XmlElement type, companyName, address, phone;
};
constexpr ChildField<SellerParts> kSellerParts[] = {
    {"seller:type", &SellerParts::type},
    {"seller:company-name", &SellerParts::companyName},
    {"seller:address", &SellerParts::address},
    {"seller:phone", &SellerParts::phone},
};

struct AddressParts {
  XmlElement zipcode, city, countryCode;
};
constexpr ChildField<AddressParts> kAddressParts[] = {
    {"seller:zipcode", &AddressParts::zipcode},
    {"seller:city", &AddressParts::city},
    {"seller:country-code", &AddressParts::countryCode},
};

// The tree reader: any document the XML layer reads.
void ReadTree(const XmlElement& root, AdValues& v) {
  // A missing element is a null handle, and reading goes on through it instead of testing each
  // level. ParseTree even passes a null root for a foreign document, so the calls here must accept
  // null.
  v.field[kAdId] = root.Attrib("key");
  const AdParts ad = FirstChildren(root, kAdParts);
  v.field[kCreationDate] = ad.creationDate.Attrib("value");
  v.field[kModificationDate] = ad.modificationDate.Attrib("value");
  if (ad.vehicle) {
    // Tells a missing vehicle from one whose attributes are empty. FinishAdRecord does its
    // category lookup and takes make and model only when this is set.
    v.hasVehicle = true;
    const VehicleParts vp = FirstChildren(ad.vehicle, kVehicleParts);
    v.field[kClassKey] = vp.vehicleClass.Attrib("key");
    v.field[kCategoryKey] = vp.category.Attrib("key");
    v.field[kMakeKey] = vp.make.Attrib("key");
    v.field[kModel] = vp.modelDescription.Attrib("value");
    v.field[kDamage] = vp.damage.Attrib("value");
    for (XmlElement f = vp.features.FirstChild("ad:feature"); f; f = f.NextSibling("ad:feature"))
      AddFeature(v, f.Attrib("key"));
    if (vp.specifics) {
      // Guards the translation of colour, door count and condition in FinishAdRecord, which is
      // left out for a vehicle without specifics.
      v.hasSpecifics = true;
      const SpecificParts sp = FirstChildren(vp.specifics, kSpecificParts);
      v.field[kColorKey] = sp.exteriorColor.Attrib("key");
      v.field[kMetallic] = sp.exteriorColor.FirstChild("ad:metalic").Attrib("value");
      v.field[kMileage] = sp.mileage.Attrib("value");
      v.field[kGeneralInspection] = sp.generalInspection.Attrib("value");
      v.field[kDoorCount] = sp.doorCount.Attrib("key");
      v.field[kSeats] = sp.seats.Attrib("Value");
      v.field[kFirstRegistration] = sp.firstRegistration.Attrib("value");
      v.field[kEmissionClass] = sp.emissionClass.Attrib("key");
      v.field[kStickerKey] = sp.emissionSticker.Attrib("key");
      v.field[kFuelKey] = sp.fuel.Attrib("key");
      v.field[kGearKey] = sp.gearbox.Attrib("key");
      v.field[kPower] = sp.power.Attrib("value");
      v.field[kClimatisationKey] = sp.climatisation.Attrib("key");
      v.field[kCubicCapacity] = sp.cubicCapacity.Attrib("value");
      v.field[kConditionKey] = sp.condition.Attrib("key");
    }
  }
  v.description = ad.description.Data();
  // Representations are handed over image by image in document order, each with its size; which of
  // them are kept is decided in AddRepresentation.
  for (XmlElement image = ad.images.FirstChild("ad:image"); image; image = image.NextSibling("ad:image")) {
    for (XmlElement r = image.FirstChild("ad:representation"); r; r = r.NextSibling("ad:representation"))
      AddRepresentation(v, r.Attrib("size"), r.Attrib("url"));
  }
  v.field[kPrice] = ad.price.FirstChild("ad:consumer-price-amount").Attrib("value");
  v.field[kVatable] = ad.price.FirstChild("ad:vatable").Attrib("value");
  const SellerParts seller = FirstChildren(ad.seller, kSellerParts);
  v.field[kSellerKind] = seller.type.Attrib("value");
  v.field[kCompanyName] = seller.companyName.Attrib("value");
  const AddressParts address = FirstChildren(seller.address, kAddressParts);
  v.field[kZip] = address.zipcode.Attrib("value");
  v.field[kCity] = address.city.Attrib("value");
  v.field[kCountryCode] = address.countryCode.Attrib("value");
  v.field[kCallingCode] = seller.phone.Attrib("country-calling-code");
  v.field[kAreaCode] = seller.phone.Attrib("area-code");
  v.field[kNumber] = seller.phone.Attrib("number");
}

}  // namespace

// Uses up its argument: images and description are moved out, so one AdValues can be finished only
// once. Several locals are views of its fields, which must stay valid until the record is
// complete.
VehicleDetails FinishAdRecord(AdValues& v) {
  using namespace std::string_view_literals;
  VehicleDetails d;
  d.adId = v[kAdId];
  d.creationDate = v[kCreationDate];
  d.modificationDate = v[kModificationDate];
  // Declared outside the vehicle block because they are used after it. Without a vehicle or
  // specifics they stay empty, and the translations below then run on empty keys.
  std::string stickerKey, fuelKey, gearKey, power, climatisationKey;
  std::string_view make, model;
  std::string condition, mileage;
  if (v.hasVehicle) {
    const int classId = MESALookUpManager::GetClassId(std::string(v[kClassKey]));
    const std::string_view categoryKey = v[kCategoryKey];
    const HierarchicalLookupData* category = theMesaLookup.FindCategoryByKey(categoryKey, classId);
    // A key the lookup does not know is shown as it is, so a new category still appears in the
    // record.
    d.category = category ? category->DisplayName() : std::string(categoryKey);
    make = v[kMakeKey];
    model = v[kModel];
    // Only the exact text "true" counts; a missing attribute reads as undamaged.
    d.damageUnrepaired = v[kDamage] == "true";
    if (v.hasSpecifics) {
      const MobileMesaTranslator translate;
      d.exteriorColor = translate.TranslateColor(v[kColorKey]);
      if (v[kMetallic] == "true") d.exteriorColor += " metallic"sv;
      mileage = v[kMileage];
      d.generalInspection = v[kGeneralInspection];
      d.doors = translate.TranslateDoorCount(v[kDoorCount]);
      d.seats = v[kSeats];
      d.firstRegistration = v[kFirstRegistration];
      d.emissionClass = v[kEmissionClass];
      stickerKey = v[kStickerKey];
      fuelKey = v[kFuelKey];
      gearKey = v[kGearKey];
      power = v[kPower];
      climatisationKey = v[kClimatisationKey];
      d.cubicCapacity = v[kCubicCapacity];
      condition = translate.TranslateCondition(v[kConditionKey]);
    }
  }
  const MobileMesaTranslator translate;
  d.emissionSticker = translate.TranslateEmissionSticker(stickerKey);
  d.fuel = theMesaLookup.GetFuel(fuelKey);
  d.gearbox = theMesaLookup.GetGear(gearKey);
  // The unit is added unconditionally, as with the mileage below. An ad without a power gives "
  // kW", so emptiness of this field is no test for a missing value.
  d.power = power + " kW";
  d.climatisation = translate.TranslateClimatisation(climatisationKey);

  std::string images = std::move(v.images);
  std::string price(v[kPrice]);
  d.vatable = v[kVatable] == "true";

  const std::string_view sellerKind = v[kSellerKind];
  d.sellerName = DecodeHtmlEntitiesShort(v[kCompanyName]);
  const std::string_view zip = v[kZip];
  const std::string_view town = v[kCity];
  std::string country(v[kCountryCode]);
  // Done before the country goes into both sellerCity and sellerCountryZip, so the two show the
  // same sign.
  ReplaceAll(country, "DE", "D");
  const std::string_view callingCode = v[kCallingCode];
  const std::string_view areaCode = v[kAreaCode];
  const std::string_view number = v[kNumber];

  // Finishing, in this order.
  if (const std::size_t dot = price.find('.'); dot != std::string::npos) price.erase(dot);
  // The price has already lost everything from its first dot, so the decimals are cut and not
  // rounded: "12,500.90" becomes "12,500" and then "12500".
  RemoveAll(price, ',');
  d.price = price;
  ShortMonth(d.firstRegistration);
  ShortMonth(d.generalInspection);
  d.mileage = record_convert::Trim(mileage);
  // In a mileage the dot groups thousands, unlike in the price, so only the character goes:
  // "120.000" becomes "120000 km". The trimming comes before the unit is added.
  RemoveAll(d.mileage, '.');
  d.mileage += " km"sv;

  // Any other kind, an empty one included, is treated as a dealer, both in the features and in
  // sellerType.
  const bool privateSeller = sellerKind == "FOR_SALE_BY_OWNER";
  // The seller's kind, climatisation, condition, fuel, damage, VAT and
  // emission class lead the features.
  std::string list;
  // Room for the leading labels plus the features, so that the appends below seldom reallocate;
  // the assignment that follows keeps this capacity.
  list.reserve(128 + v.features.size());
  list = privateSeller ? "Privatinserat, "sv : "Händler, "sv;
  if (!d.climatisation.empty() && d.climatisation != "Keine Klimaanlage oder -automatik")
    list.append(d.climatisation).append(", "sv);
  if (!condition.empty()) list.append(condition).append(", "sv);
  if (!d.fuel.empty()) list.append(d.fuel).append(", "sv);
  if (d.damageUnrepaired) list += "Beschädigtes Fahrzeug,UNFALL,"sv;
  if (d.vatable) list += "MwSt. ausweisbar, "sv;
  if (!d.emissionClass.empty()) list.append(d.emissionClass).append(", "sv);
  list += TrimList(v.features);
  // When the ad has no features of its own, the list still ends in the separator of the last
  // label: "Privatinserat, " becomes "Privatinserat".
  TrimListInPlace(list);
  d.features = DecodeHtmlEntities(std::move(list), false);
  d.sellerType = privateSeller ? "Privater Anbieter" : "Händler";

  // The URLs are separated by "|"; dropping a closing one keeps a later split from giving an empty
  // last entry.
  if (!images.empty() && images.back() == '|') images.pop_back();
  d.imageUrls = std::move(images);
  // Zip "53111", town "Bonn" and country "D" give "53111 Bonn (D)" here and "D-53111" in
  // sellerCountryZip. The brackets are left out when there is no country.
  std::string city(zip);
  city.append(" "sv).append(town);
  if (!country.empty()) city.append(" ("sv).append(country).append(")"sv);
  d.sellerCity = DecodeHtmlEntitiesShort(std::move(city));
  d.sellerCountryZip.append(country).append("-"sv).append(zip);
  // The separators do not depend on the parts: without any phone data the text is "+" and two
  // blanks, not empty.
  d.phone.append("+"sv).append(callingCode).append(" "sv).append(areaCode).append(" "sv).append(number);
  std::string title;
  title.reserve(make.size() + 1 + model.size());
  title.append(make).append(" "sv).append(model);
  // A missing make or model leaves the joining blank at one end. With both missing, the trimming
  // makes the title empty, and readState below relies on that.
  TrimInPlace(title);
  d.modelDescription = DecodeHtmlEntitiesShort(std::move(title));
  // Tags are stripped before the entities are decoded. The other way round, an encoded "&lt;" in
  // the seller's text would become "<" and could be taken for the start of a tag.
  d.description = DecodeHtmlEntities(DecodeHtmlEntitiesShort(StripHtmlTags(std::move(v.description))), false);
  d.readTime = LocalClockText();
  d.marketKey = GetMarketHost(&MarketHosts::mobileDisplayName);
  d.readState = d.modelDescription.empty() ? 2 : 1;
  return d;
}

VehicleDetails CMobilePortalParser::Parse(const std::string& document) const {
  if (IsBlank(document)) return {};
  AdValues values;
  std::forward_list<std::string> store;
  // What a declined scan may have left in `values` is not used: ParseTree starts with an AdValues
  // of its own.
  if (ScanAdDocument(document, values, store)) return FinishAdRecord(values);
  return ParseTree(document);
}

bool CMobilePortalParser::ParseQuick(const std::string& document, VehicleDetails& out) {
  AdValues values;
  std::forward_list<std::string> store;
  if (!ScanAdDocument(document, values, store)) return false;
  // Assigned only after a complete scan, which is how a refusal leaves the caller's record as it
  // was.
  out = FinishAdRecord(values);
  return true;
}

VehicleDetails CMobilePortalParser::ParseTree(const std::string& document) {
  XmlDocument doc;
  if (IsBlank(document) || !doc.SetDoc(document)) return {};
  doc.ResetPos();
  // Outside a root "ad:ad" nothing is found: every handle below is null.
  const XmlElement root = doc.FindElem("ad:ad") ? doc.MainElement() : XmlElement();
  AdValues values;
  ReadTree(root, values);
  // A readable document with another root also gets here, with nothing filled in. Its title is
  // empty, so it ends with readState 2, unlike the early return for blank or unreadable text.
  return FinishAdRecord(values);
}
