// The criteria of the feed filters on texts, choices and equipment. Agent
// texts come prepared (AgentSnapshot.h), vehicle texts converted once
// (FilterVehicle.h); the comparisons here are what is left of each rule.
#include <algorithm>
#include <array>
#include <string_view>

#include "core/Convert.h"
#include "core/KeywordMatcher.h"
#include "feeds/FeedText.h"
#include "feeds/ServerEquipment.h"
#include "feeds/ZRServerFilterBase.h"
#include "lookup/ZipLocationManager.h"

namespace {

// Compared exactly and in upper case, so a wish must already be in that form to switch a criterion
// off. CheckClimate is the exception and compares with a lower-case "(beliebig)".
constexpr std::string_view kAnyUpper = "(BELIEBIG)";

// Plain byte search: case and encoding of both sides must already agree. An empty part is found in
// any text, so an empty wish passes wherever the wish is the part searched for.
bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Replaces an earlier reason, so when a criterion fails twice the later text stays. Nothing here
// sets pass back to true, and the criteria return at once when it is already false, so across
// criteria the first one to fail gives the reason.
void Fail(bool& pass, std::string& reason, std::string text) {
  pass = false;
  reason = std::move(text);
}

// Agent value must be contained in the vehicle value unless "(BELIEBIG)".
// The reason is `failText` followed by `failTail`, put together only when
// the vehicle fails.
void ContainsUnlessAny(const std::string& wish, const std::string& have, bool& pass, std::string& reason,
                       std::string_view failText, std::string_view failTail = {}) {
  // The wish may be just a piece of the vehicle's value: "DIESEL" passes "DIESEL/HYBRID", but not
  // the other way round. An empty vehicle value fails any wish that is not empty.
  if (!pass || wish == kAnyUpper) return;
  if (!Has(have, wish)) Fail(pass, reason, std::string(failText).append(failTail));
}

struct EmissionRow {
  // The agent's spelling, which can differ from the vehicle's: the wish "euro6d-temp" has a
  // hyphen, the passing value "euro6d_temp" an underscore.
  std::string_view wish;
  std::array<std::string_view, 9> passing;  // ends at the first empty entry when shorter
  const char* reason;
};

// The agent's class is a minimum: the classes listed pass.
const std::array<EmissionRow, 9>& EmissionRows() {
  // Each row lists its passing classes in full, since the names have no order that could be
  // compared. With the wish euro6c, a vehicle with plain euro6 fails, while the wish euro6 lets
  // euro6c through. A new class has to be added to the row of each lower wish as well.
  static const std::array<EmissionRow, 9> rows = {{
      {"euro1", {"euro6c", "euro6d", "euro6d_temp", "euro6", "euro5", "euro4", "euro3", "euro2", "euro1"}, "Nicht Euro1"},
      {"euro2", {"euro6c", "euro6d", "euro6d_temp", "euro6", "euro5", "euro4", "euro3", "euro2"}, "Nicht Euro2"},
      {"euro3", {"euro6c", "euro6d", "euro6d_temp", "euro6", "euro5", "euro4", "euro3"}, "Nicht Euro3"},
      {"euro4", {"euro6c", "euro6d", "euro6d_temp", "euro6", "euro5", "euro4"}, "Nicht Euro4"},
      {"euro5", {"euro6c", "euro6d", "euro6d_temp", "euro6", "euro5"}, "Nicht Euro5"},
      {"euro6", {"euro6c", "euro6d", "euro6d_temp", "euro6"}, "Nicht Euro6"},
      {"euro6c", {"euro6c", "euro6d", "euro6d_temp"}, "Nicht Euro6c"},
      {"euro6d-temp", {"euro6d", "euro6d_temp"}, "Nicht Euro6d-temp"},
      {"euro6d", {"euro6d"}, "Nicht Euro6d"},
  }};
  return rows;
}

// Names are matched byte for byte. Codes are not of one length: "B", "DE" and "EST" all occur, so
// nothing may rely on two letters.
struct CountryRow {
  const char* name;
  const char* code;
};

// The empty name stands for Germany and gives "DE", whereas "(alle Länder)" gives an empty code.
constexpr CountryRow kCountries[] = {
    {"(alle Länder)", ""}, {"Ägypten", "EG"}, {"Albanien", "AL"}, {"Andorra", "AD"}, {"Belgien", "B"},
    {"Bosnien-Herzegowina", "BA"}, {"Brasilien", "BR"}, {"Bulgarien", "BG"}, {"Dänemark", "DK"},
    {"Deutschland", "DE"}, {"", "DE"}, {"Estland", "EST"}, {"Finnland", "FI"}, {"Frankreich", "F"},
    {"Griechenland", "GR"}, {"Großbritannien", "GB"}, {"Irland", "IE"}, {"Island", "IS"}, {"Israel", "IL"},
    {"Italien", "I"}, {"Jordanien", "JO"}, {"Kanada", "CA"}, {"Kroatien", "HR"}, {"Lettland", "LV"},
    {"Litauen", "LT"}, {"Luxemburg", "L"}, {"Mazedonien", "MK"}, {"Moldavien", "MD"}, {"Niederlande", "NL"},
    {"Norwegen", "NO"}, {"Oman", "OM"}, {"Österreich", "A"}, {"Polen", "PL"}, {"Portugal", "PT"},
    {"Rumänien", "RO"}, {"Rußland", "RU"}, {"San Marino", "SM"}, {"Saudi Arabien", "SA"}, {"Schweden", "SE"},
    {"Schweiz", "CH"}, {"Slowakei", "SK"}, {"Slowenien", "SI"}, {"Spanien", "E"}, {"Südkorea", "KR"},
    {"Taiwan", "TW"}, {"Tschechische Republik", "CZ"}, {"Tunesien", "TN"}, {"Türkei", "TR"}, {"USA", "US"},
    {"Ukraine", "UA"}, {"Ungarn", "HU"}, {"Vereinigte Arabische Emirate", "AE"}, {"Weißrußland", "BY"},
    {"Zypern", "CY"},
};

}  // namespace

std::string ZRServerFilterBase::GetCountryCode(const std::string& countryName) {
  for (const CountryRow& row : kCountries)
    if (countryName == row.name) return row.code;
  return "??" + countryName;
}

// A lone "#" does not count, because at least one character has to follow the mark.
bool ZRServerFilterBase::StartsWithHash(const std::string& text) { return text.size() > 1 && text[0] == '#'; }

void ZRServerFilterBase::CheckMake(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                   std::string& reason) {
  ContainsUnlessAny(agent.make, vehicle.Make(), pass, reason, "Marke");
}

// The reason names the vehicle's own fuel, not the wished one, so it shows what was rejected.
void ZRServerFilterBase::CheckFuel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                   std::string& reason) {
  ContainsUnlessAny(agent.fuel, vehicle.Fuel(), pass, reason, "Kraftstoff ", vehicle.Fuel());
}

void ZRServerFilterBase::CheckGearbox(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                      std::string& reason) {
  ContainsUnlessAny(agent.gearbox, vehicle.Gearbox(), pass, reason, "Getriebe ", vehicle.Gearbox());
}

void ZRServerFilterBase::CheckAxles(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  ContainsUnlessAny(agent.axles, vehicle.Axles(), pass, reason, "Anzahl der Achsen");
}

void ZRServerFilterBase::CheckWheelFormula(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                           std::string& reason) {
  ContainsUnlessAny(agent.wheelFormula, vehicle.WheelFormula(), pass, reason, "Radformel");
}

void ZRServerFilterBase::CheckAccident(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                       std::string& reason) {
  if (!pass) return;
  // The flag counts only when it is exactly 1; any other value is treated as undamaged.
  const bool damaged = vehicle.details.damageUnrepaired == 1;
  // At most one of the two tests can apply, as the wish holds a single text. Any other wish lets
  // damaged and undamaged vehicles pass.
  if (agent.accident == "NICHT ANZEIGEN" && damaged) Fail(pass, reason, "ist Unfall");
  if (agent.accident == "NUR ANZEIGEN" && !damaged) Fail(pass, reason, "kein Unfall");
}

void ZRServerFilterBase::CheckNewAd(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  if (!pass || !agent.onlyNewAdverts) return;
  const VehicleDetails& v = vehicle.details;
  // The two kinds of source are read in opposite ways. With both flags 0, an AutoScout24 vehicle
  // passes because it is not marked as changed, while one from another market fails because it is
  // not marked as new.
  const bool notNew = v.marketKey == "AutoScout24" ? v.changedListing == 1 : v.newListing != 1;
  if (notNew) Fail(pass, reason, "kein neues Inserat");
}

void ZRServerFilterBase::CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  if (!pass || agent.model.empty()) return;
  // The search returns the first occurrence, so a position of 0 settles the test at the start. In
  // "A4AVANT" the wish "AVANT" is found at 2 and fails only when modelAtStart is set.
  const auto pos = vehicle.ModelKey().find(agent.model);
  if (pos == std::string::npos) return Fail(pass, reason, "Model nicht gefunden");
  if (pos != 0 && agent.modelAtStart) Fail(pass, reason, "Model nicht am Anfang gefunden");
}

void ZRServerFilterBase::CheckVariant(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                      std::string& reason) {
  if (!pass || agent.variant.empty()) return;
  // Once a term without "#" has been compared, the vehicle text stays blank-free.
  bool blankFree = false;
  // Every term has to occur, and the first one missing ends the check. The order of the terms
  // matters: a term that keeps its blanks is compared with ModelUpper only while no term without
  // that flag has come before it.
  for (const VariantTerm& term : agent.variantTerms) {
    if (!term.keepBlanks) blankFree = true;
    const std::string& text = blankFree ? vehicle.ModelKey() : vehicle.ModelUpper();
    if (!Has(text, term.text)) return Fail(pass, reason, agent.variantList ? "Varianten" : "Variante");
  }
}

void ZRServerFilterBase::CheckColor(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  if (!pass) return;
  // The vehicle's colour is looked at only for a colour wish.
  if (!agent.colour.empty()) {
    // No return is needed here: an empty colour is found in any wish, so the next test does not
    // fire and "keine Farbe" remains the reason.
    if (vehicle.ColourCleaned().empty()) Fail(pass, reason, "keine Farbe");
    // The search runs the other way from the make or fuel: the vehicle's colour must occur in the
    // wish. A wish text naming both "ROT" and "BLAU" therefore accepts a vehicle of either colour.
    if (!Has(agent.colour, vehicle.ColourCleaned())) Fail(pass, reason, "Farbe");
  }
  // Independent of the colour wish, and checked last, so "Metallic" replaces a colour reason when
  // both fail. It reads ColourUpper rather than the cleaned colour used above.
  if (agent.metallic && !Has(vehicle.ColourUpper(), "METALLIC")) Fail(pass, reason, "Metallic");
}

void ZRServerFilterBase::CheckBody(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                   std::string& reason) {
  if (!pass) return;
  const int cls = vehicle.details.vehicleClass;
  // For these two classes the wish is taken from the agent's category, for the others from its
  // body field.
  const bool byCategory = cls == VehicleClass::Motorbike || cls == VehicleClass::ConstructionMachine;
  const std::string& wish = byCategory ? agent.category : agent.body;
  // A vehicle without a category passes whatever the wish, unlike the climate and interior
  // criteria, where a missing value fails.
  if (wish == kAnyUpper || wish.empty() || vehicle.Category().empty()) return;
  // For cars the wish may name several bodies and the vehicle's must be contained in it; the other
  // classes need the whole text to be equal.
  const bool fails = cls == VehicleClass::Car ? !Has(wish, vehicle.Category()) : wish != vehicle.Category();
  if (fails) Fail(pass, reason, "Aufbau");
}

void ZRServerFilterBase::CheckClimate(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                      std::string& reason) {
  if (!pass) return;
  const std::string& wish = agent.climate;
  // Any climatisation passes, also none given.
  if (wish == "(beliebig)") return;
  const std::string& have = vehicle.Climate();
  // Comes before the wishes are told apart, so even "ohne" fails when the vehicle says nothing
  // about its climate.
  if (have.empty()) return Fail(pass, reason, "Kein Klima eingetragen");
  if (wish == "klimaanlage oder -automatik") {
    // Must be tested first: "keine klimaanlage oder -automatik" itself contains "klimaanlage" and
    // would pass the test that follows.
    if (Has(have, "keine klimaanlage oder -automatik")) Fail(pass, reason, "ohne Klima");
    else if (!Has(have, "klimaautomatik") && !Has(have, "klimaanlage"))
      Fail(pass, reason, "Nicht Klimaanlage oder -automatik");
    return;
  }
  if (wish == "klimaautomatik") {
    if (!Has(have, "klimaautomatik")) Fail(pass, reason, "Nicht Klimaautomatik");
  } else if (wish == "klimaanlage") {
    if (!Has(have, "klimaanlage")) Fail(pass, reason, "Nicht Klimaanlage");
  } else if (wish == "ohne") {
    if (!Has(have, "keine klimaanlage oder -automatik")) Fail(pass, reason, "Nicht ohne Klima");
  }
}

void ZRServerFilterBase::CheckSticker(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                      std::string& reason) {
  if (!pass) return;
  const std::string& have = vehicle.sticker;
  // Green meets all three wishes, yellow meets "gelb" and "rot", red only "rot". A vehicle without
  // a sticker text fails each of them, and any other wish sets no condition.
  const bool green = Has(have, "grün");
  if (agent.sticker == "rot") {
    if (!green && !Has(have, "gelb") && !Has(have, "rot")) Fail(pass, reason, "Nicht Feinstaub rot");
  } else if (agent.sticker == "gelb") {
    if (!green && !Has(have, "gelb")) Fail(pass, reason, "Nicht Feinstaub geld");
  } else if (agent.sticker == "grün") {
    if (!green) Fail(pass, reason, "Nicht Feinstaub grün");
  }
}

void ZRServerFilterBase::CheckEmissionClass(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                            std::string& reason) {
  if (!pass) return;
  for (const EmissionRow& row : EmissionRows()) {
    // A wish that no row names ends the loop without a failure, so the criterion is then switched
    // off.
    if (agent.emissionClass != row.wish) continue;
    // Short rows are padded with empty entries. Skipping these keeps a vehicle without an emission
    // class from matching the padding: the euro6d row has one class and eight empty entries.
    for (const std::string_view ok : row.passing)
      if (!ok.empty() && vehicle.emissionClass == ok) return;
    return Fail(pass, reason, row.reason);
  }
}

void ZRServerFilterBase::CheckSellerType(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                         std::string& reason) {
  if (!pass) return;
  const std::string& seller = vehicle.details.sellerType;
  // Each flag that is set must be met on its own, and when several fail the last one gives the
  // reason. An empty seller type fails any of them.
  if (agent.onlyDealer && !Has(seller, "Händler")) Fail(pass, reason, "kein Händler");
  if (agent.companyVehicles && !Has(seller, "Gewerblicher Anbieter")) Fail(pass, reason, "nicht gewerblich");
  if (agent.onlyPrivate && !Has(seller, "Privater Anbieter")) Fail(pass, reason, "nicht privat");
}

void ZRServerFilterBase::CheckCab(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                  std::string& reason) {
  if (!pass || agent.cab == kAnyUpper) return;
  struct Row {
    const char* wish;
    const char* reason;
  };
  static constexpr Row rows[] = {{"DOPPELKABINE", "nicht Doppelkabine"},
                                 {"LIEGEPLATZ", "nicht Liegeplatz"},
                                 {"NAHVERKEHR", "nicht Nachverkehr"},
                                 {"FERNVERKEHR", "nicht Fernverkehr"}};
  // The cab must equal the wish exactly. The wishes differ from one another, so at most one row
  // applies, and a wish outside the table passes.
  for (const Row& row : rows)
    if (agent.cab == row.wish && vehicle.Cab() != row.wish) Fail(pass, reason, row.reason);
}

void ZRServerFilterBase::CheckCountry(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                      std::string& reason) {
  if (!pass || agent.anyCountry) return;
  // Compared as whole codes, so "D" and "DE" count as different here, although the distance
  // criterion accepts both as German.
  if (vehicle.Country() != agent.countryCode) Fail(pass, reason, "Land " + vehicle.Country());
}

// The vehicle is not const because the computed distance is stored in its details, from which
// CreateHitXml writes the "entfernung" element. The criterion therefore has to run before the hit
// text is made, and a vehicle that has already failed gets no distance.
void ZRServerFilterBase::CheckDistance(const AgentCriteria& agent, FilterVehicle& vehicle, bool& pass,
                                       std::string& reason) {
  if (!pass) return;
  VehicleDetails& v = vehicle.details;
  const bool german = vehicle.Country() == "D" || vehicle.Country() == "DE";
  // Holds only when the vehicle is German too, not just the agent. Otherwise the distance stays 0
  // and nothing is written to the vehicle.
  const bool agentInGermany = german && !agent.zip.empty() && agent.land == "Deutschland";
  int distance = 0;
  if (agentInGermany) {
    // A post code that is not five characters long gives 0 km, as the same one does.
    const bool comparable = feed_text::Trimmed(agent.zip).size() == 5 && feed_text::Trimmed(v.sellerZipcode).size() == 5;
    // A result of -1 means that no distance is known. It must not reach the text or the radius
    // test, and is dealt with at the end. Trimming serves the length test only; the codes are
    // passed on as they are.
    distance = comparable ? TheZipLocationManager().GetDistance(agent.zip, v.sellerZipcode) : 0;
    if (distance != -1) v.distance = IntToString(distance) + " km";
  }
  if (agent.radiusText != "alle" && !agent.zip.empty()) {
    // Without a radius the post codes must be identical as texts, blanks included, and the
    // computed distance plays no part.
    if (agent.radiusText == "kein") {
      if (v.sellerZipcode != agent.zip) Fail(pass, reason, "zu weit weg 1");
    } else if (distance != -1 && distance > agent.radius) {
      // With 120 km and a radius of 100 the reason reads "zu weit weg 2: Ist 120 sollte 100". A
      // distance equal to the radius still passes.
      Fail(pass, reason, "zu weit weg 2: Ist " + IntToString(distance) + " sollte " + IntToString(agent.radius));
    }
  }
  // An unknown distance rejects the vehicle even with the radius "alle", unless the agent ignores
  // missing distances. After a failed "kein" test this reason replaces the earlier one.
  if (agentInGermany && distance == -1 && !agent.ignore.IgnoreMissingDistance) Fail(pass, reason, "keine Entfernung");
}

void ZRServerFilterBase::CheckFreeText(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                       std::string& reason) {
  // An empty expression has no term that could be missing.
  if (!pass || agent.freeText.empty()) return;
  // The description and the model description are matched separately, never as one joined text,
  // and a match in either is enough. Each text must be passed with its own prepared forms.
  if (KeywordMatcher::MatchKeywordExpression(vehicle.details.description, vehicle.descriptionForms, agent.freeText,
                                             "AND"))
    return;
  if (KeywordMatcher::MatchKeywordExpression(vehicle.details.modelDescription, vehicle.modelDescriptionForms,
                                             agent.freeText, "AND"))
    return;
  Fail(pass, reason, "Freitext fehlt");
}

void ZRServerFilterBase::CheckEquipment(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                        std::string& reason) {
  if (!pass || agent.equipment.none()) return;
  const auto& rows = EquipmentRows();
  const std::string& features = vehicle.FeaturesLower();
  const char* lastFailure = nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Bit i of the agent's equipment belongs to row i, so the bits and the table must keep the
    // same order.
    if (!agent.equipment[i]) continue;
    const EquipmentRow& row = rows[i];
    // The second spelling may be null and has to be tested before it is searched for. A keyword
    // also counts when it is merely part of a longer word.
    const bool found = Has(features, row.keyword) || (row.keyword2 && Has(features, row.keyword2));
    // Only the pointer is kept, so the reason text is built once, after the loop, however many
    // rows fail.
    if (!found) lastFailure = row.reason;
  }
  if (lastFailure) Fail(pass, reason, lastFailure);
}

void ZRServerFilterBase::CheckInterior(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                       std::string& reason) {
  if (!pass) return;
  const std::string& wish = agent.interior;
  const std::string& have = vehicle.Interior();
  // Any wish other than "(BELIEBIG)" needs a known interior, even one that the table below does
  // not list.
  if (wish != kAnyUpper && have.empty()) return Fail(pass, reason, "Unbekannte Innenausstattung");
  struct Row {
    const char* wish;
    const char* have;
    const char* reason;
  };
  static constexpr Row rows[] = {{"STOFF", "FABRIC", "Kein Stoff"},
                                 {"TEILLEDER", "PARTIAL_LEATHER", "Kein Teilleder"},
                                 {"VOLLLEDER", "LEATHER", "Kein Vollleder"},
                                 {"ALCANTARA", "ALCANTARA", "Kein Alcantara"},
                                 {"VELOURS", "VELOUR", "Kein Velours"}};
  for (const Row& row : rows)
    if (wish == row.wish && have != row.have) return Fail(pass, reason, row.reason);
}
