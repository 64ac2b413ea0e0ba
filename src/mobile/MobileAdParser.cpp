#include "mobile/MobileAdParser.h"

#include "core/Codec.h"
#include "core/DateText.h"
#include "core/KeywordMatcher.h"
#include "core/RecordConvert.h"
#include "core/Suchparameter.h"
#include "lookup/MESALookUpManager.h"
#include "feeds/MobileMesaTranslator.h"
#include "mobile/MobileXmlRead.h"
#include "platform/Cp1252.h"
#include "platform/XmlDocument.h"
#include "search/Vehicle.h"

namespace {

MobileAdParser::CreationTimeMinFunction& CreationTimeMin() {
  static MobileAdParser::CreationTimeMinFunction function;
  return function;
}

// The parent of the cursor is "ad:ad" when this returns true.
bool OpenAd(XmlDocument& doc, const std::string& document) {
  if (!doc.SetDoc(document)) return false;
  doc.ResetPos();
  if (!doc.FindElem("ad:ad")) return false;
  doc.IntoElem();
  doc.ResetMainPos();
  return true;
}

// The text between `open` and `close`, quotes and blanks around it removed,
// entities decoded.
std::string Between(const std::string& document, const std::string& open, const std::string& close) {
  const std::size_t start = document.find(open);
  if (start == std::string::npos) return {};
  const std::size_t from = start + open.size();
  const std::size_t end = document.find(close, from);
  std::string text = document.substr(from, end == std::string::npos ? std::string::npos : end - from);
  const std::size_t first = text.find_first_not_of("\" ");
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of("\" ") - first + 1);
  return DecodeHtmlEntities(text, false);
}

}  // namespace

void MobileAdParser::SetCreationTimeMinFunction(CreationTimeMinFunction function) {
  CreationTimeMin() = std::move(function);
}

void MobileAdParser::FillVehicle(Vehicle& vehicle, const std::string& document, const suchparameter&) {
  XmlDocument doc;
  std::string title, colourKey, metallic, emissionClass, stickerKey, features, phone;
  if (OpenAd(doc, document)) {
    if (EnterPath(doc, {"ad:vehicle"})) {
      title = PathAttrib(doc, {"ad:model-description"}, "value");
      // The specifics count only after the model description.
      doc.ResetMainPos();
      doc.FindElem("ad:model-description");
      if (doc.FindElem("ad:specifics")) {
        doc.IntoElem();
        colourKey = PathAttrib(doc, {"ad:exterior-color"}, "key");
        metallic = PathAttrib(doc, {"ad:exterior-color", "ad:metalic"}, "value");
        emissionClass = PathAttrib(doc, {"ad:emission-class"}, "key");
        stickerKey = PathAttrib(doc, {"ad:emission-sticker"}, "key");
        doc.OutOfElem();
      }
      if (EnterPath(doc, {"ad:features"})) {
        std::string keys;
        while (doc.FindElem("ad:feature")) {
          const std::string key = doc.GetAttrib("key");
          if (key.empty()) continue;
          if (!keys.empty()) keys += ", ";
          keys += key;
        }
        features = theMesaLookup.TranslateFeatureKeys(keys, 0);
        doc.OutOfElem();
      }
      doc.OutOfElem();
    }
    const std::string number = PathAttrib(doc, {"seller:seller", "seller:phone"}, "number");
    if (!number.empty())
      phone = "+" + PathAttrib(doc, {"seller:seller", "seller:phone"}, "country-calling-code") + " " +
              PathAttrib(doc, {"seller:seller", "seller:phone"}, "area-code") + " " + number;
  }
  vehicle.modelDescription = DecodeHtmlEntities(title, true);
  std::string colour = MobileMesaTranslator().TranslateColor(colourKey);
  if (metallic.find("true") != std::string::npos) colour = record_convert::Trim(colour + " metallic");
  vehicle.colour = DecodeHtmlEntities(colour, true);
  vehicle.emissionClass = emissionClass;
  vehicle.emissionSticker = MobileMesaTranslator().TranslateEmissionSticker(stickerKey);
  vehicle.features = features;
  vehicle.phone = phone;
}

bool MobileAdParser::MatchFreeText(const std::string& document, const std::string& searchText) {
  const std::string wanted = record_convert::Trim(searchText);
  if (wanted.empty()) return true;
  const std::string model = Between(document, "<ad:model-description value=", " />");
  const std::string description = Between(document, "<ad:description>", "</ad:description>");
  return MatchKeywordExpression(description, wanted, "AND") || MatchKeywordExpression(model, wanted, "AND");
}

void MobileAdParser::CheckFreeText(Vehicle& vehicle, const std::string& document, const suchparameter& agent) {
  if (vehicle.valid != 1) return;
  if (!MatchFreeText(document, agent.Freitext)) vehicle.valid = 0;
}

bool MobileAdParser::IsCompanyVehicle(const std::string& document, bool companyFlag) {
  if (!companyFlag) return true;
  const std::string lower = cp1252::Lower(document);
  return lower.find("commercial=\"true\"") != std::string::npos &&
         lower.find("for_sale_by_owner") != std::string::npos;
}

void MobileAdParser::CheckCompanyVehicle(Vehicle& vehicle, const std::string& document,
                                         const suchparameter& agent) {
  if (vehicle.valid != 1) return;
  if (!IsCompanyVehicle(document, agent.Firmenfahrzeuge == 1)) vehicle.valid = 0;
}

void MobileAdParser::CheckAdAge(Vehicle& vehicle, const std::string&, const suchparameter& agent) {
  if (vehicle.valid != 1 || agent.AlterderAnzeige == "(beliebig)") return;
  const CreationTimeMinFunction& function = CreationTimeMin();
  if (!function) return;
  const std::string oldest = function(agent.AlterderAnzeige);
  if (oldest.empty()) return;
  const std::optional<std::time_t> limit = TryParseDateText(oldest);
  if (!limit) return;
  if (ParseDateText(vehicle.creationTime) < *limit) vehicle.valid = 0;
}

std::string MobileAdParser::GetSellerPhone(const std::string& document) {
  XmlDocument doc;
  if (!OpenAd(doc, document)) return {};
  const std::string number = PathAttrib(doc, {"seller:seller", "seller:phone"}, "number");
  if (number.empty()) return {};
  return "+" + PathAttrib(doc, {"seller:seller", "seller:phone"}, "country-calling-code") + " " +
         PathAttrib(doc, {"seller:seller", "seller:phone"}, "area-code") + "/" + number;
}
