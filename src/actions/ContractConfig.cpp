#include "actions/ContractConfig.h"

#include <utility>

#include "config/LayoutFileIo.h"
#include "core/DataFolders.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "platform/XmlDocument.h"

const ContractConfigField kContractConfigFields[17] = {
    {&ContractConfigValues::companyName, "companyName", "Firma (lt. HGB/Gewerbeeintrag)", 1537},
    {&ContractConfigValues::street, "street", "Straße und Hausnummer", 1538},
    {&ContractConfigValues::zipCode, "zipCode", "Postleitzahl", 1365},
    {&ContractConfigValues::city, "city", "Ort", 1366},
    {&ContractConfigValues::phone, "phone", "Telefon Festnetz", 1539},
    {&ContractConfigValues::mobilPhone, "mobilPhone", "Telefon Mobil", 1540},
    {&ContractConfigValues::fax, "fax", "Fax", 1541},
    {&ContractConfigValues::owner, "owner", "Inhaber/Vertretungsberechtigter", 1542},
    {&ContractConfigValues::tradeRegister, "tradeRegister", "Handelsreg. Nr.", 1543},
    {&ContractConfigValues::court, "court", "Amtsgericht", 1173},
    {&ContractConfigValues::taxNumber, "taxNumber", "Steuernummer", 1176},
    {&ContractConfigValues::salesTaxId, "salesTaxId", "Ust-Id-Nummer", 1177},
    {&ContractConfigValues::swiftNumber, "swiftNumber", "SWIFT-BIC", 1175},
    {&ContractConfigValues::iban, "iban", "IBAN", 1174},
    {&ContractConfigValues::financialInstitution, "financialInstitution", "Geldinstitut", 1178},
    {&ContractConfigValues::signaturPicture, "signaturPicture", "Stempel/Unterschrift (Bild)", 1180},
    {&ContractConfigValues::companyLogoPicture, "companyLogoPicture", "", 0},
};

namespace {

constexpr const char* kRoot = "ContractConfig";
constexpr const char* kProperties = "Properties";

void ReadDocument(XmlDocument& doc, ContractConfigValues& into) {
  into = ContractConfigValues{};
  doc.ResetPos();
  if (!doc.FindElem() || !doc.IntoElem() || !doc.FindElem(kProperties) || !doc.IntoElem()) return;
  for (const ContractConfigField& field : kContractConfigFields) {
    doc.ResetMainPos();
    if (doc.FindElem(field.element)) into.*field.member = doc.GetData();
  }
}

XmlDocument BuildDocument(const ContractConfigValues& values, const std::string& created) {
  XmlDocument doc;
  doc.StartHouseDocument(kRoot, "1.0", created);
  doc.IntoElem();
  doc.AddElem(kProperties);
  for (const ContractConfigField& field : kContractConfigFields) doc.AddChildElem(field.element, values.*field.member);
  return doc;
}

}  // namespace

ContractConfig::ContractConfig() : path_(GetConfigFolder() + "/" + kFileName) {}

bool ContractConfig::ReadText(std::string_view joinedText, ContractConfigValues& into) {
  XmlDocument doc;
  std::string text(joinedText);
  if (!FileTextToCp1252(text) || !doc.SetFileText(std::move(text))) {
    into = ContractConfigValues{};
    return false;
  }
  ReadDocument(doc, into);
  return true;
}

std::string ContractConfig::DocumentText(const ContractConfigValues& values, const std::string& created) {
  return BuildDocument(values, created).GetDoc();
}

bool ContractConfig::Load() {
  XmlDocument doc;
  std::string error;
  const LayoutFileLoad result = LoadLayoutFile(path_, doc, &error);
  if (result == LayoutFileLoad::Missing) return true;
  if (result != LayoutFileLoad::Loaded) {
    values_ = ContractConfigValues{};
    loadFailed_ = true;
    // The dealer learns why the contracts lack the company data; the file
    // stays as it is until a save keeps it aside.
    ShowLayoutMessage("Die Kaufvertragsdaten konnten nicht gelesen werden (" + error +
                      ").\nDie Datei wird nicht überschrieben, sondern beim nächsten Speichern beiseitegelegt.");
    return false;
  }
  ReadDocument(doc, values_);
  loadFailed_ = false;
  return true;
}

bool ContractConfig::Save(std::string* error) {
  std::string why;
  if (!SaveLayoutFile(BuildDocument(values_, CreatedTimeNow()), path_, loadFailed_, &why)) {
    TheLogger().Log("Kaufvertragsdaten nicht gespeichert: " + why);
    if (error) *error = why;
    return false;
  }
  loadFailed_ = false;
  return true;
}
