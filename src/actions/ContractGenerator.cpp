#include "actions/ContractGenerator.h"

#include <string_view>

#include "actions/VehicleExporter.h"
#include "platform/Cp1252.h"

namespace {

// What an empty seller or vehicle field shows: a non-breaking space.
constexpr const char* kBlank = "&nbsp;";

// A buyer line: the placeholder, the label in front of the value, and whether
// the line stands also when the value is empty.
struct BuyerLine {
  const char* placeholder;
  std::string ContractConfigValues::*member;
  const char* label;
  bool always;
};
constexpr BuyerLine kBuyerLines[] = {
    {"company_name", &ContractConfigValues::companyName, "", true},
    {"company_street", &ContractConfigValues::street, "", true},
    {"company_phone", &ContractConfigValues::phone, "Telefon: ", false},
    {"company_fax", &ContractConfigValues::fax, "Telefax: ", false},
    {"company_swift", &ContractConfigValues::swiftNumber, "SWIFT: ", false},
    {"company_iban", &ContractConfigValues::iban, "IBAN: ", false},
    {"company_financialInstitution", &ContractConfigValues::financialInstitution, "", false},
    {"company_court", &ContractConfigValues::court, "Amtsgericht ", false},
    {"company_tax_number", &ContractConfigValues::taxNumber, "Steuer-Nr.: ", false},
    {"company_salestax_number", &ContractConfigValues::salesTaxId, "USt.ID-Nr.: ", false},
    {"company_owner", &ContractConfigValues::owner, "", false},
    {"contract_city", &ContractConfigValues::city, "", false},
};

std::string EscapeHtml(std::string_view text) {
  std::string out;
  VehicleExporter::AppendHtmlEscaped(out, text);
  return out;
}

// Replaces the placeholder "<!--name-->" (it stands once) by the markup.
void Put(std::string& page, std::string_view name, const std::string& markup) {
  const std::string placeholder = "<!--" + std::string(name) + "-->";
  const auto at = page.find(placeholder);
  if (at != std::string::npos) page.replace(at, placeholder.size(), markup);
}

// A typed value: escaped, or the blank marker when empty (or the marker itself).
std::string FieldMarkup(const std::string& value) {
  return value.empty() || value == kBlank ? std::string(kBlank) : EscapeHtml(value);
}

}  // namespace

std::string FillContractHtml(const ContractData& data, const ContractConfigValues& company, bool withSignature) {
  std::string page = ContractTemplate();
  for (const ContractDataField& field : kContractDataFields) Put(page, field.name, FieldMarkup(data.*field.member));
  Put(page, "contract_date", FieldMarkup(data.contract_date));
  for (const BuyerLine& line : kBuyerLines) {
    const std::string& value = company.*line.member;
    if (value.empty() && !line.always) continue;
    Put(page, line.placeholder, EscapeHtml(line.label + value));
  }
  // "zip city", also when both are empty (one blank).
  Put(page, "company_city", EscapeHtml(company.zipCode + " " + company.city));
  if (withSignature)
    Put(page, "SignatureImage", std::string("<img src=\"") + kContractSignatureResource + "\" height=\"60\">");
  return cp1252::Cp1252ToUtf8(page);
}
