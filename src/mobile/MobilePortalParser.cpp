#include "mobile/MobilePortalParser.h"

#include <ctime>

#include "core/Codec.h"
#include "core/MarketHosts.h"
#include "core/RecordConvert.h"
#include "lookup/LookupData.h"
#include "lookup/MESALookUpManager.h"
#include "feeds/MobileMesaTranslator.h"
#include "mobile/MobileXmlRead.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/XmlDocument.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void RemoveAll(std::string& text, char c) { std::erase(text, c); }

// "2009-03" -> "03/09"; any other text unchanged.
std::string ShortMonth(const std::string& value) {
  if (value.size() != 7) return value;
  return value.substr(5, 2) + "/" + value.substr(2, 2);
}

// Trimmed, one trailing "," dropped.
std::string TrimList(const std::string& list) {
  std::string text = record_convert::Trim(list);
  if (!text.empty() && text.back() == ',') text.pop_back();
  return text;
}

std::string LocalClockText() {
  const std::tm local = NowLocal();
  char buffer[16];
  if (std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local) == 0) return {};
  return buffer;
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

}  // namespace

VehicleDetails CMobilePortalParser::Parse(const std::string& document) const {
  VehicleDetails d;
  XmlDocument doc;
  if (IsBlank(document) || !doc.SetDoc(document)) return d;
  doc.ResetPos();
  // Outside a root "ad:ad" nothing is found: every handle below is null.
  const XmlElement root = doc.FindElem("ad:ad") ? doc.MainElement() : XmlElement();
  d.adId = root.Attrib("key");
  const AdParts ad = FirstChildren(root, kAdParts);

  d.creationDate = ad.creationDate.Attrib("value");
  d.modificationDate = ad.modificationDate.Attrib("value");
  std::string stickerKey, fuelKey, gearKey, power, climatisationKey;
  std::string make, model, condition, mileage, features;
  if (ad.vehicle) {
    const VehicleParts v = FirstChildren(ad.vehicle, kVehicleParts);
    const int classId = MESALookUpManager::GetClassId(std::string(v.vehicleClass.Attrib("key")));
    const std::string_view categoryKey = v.category.Attrib("key");
    const HierarchicalLookupData* category = theMesaLookup.FindCategoryByKey(categoryKey, classId);
    d.category = category ? category->DisplayName() : std::string(categoryKey);
    make = v.make.Attrib("key");
    model = v.modelDescription.Attrib("value");
    d.damageUnrepaired = v.damage.Attrib("value") == "true";
    for (XmlElement f = v.features.FirstChild("ad:feature"); f; f = f.NextSibling("ad:feature")) {
      if (const HierarchicalLookupData* feature = theMesaLookup.FindFeatureByKey(f.Attrib("key"), 0))
        features.append(feature->DisplayName()).append(", ");
    }
    if (v.specifics) {
      const SpecificParts sp = FirstChildren(v.specifics, kSpecificParts);
      const MobileMesaTranslator translate;
      d.exteriorColor = translate.TranslateColor(sp.exteriorColor.Attrib("key"));
      if (sp.exteriorColor.FirstChild("ad:metalic").Attrib("value") == "true") d.exteriorColor += " metallic";
      mileage = sp.mileage.Attrib("value");
      d.generalInspection = sp.generalInspection.Attrib("value");
      d.doors = translate.TranslateDoorCount(sp.doorCount.Attrib("key"));
      d.seats = sp.seats.Attrib("Value");
      d.firstRegistration = sp.firstRegistration.Attrib("value");
      d.emissionClass = sp.emissionClass.Attrib("key");
      stickerKey = sp.emissionSticker.Attrib("key");
      fuelKey = sp.fuel.Attrib("key");
      gearKey = sp.gearbox.Attrib("key");
      power = sp.power.Attrib("value");
      climatisationKey = sp.climatisation.Attrib("key");
      d.cubicCapacity = sp.cubicCapacity.Attrib("value");
      condition = translate.TranslateCondition(sp.condition.Attrib("key"));
    }
  }
  const MobileMesaTranslator translate;
  d.emissionSticker = translate.TranslateEmissionSticker(stickerKey);
  d.fuel = theMesaLookup.GetFuel(fuelKey);
  d.gearbox = theMesaLookup.GetGear(gearKey);
  d.power = power + " kW";
  d.climatisation = translate.TranslateClimatisation(climatisationKey);

  const std::string description = ad.description.Data();

  std::string images;
  for (XmlElement image = ad.images.FirstChild("ad:image"); image; image = image.NextSibling("ad:image")) {
    for (XmlElement r = image.FirstChild("ad:representation"); r; r = r.NextSibling("ad:representation"))
      if (r.Attrib("size") == "L") images.append(r.Attrib("url")).append("|");
  }

  std::string price(ad.price.FirstChild("ad:consumer-price-amount").Attrib("value"));
  d.vatable = ad.price.FirstChild("ad:vatable").Attrib("value") == "true";

  const SellerParts seller = FirstChildren(ad.seller, kSellerParts);
  const std::string_view sellerKind = seller.type.Attrib("value");
  d.sellerName = DecodeHtmlEntitiesShort(seller.companyName.Attrib("value"));
  const AddressParts address = FirstChildren(seller.address, kAddressParts);
  const std::string_view zip = address.zipcode.Attrib("value");
  const std::string_view town = address.city.Attrib("value");
  std::string country(address.countryCode.Attrib("value"));
  ReplaceAll(country, "DE", "D");
  const std::string_view callingCode = seller.phone.Attrib("country-calling-code");
  const std::string_view areaCode = seller.phone.Attrib("area-code");
  const std::string_view number = seller.phone.Attrib("number");

  // Finishing, in this order.
  if (const std::size_t dot = price.find('.'); dot != std::string::npos) price.erase(dot);
  RemoveAll(price, ',');
  d.price = price;
  d.firstRegistration = ShortMonth(d.firstRegistration);
  d.generalInspection = ShortMonth(d.generalInspection);
  d.mileage = record_convert::Trim(mileage);
  RemoveAll(d.mileage, '.');
  d.mileage += " km";

  const bool privateSeller = sellerKind == "FOR_SALE_BY_OWNER";
  // The seller's kind, climatisation, condition, fuel, damage, VAT and
  // emission class lead the features.
  std::string list = privateSeller ? "Privatinserat, " : "Händler, ";
  if (!d.climatisation.empty() && d.climatisation != "Keine Klimaanlage oder -automatik")
    list.append(d.climatisation).append(", ");
  if (!condition.empty()) list.append(condition).append(", ");
  if (!d.fuel.empty()) list.append(d.fuel).append(", ");
  if (d.damageUnrepaired) list += "Beschädigtes Fahrzeug,UNFALL,";
  if (d.vatable) list += "MwSt. ausweisbar, ";
  if (!d.emissionClass.empty()) list.append(d.emissionClass).append(", ");
  list += TrimList(features);
  d.features = DecodeHtmlEntities(TrimList(list), false);
  d.sellerType = privateSeller ? "Privater Anbieter" : "Händler";

  if (!images.empty() && images.back() == '|') images.pop_back();
  d.imageUrls = images;
  std::string city(zip);
  city.append(" ").append(town);
  if (!country.empty()) city.append(" (").append(country).append(")");
  d.sellerCity = DecodeHtmlEntitiesShort(city);
  d.sellerCountryZip.append(country).append("-").append(zip);
  d.phone.append("+").append(callingCode).append(" ").append(areaCode).append(" ").append(number);
  d.modelDescription = DecodeHtmlEntitiesShort(record_convert::Trim(make + " " + model));
  d.description = DecodeHtmlEntities(DecodeHtmlEntitiesShort(StripHtmlTags(description)), false);
  d.readTime = LocalClockText();
  d.marketKey = GetMarketHost(&MarketHosts::mobileDisplayName);
  d.readState = d.modelDescription.empty() ? 2 : 1;
  return d;
}
