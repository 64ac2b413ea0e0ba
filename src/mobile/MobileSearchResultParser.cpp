/*
 * Fills a Vehicle from one search page entry by moving the cursor of the caller's XmlDocument.
 * PathAttrib fetches single values below the current parent; EnterPath steps down and must be
 * matched by OutOfElem once the reading there is done. A level left open would make the lookups
 * after it search under the wrong parent. CreateVehicle saves the entry's position before
 * descending and restores it at the end, so the caller can go on with the next entry.
 */
#include "mobile/MobileSearchResultParser.h"

#include "core/Codec.h"
#include "core/Suchparameter.h"
#include "lookup/LookupData.h"
#include "lookup/MESALookUpManager.h"
#include "feeds/MobileMesaTranslator.h"
#include "mobile/MobileXmlRead.h"
#include "platform/XmlDocument.h"

namespace {

// The first "S" picture of the images in document order; the cursor's
// parent is the entry.
std::string GalleryImage(XmlDocument& doc, const std::string& p) {
  std::string url;
  if (!EnterPath(doc, {p + "images"})) return url;
  // An image without an "S" representation, or with an empty URL there, leaves `url` empty and the
  // next image is tried.
  while (url.empty() && doc.FindElem(p + "image")) {
    doc.IntoElem();
    while (doc.FindElem(p + "representation")) {
      if (doc.GetAttrib("size") == "S") {
        url = doc.GetAttrib("url");
        break;
      }
    }
    // Also reached after the break, so the cursor is back among the images in either case.
    doc.OutOfElem();
  }
  doc.OutOfElem();
  return url;
}

// Stops at the first matching feature. Having entered the features, it leaves them whether or not
// one matched, because CreateVehicle goes on to the specifics from the same level.
bool HasNewInspection(XmlDocument& doc, const std::string& p) {
  bool found = false;
  if (!EnterPath(doc, {p + "features"})) return found;
  while (!found && doc.FindElem(p + "feature")) found = doc.GetAttrib("key") == "HU_AU_NEU";
  doc.OutOfElem();
  return found;
}

}  // namespace

std::string MobileSearchResultParser::FormatApiMonth(const std::string& text) {
  // Unlike a value that is passed through, the empty result tells CreateVehicle that no month is
  // known, which lets it turn to the construction year.
  if (text.size() != 7 || text[4] != '-') return {};
  return text.substr(5, 2) + "/" + text.substr(2, 2);
}

std::unique_ptr<Vehicle> MobileSearchResultParser::CreateVehicle(const suchparameter& agent, XmlDocument& doc,
                                                                 std::string& roundText, const std::string& p) {
  auto v = std::make_unique<Vehicle>(agent);
  v->listingId = doc.GetAttrib("key");
  const XmlDocument::Pos entry = doc.SavePos();
  // An entry without children keeps just its key; the cursor has not gone down, so nothing is
  // restored.
  if (!doc.IntoElem()) return v;
  doc.ResetMainPos();

  v->creationTime = PathAttrib(doc, {p + "creation-date"}, "value");
  std::string modified = PathAttrib(doc, {p + "modification-date"}, "value");
  // Removes zero milliseconds: "10:20:30.000" becomes "10:20:30". The search goes on at the same
  // index because the rest has moved up.
  for (std::size_t at = modified.find(".000"); at != std::string::npos; at = modified.find(".000", at))
    modified.erase(at, 4);
  v->modificationTime = modified;
  // An entry without a modification time leaves the text empty, so a later entry can still supply
  // it.
  if (roundText.empty()) roundText = modified;

  if (EnterPath(doc, {p + "vehicle"})) {
    const std::string categoryKey = PathAttrib(doc, {p + "category"}, "key");
    const HierarchicalLookupData* category = theMesaLookup.FindCategoryByKey(categoryKey, 0);
    v->bodyType = category ? category->DisplayName() : categoryKey;
    std::string make = PathAttrib(doc, {p + "make"}, "key");
    if (EnterPath(doc, {p + "make", "res:local-description"})) {
      // EnterPath went down two levels. The first step out makes the description the current
      // element so that its text can be read; the second returns to the vehicle's children.
      doc.OutOfElem();
      make = doc.GetData();
      doc.OutOfElem();
    }
    v->make = DecodeHtmlEntities(make, true);
    v->modelDescription = DecodeHtmlEntities(PathAttrib(doc, {p + "model-description"}, "value"), true);
    v->model = PathAttrib(doc, {p + "model"}, "key");
    // Read before the specifics are entered, since the features lie beside them. A new inspection
    // takes precedence over the month given there.
    const bool newInspection = HasNewInspection(doc, p);

    if (EnterPath(doc, {p + "specifics"})) {
      v->colour = MobileMesaTranslator().TranslateColor(PathAttrib(doc, {p + "exterior-color"}, "key"));
      v->metallic = PathAttrib(doc, {p + "exterior-color", p + "metalic"}, "value");
      if (v->metallic == "true") v->colour += " metallic";
      v->mileage = PathAttrib(doc, {p + "mileage"}, "value");
      v->inspectionDate =
          newInspection ? "Neu" : FormatApiMonth(PathAttrib(doc, {p + "general-inspection"}, "value"));
      v->detailUrl = PathAttrib(doc, {p + "detail-page"}, "url");
      v->firstRegistration = FormatApiMonth(PathAttrib(doc, {p + "first-registration"}, "value"));
      v->emissionClass = PathAttrib(doc, {p + "emission-class"}, "key");
      // For other agents the construction year stands in for a missing registration month. It is
      // taken as written, without FormatApiMonth.
      if (v->firstRegistration.empty() && agent.Boerse != "Mobile (PKW)")
        v->firstRegistration = PathAttrib(doc, {p + "construction-year"}, "value");
      v->fuel = theMesaLookup.GetFuel(PathAttrib(doc, {p + "fuel"}, "key"));
      v->power = PathAttrib(doc, {p + "power"}, "value");
      v->gearbox = theMesaLookup.GetGear(PathAttrib(doc, {p + "gearbox"}, "key"));
      v->climatisation = MobileMesaTranslator().TranslateClimatisation(PathAttrib(doc, {p + "climatisation"}, "key"));
      v->cubicCapacity = PathAttrib(doc, {p + "cubic-capacity"}, "value");
      v->condition = MobileMesaTranslator().TranslateCondition(PathAttrib(doc, {p + "condition"}, "key"));
      doc.OutOfElem();
    } else if (newInspection) {
      // Without specifics the feature alone still settles the inspection.
      v->inspectionDate = "Neu";
    }
    doc.OutOfElem();
  }

  v->galleryImage = GalleryImage(doc, p);
  v->price = PathAttrib(doc, {p + "price", p + "consumer-price-amount"}, "value");
  v->vatText = PathAttrib(doc, {p + "price", p + "vatable"}, "value");
  v->vatRate = PathAttrib(doc, {p + "price", p + "vat-rate"}, "value");

  // The seller is named "ns3:" whatever prefix the page uses.
  v->dealerId = PathAttrib(doc, {"ns3:seller"}, "key");
  v->sellerType = PathAttrib(doc, {"ns3:seller", "ns3:type"}, "value");
  v->postCode = PathAttrib(doc, {"ns3:seller", "ns3:address", "ns3:zipcode"}, "value");
  v->city = PathAttrib(doc, {"ns3:seller", "ns3:address", "ns3:city"}, "value");
  v->countryCode = PathAttrib(doc, {"ns3:seller", "ns3:address", "ns3:country-code"}, "value");
  v->location.clear();

  doc.RestorePos(entry);
  return v;
}
