#include "core/HitText.h"

#include <string_view>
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
    add("autopreis", agent->Nettpreis == 1 ? netPrice.str() : Preis.str());
    add("eMailsenden", agent->DoSendEmail == 1 ? "Ja" : "Nein");
  } else {
    add("autopreis", Preis);
  }
  return x;
}

namespace {

// The elements of a hit text read in one pass, tag -> raw value. A text that
// is not a plain run of "<tag>value</tag>" (nesting, a stray "<", an element
// left open) is read element by element with ParseHitField instead, so every
// text reads exactly as ReadHitValue reads it.
class HitFields {
 public:
  explicit HitFields(const std::string& text) : text_(text) { plain_ = Scan(); }

  std::string Value(std::string_view tag) {
    if (!plain_) return ReadHitValue(text_, std::string(tag));
    const std::string_view* raw = Find(tag);
    return raw ? Decoded(*raw) : std::string();
  }

 private:
  struct Field {
    std::string_view tag;
    std::string_view value;
  };

  // Splits the text into its elements; false when it is not a plain run.
  bool Scan() {
    const std::string_view t(text_);
    std::size_t pos = 0;
    fields_.reserve(64);
    while ((pos = t.find('<', pos)) != std::string_view::npos) {
      const std::size_t nameEnd = t.find_first_of("<>/", pos + 1);
      if (nameEnd == std::string_view::npos || t[nameEnd] != '>' || nameEnd == pos + 1) return false;
      const std::string_view tag = t.substr(pos + 1, nameEnd - pos - 1);
      const std::size_t valueEnd = t.find('<', nameEnd + 1);
      if (valueEnd == std::string_view::npos || t.compare(valueEnd, 2, "</") != 0 ||
          t.compare(valueEnd + 2, tag.size(), tag) != 0 ||
          valueEnd + 2 + tag.size() >= t.size() || t[valueEnd + 2 + tag.size()] != '>')
        return false;
      if (!Known(tag)) fields_.push_back({tag, t.substr(nameEnd + 1, valueEnd - nameEnd - 1)});
      pos = valueEnd + 3 + tag.size();
    }
    return true;
  }

  bool Known(std::string_view tag) const {
    for (const Field& f : fields_)
      if (f.tag == tag) return true;
    return false;
  }

  // The producers write the tags in the order they are read, so the search
  // goes on from the element found last.
  const std::string_view* Find(std::string_view tag) {
    const std::size_t n = fields_.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (next_ + k) % n;
      if (fields_[i].tag == tag) {
        next_ = i + 1;
        return &fields_[i].value;
      }
    }
    return nullptr;
  }

  // Trimmed as ParseHitField trims, then decoded; clean values are copied.
  static std::string Decoded(std::string_view raw) {
    std::size_t b = 0, e = raw.size();
    while (b < e && cp1252::IsSpace(raw[b])) ++b;
    while (e > b && cp1252::IsSpace(raw[e - 1])) --e;
    raw = raw.substr(b, e - b);
    if (raw.find('&') == std::string_view::npos) return std::string(raw);
    return DecodeHitValue(std::string(raw));
  }

  const std::string& text_;
  std::vector<Field> fields_;
  std::size_t next_ = 0;
  bool plain_ = false;
};

}  // namespace

HitTextExtras ReadHitText(const std::string& hitText, CarContainer& hit, bool showMwst) {
  HitFields fields(hitText);
  const auto value = [&fields](const char* tag) { return fields.Value(tag); };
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
  extras.vatStated = value("mwst") == "ja";
  return extras;
}
