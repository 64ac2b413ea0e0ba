#include "core/HitText.h"

#include <vector>

#include "core/CarContainer.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "core/TextTool.h"
#include "platform/Cp1252.h"

std::string EscapeHitValue(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string DecodeHitValue(const std::string& value) {
  static const struct {
    const char* entity;
    std::size_t length;
    char c;
  } kEntities[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}};
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    bool decoded = false;
    if (value[i] == '&') {
      for (const auto& e : kEntities) {
        if (value.compare(i, e.length, e.entity) == 0) {
          out += e.c;
          i += e.length;
          decoded = true;
          break;
        }
      }
    }
    if (!decoded) out += value[i++];
  }
  return out;
}

void AppendHitElement(std::string& hitText, const std::string& tag, const std::string& value) {
  hitText += '<';
  hitText += tag;
  hitText += '>';
  hitText += EscapeHitValue(value);
  hitText += "</";
  hitText += tag;
  hitText += '>';
}

std::string ReadHitValue(const std::string& hitText, const std::string& tag) {
  return DecodeHitValue(ParseHitField(hitText, tag));
}

std::string CarContainer::ToHitXml(const suchparameter* agent, bool isNew) const {
  std::string x;
  x.reserve(1024);
  const auto add = [&x](const char* tag, const std::string& value) { AppendHitElement(x, tag, value); };
  const auto yesNo = [](unsigned char flag) { return std::string(flag == 1 ? "ja" : "nein"); };

  add("treffer", isNew ? "neu" : "bestand");
  add("modificationTime", ModificationTime);
  add("creationTime", ErstelltAm);
  add("autoname", Make + " " + Model + " " + modelDes);
  add("make", Make);
  add("model", modelDes);
  add("autoez", EZ);
  add("autokilometer", KM);
  add("autoleistung", KW);
  add("autofarbe", Farbe);
  std::string address = country;
  if (!zip.empty() && !country.empty()) address += "-";
  address += zip + " " + city;
  add("autoort", address);
  add("autoboerse", Boerse);
  add("telefon", Telefon);
  add("autoid", ID);
  add("autourlid", URLID);
  add("entfernung", Entfernung);
  add("getriebeart", Getriebeart);
  add("kraftstoff", Kraftstoff);
  add("galleryImage", Bild);
  add("emissionc", EmissionClass);
  add("emissions", EmissionSticker);
  add("huDate", huDate);
  add("auDate", auDate);
  add("autobau", Aufbau);
  add("licensedWeight", licensedWeight);
  add("urlFullPath", detailurl);
  add("detailurl", detailurl);
  if (Boerse == "BCA") {
    add("vehicleId", vehicleId);
    add("auctionId", auctionId);
  }
  if (agent) add("agentid", agent->ID);
  add("mwst", yesNo(mwst));
  add("privat", privat == 1 ? "Ja" : "Nein");
  add("damaged", yesNo(damaged));
  add("roadworthy", yesNo(roadworthy));
  add("damagedByAccident", yesNo(damagedByAccident));
  add("isAuction", yesNo(isAuction));
  if (agent) {
    add("autopreis", agent->Nettpreis == 1 ? netPrice : Preis);
    add("eMailsenden", agent->DoSendEmail == 1 ? "Ja" : "Nein");
  } else {
    add("autopreis", Preis);
  }
  return x;
}

HitTextExtras ReadHitText(const std::string& hitText, CarContainer& hit, bool showMwst) {
  const auto value = [&hitText](const char* tag) { return ReadHitValue(hitText, tag); };
  const auto flag = [&value](const char* tag) -> unsigned char {
    return cp1252::Lower(value(tag)) == "ja" ? 1 : 0;
  };

  hit.FoundType = value("treffer") == "neu" ? CarContainerFoundNew : CarContainerFoundStock;
  hit.ModificationTime = value("modificationTime");
  hit.ErstelltAm = value("creationTime");
  hit.Autoname = value("autoname");
  hit.Make = value("make");
  hit.Model = value("model");
  hit.modelDes = value("modelDes");
  hit.EZ = value("autoez");
  if (hit.EZ.empty()) hit.EZ = value("baujahr");
  hit.KM = value("autokilometer");
  hit.KW = value("autoleistung");
  hit.Farbe = value("autofarbe");
  hit.Ort = value("autoort");
  hit.Boerse = value("autoboerse");

  std::vector<std::string> phones;
  TextTool::Split(value("telefon"), "&", phones);
  hit.Telefon = phones.size() > 0 ? phones[0] : std::string();
  hit.phone2 = phones.size() > 1 ? phones[1] : std::string();
  hit.phone3 = phones.size() > 2 ? phones[2] : std::string();

  hit.ID = value("autoid");
  hit.URLID = value("autourlid");
  hit.Entfernung = value("entfernung");
  hit.Getriebeart = value("getriebeart");
  hit.Kraftstoff = value("kraftstoff");
  hit.Bild = value("galleryImage");
  hit.EmissionClass = value("emissionc");
  hit.EmissionSticker = value("emissions");
  hit.huDate = value("huDate");
  hit.auDate = value("auDate");
  hit.Aufbau = value("autobau");
  hit.licensedWeight = value("licensedWeight");
  hit.detailurl = value("urlFullPath");
  if (const std::string url = value("detailurl"); !url.empty()) hit.detailurl = url;
  hit.vehicleId = value("vehicleId");
  hit.auctionId = value("auctionId");
  hit.AgentID = value("agentid");
  hit.Preis = value("autopreis");
  if (showMwst && value("mwst") == "ja") {
    hit.mwst = 1;
    hit.Preis = "(MwSt.) " + hit.Preis;
  }
  hit.privat = flag("privat");
  hit.damaged = flag("damaged");
  hit.roadworthy = flag("roadworthy");
  hit.damagedByAccident = flag("damagedByAccident");
  hit.isAuction = flag("isAuction");
  hit.justAd = flag("justAd");
  hit.Source = value("source");
  hit.doors = value("doors");
  hit.seats = value("seats");
  hit.clima = value("clima");
  hit.dealername = value("dealername");
  hit.dealerstreet = value("dealerstreet");
  hit.interior = value("interior");
  hit.Features = value("features");
  hit.freetext = value("freetext");
  hit.fax = value("fax");

  HitTextExtras extras;
  extras.sendEmail = value("eMailsenden") == "Ja";
  extras.priceProposal = value("priceProposal");
  extras.dealerID = value("dealerID");
  return extras;
}
