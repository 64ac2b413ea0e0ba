// The hit text of a vehicle from the maker's servers: 47 elements in a fixed
// order, no element ever left out. Every value goes through the hit text's
// escaper (AppendEscapedHitValue, as AppendHitElement writes values), so no
// feed text can add or replace an element of its own.
#include <cstddef>
#include <string_view>

#include "core/HitText.h"
#include "feeds/ZRServerFilterBase.h"

namespace {

const char* YesNoLower(unsigned char flag) { return flag == 1 ? "ja" : "nein"; }
const char* YesNoCapital(bool flag) { return flag ? "Ja" : "Nein"; }

// An element's opening and closing tag as one constant text, "<tag></tag>",
// so each goes into the hit text in one piece.
template <std::size_t N>
struct HitTag {
  static constexpr std::size_t kName = N - 1;
  char text[2 * kName + 5] = {};
  consteval HitTag(const char (&name)[N]) {
    std::size_t at = 0;
    text[at++] = '<';
    for (std::size_t i = 0; i < kName; ++i) text[at++] = name[i];
    text[at++] = '>';
    text[at++] = '<';
    text[at++] = '/';
    for (std::size_t i = 0; i < kName; ++i) text[at++] = name[i];
    text[at++] = '>';
  }
  std::string_view Open() const { return {text, kName + 2}; }
  std::string_view Close() const { return {text + kName + 2, kName + 3}; }
};

// Appends the element; a value given in pieces is escaped piece by piece,
// which gives the escaped whole.
template <std::size_t N, class... Pieces>
void Add(std::string& text, const HitTag<N>& tag, const Pieces&... value) {
  text += tag.Open();
  (AppendEscapedHitValue(text, std::string_view(value)), ...);
  text += tag.Close();
}

}  // namespace

std::string ZRServerFilterBase::CreateHitXml(const VehicleDetails& v, const std::string& agentId, bool netPrice,
                                             bool sendEmail) {
  std::string text;
  // The tags and short fields, and the long texts with room for a few entities.
  text.reserve(2048 + v.description.size() + v.imageUrls.size() + v.features.size() + 2 * v.detailUrl.size() + 64);
  Add(text, HitTag("treffer"), "neu");
  Add(text, HitTag("modificationTime"), v.modificationDate);
  Add(text, HitTag("creationTime"), v.creationDate);
  Add(text, HitTag("autoname"), v.make, " ", v.modelDescription);
  Add(text, HitTag("make"), v.make);
  Add(text, HitTag("model"), v.model);
  Add(text, HitTag("modelDes"), v.modelDescription);
  Add(text, HitTag("autoez"), v.firstRegistration);
  Add(text, HitTag("autokilometer"), v.mileage);
  Add(text, HitTag("autoleistung"), v.power);
  Add(text, HitTag("autofarbe"), v.exteriorColor);
  Add(text, HitTag("autoort"), v.sellerCountry, "-", v.sellerZipcode, " ", v.sellerCity);
  Add(text, HitTag("autoboerse"), v.marketKey);
  // The phone numbers joined by "&".
  text += HitTag("telefon").Open();
  AppendEscapedHitValue(text, v.phone);
  for (const std::string* more : {&v.phone2, &v.phone3}) {
    if (more->empty()) continue;
    AppendEscapedHitValue(text, "&");
    AppendEscapedHitValue(text, *more);
  }
  text += HitTag("telefon").Close();
  Add(text, HitTag("fax"), v.fax);
  Add(text, HitTag("autoid"), v.adId);
  Add(text, HitTag("autourlid"), v.adId);
  Add(text, HitTag("agentid"), agentId);
  Add(text, HitTag("entfernung"), v.distance);
  Add(text, HitTag("getriebeart"), v.gearbox);
  Add(text, HitTag("kraftstoff"), v.fuel);
  Add(text, HitTag("baujahr"), v.constructionYear);
  Add(text, HitTag("galleryImage"), v.imageUrls);
  Add(text, HitTag("emissionc"), v.emissionClass);
  Add(text, HitTag("emissions"), v.emissionSticker);
  Add(text, HitTag("doors"), v.doors);
  Add(text, HitTag("seats"), v.seats);
  Add(text, HitTag("clima"), v.climatisation);
  Add(text, HitTag("dealername"), v.sellerName);
  Add(text, HitTag("dealerstreet"), v.sellerStreet);
  Add(text, HitTag("interior"), v.interiorType);
  Add(text, HitTag("features"), v.features);
  Add(text, HitTag("freetext"), v.description);
  Add(text, HitTag("autobau"), v.category);
  Add(text, HitTag("licensedWeight"), v.licensedWeight);
  Add(text, HitTag("huDate"), v.generalInspection);
  Add(text, HitTag("auDate"), v.emissionsInspection);
  Add(text, HitTag("detailurl"), v.detailUrl);
  Add(text, HitTag("damaged"), YesNoLower(v.damageUnrepaired));
  Add(text, HitTag("roadworthy"), YesNoLower(v.roadworthy));
  Add(text, HitTag("damagedByAccident"), YesNoLower(v.accidentDamaged));
  Add(text, HitTag("mwst"), YesNoLower(v.vatable));
  Add(text, HitTag("autopreis"), netPrice ? v.netPrice : v.price);
  Add(text, HitTag("eMailsenden"), YesNoCapital(sendEmail));
  Add(text, HitTag("privat"), YesNoCapital(v.privateSeller == 1));
  Add(text, HitTag("justAd"), YesNoCapital(v.newListing == 1));
  Add(text, HitTag("detailurl"), v.detailUrl);
  return text;
}
