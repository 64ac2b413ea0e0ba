#include "auctions/BCAXmlReader.h"

#include <memory>

#include "auctions/BCAConversions.h"
#include "auctions/BCAThreadContainer.h"
#include "core/CarContainer.h"
#include "core/Codec.h"
#include "core/Convert.h"
#include "core/RecordConvert.h"
#include "lookup/ServerLookup.h"
#include "platform/XmlDocument.h"

using record_convert::Trim;

namespace {

// The names of the maker's elements with the prefix the document uses.
class ExtensionNames {
 public:
  explicit ExtensionNames(const XmlElement& root) {
    const std::optional<std::string> bound = root.FindNamespacePrefix(kBcaExtensionNamespace);
    if (!bound) prefix_ = "zr:";
    else if (!bound->empty()) prefix_ = *bound + ":";
    auctions_ = prefix_ + "auctions";
    auction_ = prefix_ + "auction";
    title_ = prefix_ + "title";
    start_ = prefix_ + "start_date";
    end_ = prefix_ + "end_date";
  }
  const char* Auctions() const { return auctions_.c_str(); }
  const char* Auction() const { return auction_.c_str(); }
  const char* Title() const { return title_.c_str(); }
  const char* Start() const { return start_.c_str(); }
  const char* End() const { return end_.c_str(); }

 private:
  std::string prefix_;
  std::string auctions_, auction_, title_, start_, end_;
};

bool IsBlank(std::string_view text) { return Trim(std::string(text)).empty(); }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Parses the answer; false (with the reason) when it is blank, not
// well-formed or has no root. A blank answer is no list at all: a failure,
// not a list without entries.
bool Load(XmlDocument& doc, std::string_view text, std::string* error) {
  if (IsBlank(text)) {
    SetError(error, "leere Antwort");
    return false;
  }
  if (!doc.SetDoc(text)) {
    SetError(error, "kein gültiges XML: " + doc.GetError());
    return false;
  }
  doc.ResetPos();
  if (!doc.FindElem()) {
    SetError(error, "kein Wurzelelement");
    return false;
  }
  return true;
}

// The list element: under `outer` when the root has it, else in the root's first child.
XmlElement ListElement(const XmlElement& root, const char* outer, const char* list) {
  XmlElement container = root.FirstChild(outer);
  if (!container) container = root.FirstChild();
  return container.FirstChild(list);
}

std::string Text(const XmlElement& parent, const char* name) { return parent.FirstChild(name).Data(); }
std::string IdOf(const XmlElement& parent, const char* name) {
  return std::string(parent.FirstChild(name).Attrib("id"));
}

class VehicleReader {
 public:
  VehicleReader(const ExtensionNames& names, const std::string& pageUrl, const BCALookup* lookup)
      : names_(names), pageUrl_(pageUrl), lookup_(lookup) {}

  CarContainerPtr Read(const XmlElement& v) const {
    auto c = std::make_shared<CarContainer>();
    c->dealerId = Text(v, "dealer_id");
    const std::string vehicleId = Text(v, "vehicle_id");
    c->vehicleId = vehicleId;
    c->detailurl = pageUrl_ + PercentEncode(vehicleId);
    // The vehicle's page is built from its id, so the id is the listing's URL
    // id too. The stored vehicles keep the URL id (and not the vehicle id):
    // it is what tells a stored vehicle's listing after a restart, and what
    // the agent's known keys and the Parkdeck tell vehicles apart by.
    c->URLID = vehicleId;
    c->Aufbau = Name(IdOf(v, "body"));
    c->Make = Text(v, "brand");
    c->Model = Text(v, "model");
    c->modelDes = Text(v, "version");
    c->Farbe = Name(IdOf(v, "body_colorgroup"));
    c->doors = Text(v, "doors");
    c->seats = Text(v, "seats");
    c->Getriebeart = Name(IdOf(v, "gear_type"));
    c->gears = Text(v, "gears");
    c->Kraftstoff = Name(IdOf(v, "fuel_type"));
    c->EZ = ToMonthYear(Text(v, "initial_registration"));
    c->KW = AppendUnit(GroupServerNumber(Text(v, "kilowatt")), "kW");
    const XmlElement emission = v.FirstChild("emission");
    c->EmissionClass = Name(IdOf(emission, "class"));
    c->EmissionSticker = Name(IdOf(emission, "sticker"));
    c->KM = AppendUnit(GroupServerNumber(Text(v, "mileage")), "km");
    const XmlElement price = v.FirstChild("prices").FirstChild("price");
    c->Preis = AppendUnit(GroupServerNumber(Text(price, "value")), "€");
    c->mwst = TextToBool(Text(price, "vat_included"), false) ? 1 : 0;
    c->vatType = Name(IdOf(price, "vat_type"));
    c->currency = Name(IdOf(price, "currency"));
    for (XmlElement e = v.FirstChild("equipments").FirstChild("equipment"); e; e = e.NextSibling("equipment")) {
      std::string code = Trim(IdOf(e, "text"));
      if (!code.empty()) c->equipment.push_back(std::move(code));
    }
    const XmlElement auction = v.FirstChild("x_code").FirstChild(names_.Auction());
    c->auctionId = std::string(auction.Attrib("key"));
    c->auctionStart = ToAuctionDateText(Text(auction, names_.Start()));
    c->auctionEnd = ToAuctionDateText(Text(auction, names_.End()));
    c->isAuction = 1;
    c->Boerse = "BCA";
    c->Autoname = c->TitleText();
    return c;
  }

 private:
  std::string Name(const std::string& id) const { return lookup_ && !id.empty() ? lookup_->GetName(id) : std::string(); }

  const ExtensionNames& names_;
  const std::string& pageUrl_;
  const BCALookup* lookup_;
};

}  // namespace

std::optional<BCAAuctionList> ParseBCAAuctions(std::string_view text, std::string* error) {
  XmlDocument doc;
  if (!Load(doc, text, error)) return std::nullopt;
  const XmlElement root = doc.MainElement();
  const ExtensionNames names(root);
  const XmlElement list = ListElement(root, "x_code", names.Auctions());
  if (!list) {
    SetError(error, "keine Auktionsliste");
    return std::nullopt;
  }
  BCAAuctionList auctions;
  for (XmlElement a = list.FirstChild(names.Auction()); a; a = a.NextSibling(names.Auction())) {
    BCAAuction auction;
    auction.id = std::string(a.Attrib("key"));
    // An auction without key cannot be told apart from the others.
    if (Trim(auction.id).empty()) continue;
    auction.vehicleCount = static_cast<int>(TextToLong(a.Attrib("count")));
    auction.title = DecodeHtmlEntities(Text(a, names.Title()), true);
    auction.startDate = ToAuctionDateText(Text(a, names.Start()));
    auction.endDate = ToAuctionDateText(Text(a, names.End()));
    auctions.push_back(std::move(auction));
  }
  return auctions;
}

std::optional<CarContainerArray> ParseBCAVehicles(std::string_view text, const std::string& vehiclePageUrl,
                                                  const BCALookup* lookup, std::string* error) {
  XmlDocument doc;
  if (!Load(doc, text, error)) return std::nullopt;
  const XmlElement root = doc.MainElement();
  const ExtensionNames names(root);
  const XmlElement list = ListElement(root, "vehicle_data", "vehicles");
  if (!list) {
    SetError(error, "keine Fahrzeugliste");
    return std::nullopt;
  }
  const VehicleReader reader(names, vehiclePageUrl, lookup);
  CarContainerArray vehicles;
  for (XmlElement v = list.FirstChild("vehicle"); v; v = v.NextSibling("vehicle")) {
    // A vehicle without id cannot be told apart from the others nor opened.
    if (Trim(Text(v, "vehicle_id")).empty()) continue;
    vehicles.push_back(reader.Read(v));
  }
  return vehicles;
}

std::optional<CarContainerArray> ParseBCAVehicles(std::string_view text, const BCAThreadContainer& run,
                                                  std::string* error) {
  return ParseBCAVehicles(text, run.vehiclePageUrl, run.lookup, error);
}
