// The hit text of a vehicle from the maker's servers: 47 elements in a fixed
// order, no element ever left out. Values go through AppendHitElement, so no
// feed text can add or replace an element of its own.
#include "core/HitText.h"
#include "feeds/ZRServerFilterBase.h"

namespace {

const char* YesNoLower(unsigned char flag) { return flag == 1 ? "ja" : "nein"; }
const char* YesNoCapital(bool flag) { return flag ? "Ja" : "Nein"; }

}  // namespace

std::string ZRServerFilterBase::CreateHitXml(const VehicleDetails& v, const std::string& agentId, bool netPrice,
                                             bool sendEmail) {
  std::string phones = v.phone;
  if (!v.phone2.empty()) phones += "&" + v.phone2;
  if (!v.phone3.empty()) phones += "&" + v.phone3;

  std::string text;
  // The tags and short fields, and the long texts with room for a few entities.
  text.reserve(2048 + v.description.size() + v.imageUrls.size() + v.features.size() + 2 * v.detailUrl.size() + 64);
  auto add = [&text](std::string_view tag, std::string_view value) { AppendHitElement(text, tag, value); };
  add("treffer", "neu");
  add("modificationTime", v.modificationDate);
  add("creationTime", v.creationDate);
  add("autoname", v.make + " " + v.modelDescription);
  add("make", v.make);
  add("model", v.model);
  add("modelDes", v.modelDescription);
  add("autoez", v.firstRegistration);
  add("autokilometer", v.mileage);
  add("autoleistung", v.power);
  add("autofarbe", v.exteriorColor);
  add("autoort", v.sellerCountry + "-" + v.sellerZipcode + " " + v.sellerCity);
  add("autoboerse", v.marketKey);
  add("telefon", phones);
  add("fax", v.fax);
  add("autoid", v.adId);
  add("autourlid", v.adId);
  add("agentid", agentId);
  add("entfernung", v.distance);
  add("getriebeart", v.gearbox);
  add("kraftstoff", v.fuel);
  add("baujahr", v.constructionYear);
  add("galleryImage", v.imageUrls);
  add("emissionc", v.emissionClass);
  add("emissions", v.emissionSticker);
  add("doors", v.doors);
  add("seats", v.seats);
  add("clima", v.climatisation);
  add("dealername", v.sellerName);
  add("dealerstreet", v.sellerStreet);
  add("interior", v.interiorType);
  add("features", v.features);
  add("freetext", v.description);
  add("autobau", v.category);
  add("licensedWeight", v.licensedWeight);
  add("huDate", v.generalInspection);
  add("auDate", v.emissionsInspection);
  add("detailurl", v.detailUrl);
  add("damaged", YesNoLower(v.damageUnrepaired));
  add("roadworthy", YesNoLower(v.roadworthy));
  add("damagedByAccident", YesNoLower(v.accidentDamaged));
  add("mwst", YesNoLower(v.vatable));
  add("autopreis", netPrice ? v.netPrice : v.price);
  add("eMailsenden", YesNoCapital(sendEmail));
  add("privat", YesNoCapital(v.privateSeller == 1));
  add("justAd", YesNoCapital(v.newListing == 1));
  add("detailurl", v.detailUrl);
  return text;
}
