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

}  // namespace

VehicleDetails CMobilePortalParser::Parse(const std::string& document) const {
  VehicleDetails d;
  XmlDocument doc;
  if (record_convert::Trim(document).empty() || !doc.SetDoc(document)) return d;
  doc.ResetPos();
  const bool hasRoot = doc.FindElem("ad:ad");
  if (hasRoot) {
    d.adId = doc.GetAttrib("key");
    doc.IntoElem();
  }
  // Outside a root "ad:ad" nothing is found: reads go to an empty document.
  XmlDocument empty;
  XmlDocument& x = hasRoot ? doc : empty;

  d.creationDate = PathAttrib(x, {"ad:creation-date"}, "value");
  d.modificationDate = PathAttrib(x, {"ad:modification-date"}, "value");
  std::string stickerKey, fuelKey, gearKey, power, climatisationKey;
  std::string make, model, condition, mileage, features;
  if (EnterPath(x, {"ad:vehicle"})) {
    const int classId = MESALookUpManager::GetClassId(PathAttrib(x, {"ad:class"}, "key"));
    const std::string categoryKey = PathAttrib(x, {"ad:category"}, "key");
    const HierarchicalLookupData* category = theMesaLookup.FindCategoryByKey(categoryKey, classId);
    d.category = category ? category->DisplayName() : categoryKey;
    make = PathAttrib(x, {"ad:make"}, "key");
    model = PathAttrib(x, {"ad:model-description"}, "value");
    d.damageUnrepaired = PathAttrib(x, {"ad:damage-and-unrepaired"}, "value") == "true";
    if (EnterPath(x, {"ad:features"})) {
      while (x.FindElem("ad:feature")) {
        if (const HierarchicalLookupData* f = theMesaLookup.FindFeatureByKey(x.GetAttrib("key"), 0))
          features += f->DisplayName() + ", ";
      }
      x.OutOfElem();
    }
    if (EnterPath(x, {"ad:specifics"})) {
      d.exteriorColor = MobileMesaTranslator().TranslateColor(PathAttrib(x, {"ad:exterior-color"}, "key"));
      if (PathAttrib(x, {"ad:exterior-color", "ad:metalic"}, "value") == "true") d.exteriorColor += " metallic";
      mileage = PathAttrib(x, {"ad:mileage"}, "value");
      d.generalInspection = PathAttrib(x, {"ad:general-inspection"}, "value");
      d.doors = MobileMesaTranslator().TranslateDoorCount(PathAttrib(x, {"ad:door-count"}, "key"));
      d.seats = PathAttrib(x, {"ad:num-seats"}, "Value");
      d.firstRegistration = PathAttrib(x, {"ad:first-registration"}, "value");
      d.emissionClass = PathAttrib(x, {"ad:emission-class"}, "key");
      stickerKey = PathAttrib(x, {"ad:emission-sticker"}, "key");
      fuelKey = PathAttrib(x, {"ad:fuel"}, "key");
      gearKey = PathAttrib(x, {"ad:gearbox"}, "key");
      power = PathAttrib(x, {"ad:power"}, "value");
      climatisationKey = PathAttrib(x, {"ad:climatisation"}, "key");
      d.cubicCapacity = PathAttrib(x, {"ad:cubic-capacity"}, "value");
      condition = MobileMesaTranslator().TranslateCondition(PathAttrib(x, {"ad:condition"}, "key"));
      x.OutOfElem();
    }
    x.OutOfElem();
  }
  d.emissionSticker = MobileMesaTranslator().TranslateEmissionSticker(stickerKey);
  d.fuel = theMesaLookup.GetFuel(fuelKey);
  d.gearbox = theMesaLookup.GetGear(gearKey);
  d.power = power + " kW";
  d.climatisation = MobileMesaTranslator().TranslateClimatisation(climatisationKey);

  std::string description;
  if (EnterPath(x, {"ad:description"})) {
    x.OutOfElem();
    description = x.GetData();
  }

  std::string images;
  if (EnterPath(x, {"ad:images"})) {
    while (x.FindElem("ad:image")) {
      x.IntoElem();
      while (x.FindElem("ad:representation"))
        if (x.GetAttrib("size") == "L") images += x.GetAttrib("url") + "|";
      x.OutOfElem();
    }
    x.OutOfElem();
  }

  std::string price = PathAttrib(x, {"ad:price", "ad:consumer-price-amount"}, "value");
  d.vatable = PathAttrib(x, {"ad:price", "ad:vatable"}, "value") == "true";

  const std::string sellerKind = PathAttrib(x, {"seller:seller", "seller:type"}, "value");
  d.sellerName = DecodeHtmlEntitiesShort(PathAttrib(x, {"seller:seller", "seller:company-name"}, "value"));
  const std::string zip = PathAttrib(x, {"seller:seller", "seller:address", "seller:zipcode"}, "value");
  const std::string town = PathAttrib(x, {"seller:seller", "seller:address", "seller:city"}, "value");
  std::string country = PathAttrib(x, {"seller:seller", "seller:address", "seller:country-code"}, "value");
  ReplaceAll(country, "DE", "D");
  const std::string callingCode = PathAttrib(x, {"seller:seller", "seller:phone"}, "country-calling-code");
  const std::string areaCode = PathAttrib(x, {"seller:seller", "seller:phone"}, "area-code");
  const std::string number = PathAttrib(x, {"seller:seller", "seller:phone"}, "number");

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
  std::string list = TrimList(features);
  if (!d.emissionClass.empty()) list = d.emissionClass + ", " + list;
  if (d.vatable) list = "MwSt. ausweisbar, " + list;
  if (d.damageUnrepaired) list = "Beschädigtes Fahrzeug,UNFALL," + list;
  if (!d.fuel.empty()) list = d.fuel + ", " + list;
  if (!condition.empty()) list = condition + ", " + list;
  if (!d.climatisation.empty() && d.climatisation != "Keine Klimaanlage oder -automatik")
    list = d.climatisation + ", " + list;
  list = (privateSeller ? "Privatinserat, " : "Händler, ") + list;
  d.features = DecodeHtmlEntities(TrimList(list), false);
  d.sellerType = privateSeller ? "Privater Anbieter" : "Händler";

  if (!images.empty() && images.back() == '|') images.pop_back();
  d.imageUrls = images;
  std::string city = zip + " " + town;
  if (!country.empty()) city += " (" + country + ")";
  d.sellerCity = DecodeHtmlEntitiesShort(city);
  d.sellerCountryZip = country + "-" + zip;
  d.phone = "+" + callingCode + " " + areaCode + " " + number;
  d.modelDescription = DecodeHtmlEntitiesShort(record_convert::Trim(make + " " + model));
  d.description = DecodeHtmlEntities(DecodeHtmlEntitiesShort(StripHtmlTags(description)), false);
  d.readTime = LocalClockText();
  d.marketKey = GetMarketHosts().mobileDisplayName;
  d.readState = d.modelDescription.empty() ? 2 : 1;
  return d;
}
