/*
 * Turns a vehicle into the JSON body of a pricing request, and an answer back into prices or an
 * error. Build looks up the keys in the reference data and leaves out a mileage, power or date it
 * cannot read. Parse loads the answer into one document, looks for an error object first and for
 * the proposal second, and fetches each member by name however deep it is nested, down to a fixed
 * depth. No state is kept between calls, and texts change between Windows-1252 and UTF-8 only
 * where they enter or leave the JSON.
 */
#include "actions/EinpreiserMessages.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/CarContainer.h"
#include "core/Convert.h"
#include "core/DateText.h"
#include "core/RecordConvert.h"
#include "lookup/MESALookUpManager.h"
#include "platform/Cp1252.h"

using record_convert::Trim;

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Members of nested objects are searched this deep at most.
constexpr int kMaxSearchDepth = 8;
// More digits than this do not make a mileage or power.
constexpr std::size_t kMaxNumberDigits = 15;

// The length is passed with the pointer, so a zero character inside the text is escaped by the
// writer instead of ending the text early.
void WriteText(Writer& w, const char* key, const std::string& cp1252Text) {
  w.Key(key);
  const std::string utf8 = cp1252::Cp1252ToUtf8(cp1252Text);
  w.String(utf8.c_str(), static_cast<rapidjson::SizeType>(utf8.size()));
}

// The number formed by the digits of the text; none without digits or with
// more than a count can hold.
std::optional<long long> DigitsNumber(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  // Leading zeros are not counted towards the digit limit. "120.000 km" gives 120000, and "0 km"
  // gives 0, which is a value and not the same as none.
  const auto first = digits.find_first_not_of('0');
  if (digits.empty()) return std::nullopt;
  if (first == std::string::npos) return 0;
  if (digits.size() - first > kMaxNumberDigits) return std::nullopt;
  // At most 15 digits arrive here, so stoll can neither overflow nor throw.
  return std::stoll(digits.substr(first));
}

// The keys of a comma-separated list, trimmed, empty ones dropped.
std::vector<std::string> SplitKeys(const std::string& list) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  // The bound includes size() because a trailing comma leaves start there; substr then gives an
  // empty key, which is dropped. "a, ,b," gives "a" and "b".
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string key = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!key.empty()) keys.push_back(key);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return keys;
}

// The first member named `name` in the object or, depth first in document
// order, in the objects and arrays inside it.
const rapidjson::Value* FindMember(const rapidjson::Value& v, const char* name, int depth = 0) {
  // Parsing accepts any nesting, so this bound is what keeps the recursion from using up the
  // stack. The root has depth 0.
  if (depth > kMaxSearchDepth) return nullptr;
  if (v.IsObject()) {
    // An object's own member wins over nested ones, but an earlier branch is searched to its end
    // before a later one: in {"a":{"x":{"min":1}},"b":{"min":2}} the search for "min" gives 1.
    const auto it = v.FindMember(name);
    if (it != v.MemberEnd()) return &it->value;
    for (const auto& m : v.GetObject())
      if (const rapidjson::Value* found = FindMember(m.value, name, depth + 1)) return found;
  } else if (v.IsArray()) {
    for (const auto& e : v.GetArray())
      if (const rapidjson::Value* found = FindMember(e, name, depth + 1)) return found;
  }
  return nullptr;
}

// Ids may arrive as strings or as whole numbers; both end up as text. A missing member, a
// fraction, a bool, null, an object or an array gives an empty text.
std::string TextOf(const rapidjson::Value* v) {
  if (!v) return {};
  if (v->IsString()) return cp1252::Utf8ToCp1252(std::string_view(v->GetString(), v->GetStringLength()));
  if (v->IsInt64()) return std::to_string(v->GetInt64());
  if (v->IsUint64()) return std::to_string(v->GetUint64());
  return {};
}

// A price member: a whole number, a number with a fraction (cut), or a text
// holding the number; none for anything else.
std::optional<long long> NumberOf(const rapidjson::Value* v) {
  if (!v) return std::nullopt;
  if (v->IsInt64()) return v->GetInt64();
  if (v->IsDouble()) {
    const double d = v->GetDouble();
    // The range is checked before the cast, because converting a double that does not fit into a
    // long long is undefined. 12999.9 becomes 12999.
    if (!std::isfinite(d) || std::fabs(d) > 1e15) return std::nullopt;
    return static_cast<long long>(d);
  }
  if (v->IsString()) {
    const std::string text = Trim(TextOf(v));
    if (text.empty()) return std::nullopt;
    return TextToLong(text);
  }
  return std::nullopt;
}

// Reading stops after the first complete JSON value, so anything behind it is ignored. Valid JSON
// that is not an object, such as an array, counts as unreadable.
bool ParseDocument(std::string_view answer, rapidjson::Document& doc) {
  // Iterative: a deeply nested answer costs heap, never the stack.
  doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(answer.data(), answer.size());
  return !doc.HasParseError() && doc.IsObject();
}

// Leaves the result untouched when it returns false, which is also the case for an "error" member
// that is no object, such as null.
bool ReadError(const rapidjson::Document& doc, EinpreiserResult& result) {
  const rapidjson::Value* error = FindMember(doc, "error");
  if (!error || !error->IsObject()) return false;
  result.errorCode = TextOf(FindMember(*error, "code"));
  if (result.errorCode.empty()) result.errorCode = "error";
  result.errorText = TextOf(FindMember(*error, "apiDescription"));
  return true;
}

}  // namespace

// Copies the texts unchanged, since parsing is left to Build and the margin. vehicleClass is not
// set here and keeps its default of 1.
EinpreiserVehicle EinpreiserVehicle::From(const CarContainer& v) {
  EinpreiserVehicle e;
  e.make = v.Make;
  e.model = v.Model;
  e.firstRegistration = v.EZ;
  e.mileage = v.KM;
  e.power = v.KW;
  e.fuel = v.Kraftstoff;
  e.gearbox = v.Getriebeart;
  e.features = v.Features;
  e.price = v.Preis;
  return e;
}

std::string EinpreiserRequestBuilder::Build(const EinpreiserVehicle& v, const EinpreiserSettings& settings,
                                            const MESALookUpManager& lookup) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  // An indent of 0 keeps the pretty writer's line breaks but puts no blanks before the members.
  w.SetIndent(' ', 0);
  w.StartObject();
  w.Key("pricingData");
  w.StartObject();
  const HierarchicalLookupData* make = v.make.empty() ? nullptr : lookup.FindCarMake(v.make);
  if (make) {
    WriteText(w, "make", make->key);
    // Models are looked up below their make, so without a known make the model is not even tried.
    const HierarchicalLookupData* model = v.model.empty() ? nullptr : lookup.FindModel(make, v.model);
    if (model) WriteText(w, "model", model->key);
  }
  const int year = GetPricingYear(v.firstRegistration), month = GetPricingMonth(v.firstRegistration);
  // The date is written whole or not at all. The text has no day, so the first of the month is
  // sent.
  if (year > 0 && month > 0) {
    w.Key("firstRegistrationDate");
    w.StartObject();
    w.Key("year");
    w.Int(year);
    w.Key("month");
    w.Int(month);
    w.Key("day");
    w.Int(1);
    w.EndObject();
  }
  WriteText(w, "zipCode", settings.zipCode);
  // Tests whether there is a number, not whether it is above 0: a mileage of "0" is sent as 0,
  // while a text without digits leaves the member out.
  if (const auto mileage = DigitsNumber(v.mileage)) {
    w.Key("mileage");
    w.Int64(*mileage);
  }
  if (const auto power = DigitsNumber(v.power)) {
    w.Key("power");
    w.Int64(*power);
  }
  if (!v.fuel.empty()) WriteText(w, "fuelType", lookup.FindFuelKey(v.fuel));
  if (!v.gearbox.empty()) WriteText(w, "gearbox", lookup.FindGearKey(v.gearbox));
  if (settings.includeFeatures && !v.features.empty()) {
    const std::vector<std::string> keys = SplitKeys(lookup.TranslateFeatureNames(v.features, v.vehicleClass));
    // The translated names come back as one comma-separated text. When no key remains after
    // splitting, the whole array is left out.
    if (!keys.empty()) {
      w.Key("features");
      w.StartArray();
      for (const std::string& key : keys) {
        const std::string utf8 = cp1252::Cp1252ToUtf8(key);
        w.String(utf8.c_str(), static_cast<rapidjson::SizeType>(utf8.size()));
      }
      w.EndArray();
    }
  }
  w.EndObject();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool EinpreiserResponseParser::ParseError(std::string_view answer, EinpreiserResult& result) {
  rapidjson::Document doc;
  return ParseDocument(answer, doc) && ReadError(doc, result);
}

EinpreiserResult EinpreiserResponseParser::Parse(std::string_view answer) {
  EinpreiserResult result;
  rapidjson::Document doc;
  if (!ParseDocument(answer, doc)) {
    result.errorCode = kPricingUnreadableCode;
    result.errorText = "Antwort nicht lesbar";
    return result;
  }
  // The error is checked before the prices, so an answer holding both an error object and
  // "optimal" is reported as an error.
  if (ReadError(doc, result)) return result;
  const std::optional<long long> optimal = NumberOf(FindMember(doc, "optimal"));
  // Only a missing or unreadable price ends here; an "optimal" of 0 is still a proposal.
  if (!optimal) {
    result.errorCode = kPricingNoProposalCode;
    result.errorText = "Antwort ohne Preisvorschlag";
    return result;
  }
  result.optimalPrice = *optimal;
  // The bounds are optional: a missing one becomes 0 and does not turn the answer into an error.
  result.minPrice = NumberOf(FindMember(doc, "min")).value_or(0);
  result.maxPrice = NumberOf(FindMember(doc, "max")).value_or(0);
  result.requestTimeStamp = TextOf(FindMember(doc, "requestTimeStamp"));
  result.responseTimeStamp = TextOf(FindMember(doc, "responseTimeStamp"));
  result.pricingId = TextOf(FindMember(doc, "pricingId"));
  result.priceId = TextOf(FindMember(doc, "priceId"));
  return result;
}

long long ReadGermanPrice(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !(text[i] >= '0' && text[i] <= '9')) ++i;
  long long value = 0;
  std::size_t digits = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // Group separators: the dot, a blank, a no-break blank.
    if (c == '.' || c == ' ' || c == '\xA0') continue;
    if (c < '0' || c > '9') break;  // "," before the cents, the currency
    // Zeros before the first other digit add nothing to the value and are not counted towards the
    // limit.
    if (digits == 0 && c == '0') continue;
    // A number that is too long gives 0 rather than its first 15 digits; the limit also keeps the
    // multiplication below from overflowing.
    if (++digits > kMaxNumberDigits) return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Negative when the proposal lies below the asking price: 11900 against "12.500,50 €" gives -600.
long long ComputePricingMargin(std::string_view priceText, long long optimalPrice) {
  return optimalPrice - ReadGermanPrice(priceText);
}
