// The request envelopes of the bridge: the SOAP header with the customer's
// id, key and the service's client token, and the bodies of GetSearch and the
// ad operations. Values are the program's Windows-1252 texts, escaped as XML
// text and written as UTF-8, as the declaration says.
#include <string_view>

#include "config/ApplicationConfig.h"
#include "core/Convert.h"
#include "core/LogMask.h"
#include "core/MarketHosts.h"
#include "mobile/MobileService.h"
#include "platform/Cp1252.h"
#include "platform/XmlDocument.h"

namespace {

// XML 1.0 has no place for control characters other than tab, CR and LF; an
// agent text that holds one would make the whole envelope unreadable.
std::string WithoutControlCharacters(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\r' && c != '\n') continue;
    out += c;
  }
  return out;
}

// One element per line, no indentation; an empty element as "<Name/>".
class EnvelopeWriter {
 public:
  EnvelopeWriter() { out_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"; }

  void Open(std::string_view tag, std::string_view attributes = {}) {
    out_ += '<';
    out_ += tag;
    if (!attributes.empty()) {
      out_ += ' ';
      out_ += attributes;
    }
    out_ += ">\r\n";
  }
  void Close(std::string_view tag) {
    out_ += "</";
    out_ += tag;
    out_ += ">\r\n";
  }
  void Text(std::string_view tag, std::string_view value) {
    out_ += '<';
    out_ += tag;
    if (value.empty()) {
      out_ += "/>\r\n";
      return;
    }
    out_ += '>';
    out_ += cp1252::Cp1252ToUtf8(XmlEscapeText(WithoutControlCharacters(value)));
    out_ += "</";
    out_ += tag;
    out_ += ">\r\n";
  }
  // A list element: one child "string" per entry; empty when there is none.
  template <class Keep>
  void List(std::string_view tag, const std::vector<std::string>& values, Keep keep) {
    bool any = false;
    for (const std::string& v : values) any = any || keep(v);
    if (!any) {
      out_ += '<';
      out_ += tag;
      out_ += "/>\r\n";
      return;
    }
    Open(tag);
    for (const std::string& v : values)
      if (keep(v)) Text("string", v);
    Close(tag);
  }
  void List(std::string_view tag, const std::vector<std::string>& values) {
    List(tag, values, [](const std::string&) { return true; });
  }

  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// The envelope's opening and its header with the given client token.
void OpenEnvelope(EnvelopeWriter& w, const std::string& token) {
  const auto [clientId, clientKey] = theConfig.ReadShared(
      [](const ApplicationConfig& c) { return std::make_pair(c.ClientID, c.ClientKey); });
  SetLogSecret("ClientKey", clientKey);
  const std::string ns = MobileService::BridgeNamespace();
  w.Open("soap:Envelope",
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"");
  w.Open("soap:Header");
  w.Open("Header", "xmlns=\"" + XmlEscapeAttrib(cp1252::Cp1252ToUtf8(ns)) + "\"");
  w.Text("ClientID", clientId);
  w.Text("ClientKey", clientKey);
  w.Text("ClientToken", token);
  w.Text("ClientV", "1");
  w.Close("Header");
  w.Close("soap:Header");
  w.Open("soap:Body");
}

void CloseEnvelope(EnvelopeWriter& w) {
  w.Close("soap:Body");
  w.Close("soap:Envelope");
}

std::string OperationAttributes() {
  return "xmlns=\"" + XmlEscapeAttrib(cp1252::Cp1252ToUtf8(MobileService::BridgeNamespace())) + "\"";
}

// GetAd, GetAdReduced and GetAdMinimal: AdParameter with an optional
// destination and the keys.
std::string AdEnvelope(std::string_view operation, const std::string* destination,
                       const std::vector<std::string>& keys) {
  EnvelopeWriter w;
  OpenEnvelope(w, theConfig.GetText(&ServiceSession::adClientToken));
  w.Open(operation, OperationAttributes());
  w.Open("AdParameter");
  if (destination) w.Text("AdDestination", *destination);
  w.List("Keys", keys);
  w.Close("AdParameter");
  w.Close(operation);
  CloseEnvelope(w);
  return w.Take();
}

}  // namespace

std::string MobileService::BridgeNamespace() { return "http://" + GetMarketHosts().makerWeb + "/MobileInterfaceBridge"; }

std::string MobileService::SoapAction(const std::string& operation) { return BridgeNamespace() + "/" + operation; }

std::string MobileService::CreateGetSearchEnvelope(const ServiceParameter& p, const std::string& pageSize,
                                                   const std::string& sortField, const std::string& sortOrder,
                                                   int pageNumber) {
  const bool car = p.Classification == "Car";
  EnvelopeWriter w;
  OpenEnvelope(w, theConfig.GetText(&ServiceSession::searchClientToken));
  w.Open("GetSearch", OperationAttributes());
  w.Open("SearchParameter");
  w.Text("SearchDestination", car ? std::string("MarketDB")
                                  : theConfig.GetText(&MarketServerConfig::getSearchDestination));
  w.Text("Page_number", IntToString(pageNumber));
  w.Text("Page_size", car ? std::string("50") : pageSize);
  w.Text("Sort_field", sortField);
  w.Text("Sort_order", sortOrder);
  w.List("CustomerNumber", p.CustomerNumber);
  w.List("CustomerId", p.CustomerId);
  w.Open("ClassMakeModelCol");
  w.Open("ClassMakeModel");
  w.Text("Classification", p.Classification);
  w.Text("Make", p.Make);
  w.Text("Model", p.Model);
  w.Text("Modelgroup", p.Modelgroup);
  w.Text("ModelDescription", p.ModelDescription);
  w.Close("ClassMakeModel");
  w.Close("ClassMakeModelCol");
  w.List("Category", p.Category);
  // Parking sensors are asked for through ParkingAssistant, never as a feature.
  w.List("Feature", p.Feature, [](const std::string& v) { return v != "PARKING_SENSORS"; });
  w.Text("Condition", p.Condition);
  w.List("ExteriorColor", p.ExteriorColor);
  w.List("EmissionClass", p.EmissionClass);
  w.List("Fuel", p.Fuel);
  w.List("Climatisation", p.Climatisation);
  w.List("EmissionSticker", p.EmissionSticker);
  w.List("Gearbox", p.Gearbox);
  w.List("UsageType", p.UsageType);
  w.List("DrivingMode", p.DrivingMode);
  w.List("InteriorType", p.InteriorType);
  w.List("TrailerCouplingType", p.TrailerCouplingType);
  w.List("SpeedControl", p.SpeedControl);
  w.List("ParkingAssistant", p.ParkingAssistant);
  w.List("HeadlightType", p.HeadlightType);
  w.List("BendingLightsType", p.BendingLightsType);
  w.List("DaytimeRunningLamps", p.DaytimeRunningLamps);
  // Export vehicles are left out unless the agent asks for them.
  static const std::vector<std::string> kExport = {"EXPORT"};
  w.List("ExcludeFeature", p.HasExportFeature() ? std::vector<std::string>() : kExport);
  const std::pair<const char*, const std::string*> texts[] = {
      {"Price_min", &p.Price_min},
      {"Price_max", &p.Price_max},
      {"Vatable", &p.Vatable},
      {"Country", &p.Country},
      {"FirstRegistrationDate_min", &p.FirstRegistrationDate_min},
      {"FirstRegistrationDate_max", &p.FirstRegistrationDate_max},
      {"ConstructionYear_min", &p.ConstructionYear_min},
      {"ConstructionYear_max", &p.ConstructionYear_max},
      {"CreationTime_min", &p.CreationTime_min},
      {"DamagedUnrepaired", &p.DamagedUnrepaired},
      {"Mileage_min", &p.Mileage_min},
      {"Mileage_max", &p.Mileage_max},
      {"Power_min", &p.Power_min},
      {"Power_max", &p.Power_max},
      {"LiftingCapacity_min", &p.LiftingCapacity_min},
      {"LiftingCapacity_max", &p.LiftingCapacity_max},
      {"InstallationHeight_min", &p.InstallationHeight_min},
      {"InstallationHeight_max", &p.InstallationHeight_max},
      {"OperatingHours_min", &p.OperatingHours_min},
      {"OperatingHours_max", &p.OperatingHours_max},
      {"LiftingHeight_min", &p.LiftingHeight_min},
      {"LiftingHeight_max", &p.LiftingHeight_max},
      {"Axles_min", &p.Axles_min},
      {"Axles_max", &p.Axles_max},
      {"LoadCapacity_min", &p.LoadCapacity_min},
      {"LoadCapacity_max", &p.LoadCapacity_max},
      {"CubicCapacity_min", &p.CubicCapacity_min},
      {"CubicCapacity_max", &p.CubicCapacity_max},
      {"NumSeats_min", &p.NumSeats_min},
      {"NumSeats_max", &p.NumSeats_max},
      {"DeliveryPeriod_min", &p.DeliveryPeriod_min},
      {"DeliveryPeriod_max", &p.DeliveryPeriod_max},
      {"MonthTillInspection", &p.MonthTillInspection},
  };
  for (const auto& [tag, value] : texts) w.Text(tag, *value);
  if (!p.SellerType.empty()) {
    w.Text("SellerType", p.SellerType);
    if (!p.Commercial.empty()) w.Text("Commercial", p.Commercial);
  }
  if (!p.DrivingCab.empty()) w.List("DrivingCab", {p.DrivingCab});
  w.List("DoorCount", p.DoorCount);
  w.Text("LicensedWeight_min", p.LicensedWeight_min);
  w.Text("LicensedWeight_max", p.LicensedWeight_max);
  w.List("WheelFormula", p.WheelFormula);
  if (!p.Zipcode.empty() && !p.Country.empty() && p.Ambit_radius == "0") {
    w.Text("Zipcode", p.Zipcode);
    w.Text("Country", p.Country);
  } else if (!p.Zipcode.empty() && !p.Ambit_radius.empty() && !p.Country.empty()) {
    w.Text("Ambit_zipcode", p.Zipcode);
    w.Text("Ambit_radius", p.Ambit_radius);
    w.Text("Ambit_country", p.Country);
  }
  w.Text("ImageCount_min", p.ImageCount_min);
  w.Text("ImageCount_max", p.ImageCount_max);
  w.Close("SearchParameter");
  w.Close("GetSearch");
  CloseEnvelope(w);
  return w.Take();
}

std::string MobileService::CreateGetAdEnvelope(const std::string& adId) {
  const std::string destination = theConfig.GetText(&MarketServerConfig::getAdDestination);
  return AdEnvelope("GetAd", &destination, {adId});
}

std::string MobileService::CreateGetAdReducedEnvelope(const std::string& adId) {
  return AdEnvelope("GetAdReduced", nullptr, {adId});
}

std::string MobileService::CreateGetAdMinimalEnvelope(const std::string& adId) {
  return AdEnvelope("GetAdMinimal", nullptr, {adId});
}

std::string MobileService::CreateGetAdKeysEnvelope(const std::vector<std::string>& adIds) {
  const std::string destination = theConfig.GetText(&MarketServerConfig::getSearchDestination);
  return AdEnvelope("GetAd", &destination, adIds);
}
