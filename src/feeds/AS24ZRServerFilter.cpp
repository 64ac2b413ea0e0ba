/*
 * Runs one vehicle past the agents of a snapshot and builds the hit text for the first one that
 * takes it. Filter wraps the vehicle once, CheckAgent says whether an agent takes part, and
 * CheckVehicle runs the tests; an empty reason means taken and leads to CreateHitText. The group
 * checks share a pass flag and a reason by reference, and nothing here turns the flag on again
 * once Fail has cleared it. The wrapped vehicle is reused from agent to agent, so its distance is
 * cleared before the tests and belongs to the agent tested last.
 */
#include "feeds/AS24ZRServerFilter.h"

#include <array>
#include <exception>
#include <string_view>
#include <vector>

#include "core/Convert.h"
#include "core/DeveloperView.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/TextHelpers.h"
#include "core/TextTool.h"
#include "feeds/AS24Equipment.h"
#include "feeds/FeedText.h"
#include "lookup/LookupData.h"
#include "lookup/ZipLocationManager.h"

using namespace feed_text;

namespace {

constexpr const char* kFilterPlace = "AS24ZRServerFilter::Filter";
constexpr std::string_view kAnyUpper = "(BELIEBIG)";

// An empty part is found in every text, so a wish passed as the part matches when it is empty.
bool Has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Overwrites an earlier reason, which is why the last failing test of a group is the one reported.
void Fail(bool& pass, std::string& reason, std::string text) {
  pass = false;
  reason = std::move(text);
}

// The emission classes from lowest to highest; an agent's class is a minimum.
constexpr std::array<std::string_view, 9> kEmissionOrder = {"euro1", "euro2", "euro3",      "euro4", "euro5",
                                                            "euro6", "euro6c", "euro6d_temp", "euro6d"};

// Gives the position in kEmissionOrder. "euro6d-temp" becomes "euro6d_temp" and ranks 7; the text
// must already be in lower case.
int EmissionRank(std::string cls) {
  for (char& c : cls)
    if (c == '-') c = '_';
  for (std::size_t i = 0; i < kEmissionOrder.size(); ++i)
    if (cls == kEmissionOrder[i]) return static_cast<int>(i);
  // An unknown or empty class ranks below "euro1", which is 0.
  return -1;
}

// Group 2: the variant terms in the model version.
void CheckVersionVariant(const AgentCriteria& agent, const VehicleDetails& v, bool& pass, std::string& reason) {
  // All terms must be present; the first missing one ends the check.
  if (!pass || agent.variant.empty()) return;
  const std::string upper = Upper(v.modelVersion);
  const std::string blankFree = NoBlanks(upper);
  for (const VariantTerm& term : agent.variantTerms) {
    // A term that keeps its blanks is sought in the text with blanks, the others in the blank-free
    // one. For "TDI Sport" the term "TDIS" is found in "TDISPORT", but not when the term keeps
    // blanks.
    if (!Has(term.keepBlanks ? upper : blankFree, term.text))
      return Fail(pass, reason, agent.variantList ? "Variante 1" : "Variante 2");
  }
}

// Group 3.1: the whole choice text, or the kind a hybrid choice names.
void CheckFuelChoice(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason) {
  // The wish is the agent's whole fuel choice in capitals, so the three hybrid choices must match
  // letter for letter. An empty wish reaches the last branch and passes there.
  const std::string& wish = agent.fuelChoice;
  const std::string& fuel = vehicle.Fuel();
  const bool electric = Has(fuel, "ELEKTRO");
  if (wish == kAnyUpper) return;
  if (wish == "HYBRID (ALLE)") {
    // A plain electric vehicle is no hybrid here: a second fuel, petrol or diesel, must be named
    // in the same text.
    if (!(electric && (Has(fuel, "BENZIN") || Has(fuel, "DIESEL")))) Fail(pass, reason, "Nicht hybrid");
  } else if (wish == "HYBRID (ELEKTRO/DIESEL)") {
    if (!(electric && Has(fuel, "DIESEL"))) Fail(pass, reason, "Nicht elektro/diesel");
  } else if (wish == "HYBRID (ELEKTRO/BENZIN)") {
    if (!(electric && Has(fuel, "BENZIN"))) Fail(pass, reason, "Nicht elektro/benzin");
  } else if (!Has(fuel, wish)) {
    Fail(pass, reason, "Kraftstoff");
  }
}

// Group 3.4: "2/3", "4/5" and "6/7" name the door counts that pass.
void CheckDoorPair(const AgentCriteria& agent, const VehicleDetails& v, bool& pass, std::string& reason) {
  const std::string& wish = agent.doorsTo;
  // Wishes of another shape set no limit. The length test comes first so that reading the second
  // character stays in range.
  if (wish == kAnyUpper || wish.size() != 3 || wish[1] != '/') return;
  if (wish != "2/3" && wish != "4/5" && wish != "6/7") return;
  const std::string doors = Upper(v.doors);
  // Compares whole texts: "4/5" is split into "4" and "5", so a vehicle with "4" passes, while "2"
  // or an empty door count fails.
  if (doors != wish.substr(0, 1) && doors != wish.substr(2, 1)) Fail(pass, reason, wish + " Türer");
}

// Group 9: post code, radius and the distance written into the vehicle.
void CheckZipDistance(const AgentCriteria& agent, VehicleDetails& v, bool& pass, std::string& reason) {
  // Zero stands for "not looked up", -1 for "looked up without a result". With a post code that is
  // not five characters long the value stays 0, so the missing-distance test below does not fire.
  int distance = 0;
  if (agent.zip.size() == 5 && v.sellerZipcode.size() == 5) {
    distance = TheZipLocationManager().GetDistance(agent.zip, v.sellerZipcode);
    // Written before the radius is tested, so the hit text can show the distance even when the
    // agent accepts every radius.
    if (distance != -1) v.distance = IntToString(distance) + " km";
  }
  // "alle" or an agent without a post code skips the radius. "kein" asks for the very same post
  // code and ignores the distance.
  if (Lower(agent.radiusText) != "alle" && !agent.zip.empty()) {
    if (Lower(agent.radiusText) == "kein") {
      if (v.sellerZipcode != agent.zip) Fail(pass, reason, "nicht die plz");
    } else if (distance != -1 && agent.radius < distance) {
      // The radius itself still passes: with a radius of 50, a distance of 50 is taken and 51 is
      // refused.
      Fail(pass, reason, "zu weit weg");
    }
  }
  // The qualified call reads the shared country table, not this class's own version, hence both
  // spellings of the German code are accepted below.
  const std::string home = ZRServerFilterBase::GetCountryCode(agent.land);
  // An unknown distance refuses the vehicle even for the radius "alle", unless the ignore setting
  // lets it through. It replaces a reason set above.
  if (distance == -1 && (home == "D" || home == "DE") && agent.zip.size() == 5 && !agent.ignore.IgnoreMissingDistance)
    Fail(pass, reason, "keine PLZ");
}

// Group 10: the sticker as the lookup names it ("Grün", "Gelb", "Rot").
void CheckStickerColour(const AgentCriteria& agent, const VehicleDetails& v, bool& pass, std::string& reason) {
  // The wish is a minimum: green satisfies every wish, yellow satisfies "gelb" and "rot", red only
  // "rot". A wish that is none of the three words tests nothing.
  const std::string& have = v.emissionSticker;
  const bool green = have == "Grün";
  if (agent.sticker == "rot") {
    if (!green && have != "Gelb" && have != "Rot") Fail(pass, reason, "keine Plakette");
  } else if (agent.sticker == "gelb") {
    if (!green && have != "Gelb") Fail(pass, reason, "Plakette nicht gelb");
  } else if (agent.sticker == "grün") {
    if (!green) Fail(pass, reason, "Plakette nicht grün");
  }
}

// Group 11: at least the agent's class, over the whole order of classes.
void CheckEmissionMinimum(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass, std::string& reason) {
  const int wish = EmissionRank(agent.emissionClass);
  if (wish < 0 || wish > EmissionRank("euro6")) return;
  // A vehicle of unknown class has rank -1 and fails here. For the wish "euro4" (3), "euro5" (4)
  // passes and "euro3" (2) does not.
  if (EmissionRank(vehicle.emissionClass) < wish) Fail(pass, reason, "nicht " + agent.emissionClass);
}

// Group 13: the first wished item whose code the vehicle lacks decides.
void CheckEquipmentCodes(const AgentCriteria& agent, const VehicleDetails& v, bool& pass, std::string& reason) {
  // A vehicle that lists no equipment at all is let through, since there is nothing to compare
  // with.
  if (agent.as24Equipment.none() || v.features.empty()) return;
  std::vector<std::string> codes;
  TextTool::Split(v.features, ",", codes);
  // Bit i of the agent's wishes belongs to row i, because PrepareAgentCriteria fills the bits by
  // walking this same table. Both sides must keep using one row order.
  const auto& rows = AS24EquipmentRows();
  for (std::size_t i = 0; i < rows.size() && pass; ++i)
    if (agent.as24Equipment[i] && FindInStringArray(codes, rows[i].code) < 0) Fail(pass, reason, rows[i].reason);
}

}  // namespace

// The order of the tests decides which code is returned when several apply.
int AS24ZRServerFilter::CheckAgent(const AgentCriteria& agent) const {
  if (!agent.listed) return kNotListed;
  if (agent.marketKey != "AutoScout24") return kWrongMarket;
  // Read from the live agent record, not from the snapshot's copies, so starting or stopping an
  // agent takes effect without a new snapshot.
  if (agent.record->started.load() != 1) return kNotStarted;
  if (agent.record->Agentaktiv.load() != 1) return kInactive;
  return 0;
}

std::string AS24ZRServerFilter::GetCountryCode(const std::string& countryName) {
  // The shared table with AutoScout24's own code for Germany; unknown names give nothing.
  if (countryName == "Deutschland" || countryName.empty()) return "D";
  // The class name is needed here; an unqualified call would call this function again without end.
  const std::string code = ZRServerFilterBase::GetCountryCode(countryName);
  return code.starts_with("??") ? std::string() : code;
}

void AS24ZRServerFilter::CheckModel(const AgentCriteria& agent, const FilterVehicle& vehicle, bool& pass,
                                    std::string& reason) {
  // Without a model record there is nothing to tell a group from a single model, so the model is
  // not tested.
  if (!pass || agent.model.empty() || !agent.modelEntry) return;
  const HierarchicalLookupData& entry = *agent.modelEntry;
  // A group is matched by model code, not by text. The null test on the members guards against
  // empty entries.
  if (entry.isGroup) {
    for (const auto& member : entry.children)
      if (member && member->key == vehicle.details.modelCode) return;
    return Fail(pass, reason, "Model nicht in Gruppe");
  }
  // For the wish "GOLF", a key "E-GOLF" matches at position 2: enough as a rule, but refused when
  // the agent wants the model at the start.
  const auto pos = vehicle.ModelKey().find(agent.model);
  if (pos == std::string::npos) return Fail(pass, reason, "Model nicht gefunden");
  if (pos != 0 && agent.modelAtStart) Fail(pass, reason, "Model nicht am Anfang gefunden");
}

std::string AS24ZRServerFilter::CheckVehicle(const AgentCriteria& agent, FilterVehicle& vehicle) const {
  bool pass = true;
  std::string reason;
  // A reference into the shared candidate, so the distance of the previous agent must be wiped
  // before this agent's tests.
  VehicleDetails& v = vehicle.details;

  // 1. Start: new listing, make (whatever the flag says), model.
  v.distance.clear();
  CheckNewAd(agent, vehicle, pass, reason);
  // Runs even after a failed new-listing test and then replaces its reason.
  if (!agent.makeAny && !Has(vehicle.Make(), agent.make)) Fail(pass, reason, "Marke");
  CheckModel(agent, vehicle, pass, reason);

  // 2. Variant in the model version.
  CheckVersionVariant(agent, v, pass, reason);

  // 3. Choices.
  std::string keptCountry;
  // The vehicle's country is kept for group 9. It stays empty when an earlier group failed or the
  // agent accepts all countries, and the distance check is then skipped.
  if (pass) {
    CheckFuelChoice(agent, vehicle, pass, reason);
    if (agent.gearbox != kAnyUpper && !Has(vehicle.Gearbox(), agent.gearbox))
      Fail(pass, reason, "Getriebe: " + vehicle.Gearbox());
    if (agent.bodyChoice != kAnyUpper && !Has(Upper(v.category), agent.bodyChoice)) Fail(pass, reason, "Kategorie");
    CheckDoorPair(agent, v, pass, reason);
    if (Upper(agent.land) != "(ALLE LÄNDER)") {
      keptCountry = vehicle.Country();
      // An empty country wish counts as Germany, because GetCountryCode gives "D" for it.
      if (keptCountry != GetCountryCode(agent.land)) Fail(pass, reason, "Land");
    }
  }

  // 4. Seller and condition. The colour is compared without "metallic" and "-".
  if (pass) {
    // The roles are swapped here: the vehicle's colour is sought in the agent's wish, so a vehicle
    // without a colour passes.
    if (!agent.colour.empty() && !Has(agent.colour, vehicle.ColourCleaned())) Fail(pass, reason, "Farbe");
    if (agent.metallic && !Has(vehicle.ColourUpper(), "METALLIC")) Fail(pass, reason, "Metallic");
    if (agent.onlyDealer && v.privateSeller == 1) Fail(pass, reason, "Nicht Händler");
    if (agent.onlyPrivate && v.privateSeller != 1) Fail(pass, reason, "Nicht Privat");
    // The parser puts the usage state into the description, and the accident, new and used tests
    // look for their words there.
    const std::string description = Upper(v.description);
    const bool accident = Has(description, "UNFALLFAHRZEUG");
    if (accident && agent.accident == "NICHT ANZEIGEN") Fail(pass, reason, "Unfall");
    if (!accident && agent.accident == "NUR ANZEIGEN") Fail(pass, reason, "kein Unfall");
    if (!Has(description, "NEU") && agent.body == "NEUWAGEN") Fail(pass, reason, "nicht neu");
    if (!Has(description, "GEBRAUCHT") && agent.body == "GEBRAUCHTWAGEN") Fail(pass, reason, "Nicht gebraucht");
  }

  // 5. First registration.
  CheckFirstRegistrationFrom(agent, vehicle, pass, reason);
  CheckFirstRegistrationTo(agent, vehicle, pass, reason);

  // 6. Price: the gross price whatever the agent's net-price wish says.
  if (pass) {
    // Dots are thousands separators: "12.500" becomes 12500. The agent's bounds were prepared the
    // same way.
    const long price = TextToLong(Without(v.price, "."));
    CheckPriceMin(agent, price, pass, reason);
    // A price equal to the bound passes; the two wordings tell a typed number from a list choice.
    if (agent.priceTo.set && price > agent.priceTo.value)
      Fail(pass, reason, (agent.priceTo.exact ? "zu teuer genau:" : "zu teuer: ") + v.price);
  }

  // 7. Power.
  if (pass) {
    // "110 kW" becomes "110 KW", then "110 " and, trimmed, the number 110.
    const long power = TextToLong(Trimmed(Without(Upper(v.power), "KW")));
    if (agent.powerFrom.set && power < agent.powerFrom.value) Fail(pass, reason, "zu wenig kW: " + v.power);
    if (agent.powerTo.set && power > agent.powerTo.value) Fail(pass, reason, "zu viel kW: " + v.power);
  }

  // 8. Mileage.
  const long km = ParseNumber(v.mileage);
  // Both mileage bounds are inclusive. Each test looks at the flag itself, so the first failure
  // keeps its reason.
  if (pass && agent.kmFrom.set && km < agent.kmFrom.value) Fail(pass, reason, "km vom Fahrzeug zu gering");
  if (pass && agent.kmTo.set && km > agent.kmTo.value) Fail(pass, reason, "km vom Fahrzeug zu hoch");

  // 9. Distance, for a vehicle in Germany when the agent names a country.
  if (pass && (keptCountry == "D" || keptCountry == "DE")) CheckZipDistance(agent, v, pass, reason);

  // 10.-13. Sticker, emission class, VAT, equipment.
  if (pass) CheckStickerColour(agent, v, pass, reason);
  if (pass) CheckEmissionMinimum(agent, vehicle, pass, reason);
  if (pass && agent.vatWanted && v.vatable != 1) Fail(pass, reason, "nicht Mwst");
  if (pass) CheckEquipmentCodes(agent, v, pass, reason);
  // Filter looks at this text alone, so every failing test must give a reason that is not empty.
  return reason;
}

// The local pointer keeps the snapshot alive for the whole walk, even if a new one is published
// meanwhile.
std::string AS24ZRServerFilter::Filter(VehicleDetails vehicle) const {
  const std::shared_ptr<const AgentSnapshot> snapshot = CurrentAgentSnapshot();
  return Filter(std::move(vehicle), *snapshot);
}

std::string AS24ZRServerFilter::Filter(VehicleDetails vehicle, const AgentSnapshot& agents) const {
  try {
    if (agents.agents.empty()) return {};
    FilterVehicle candidate(std::move(vehicle));
    for (const AgentCriteria& agent : agents.agents) {
      if (CheckAgent(agent) != 0) continue;
      // The reason is dropped; the walk goes on with the next agent in snapshot order.
      if (!CheckVehicle(agent, candidate).empty()) continue;
      return CreateHitText(candidate.details, agent);
    }
  } catch (const std::exception& e) {
    // The handlers stand outside the loop, so an exception ends the walk and later agents are not
    // tried for this vehicle.
    TheLogger().LogError(kFilterPlace, "CException", std::string(e.what()).substr(0, 255));
  } catch (...) {
    TheLogger().LogError(kFilterPlace, "CException", "unbekannter Fehler");
  }
  return {};
}

std::string AS24ZRServerFilter::CreateHitText(const VehicleDetails& v, const AgentCriteria& taker) {
  std::string text;
  text.reserve(1024);
  // Elements are appended in call order, so the order of these lines is the order in the hit text.
  auto add = [&text](const char* tag, const std::string& value) { AppendHitElement(text, tag, value); };
  auto yesNo = [](bool flag) { return std::string(flag ? "Ja" : "Nein"); };
  add("treffer", "neu");
  add("modificationTime", v.modificationDate);
  add("creationTime", v.creationDate);
  add("autoname", v.make + " " + v.modelDescription + " " + v.modelVersion);
  add("make", v.make);
  add("model", v.modelDescription);
  add("autoez", v.firstRegistration);
  add("autokilometer", v.mileage);
  add("autoleistung", v.power);
  add("autofarbe", v.exteriorColor);
  // Gives for example "D-10115 Berlin"; the dash and the blank stay when a part is empty.
  add("autoort", v.sellerCountry + "-" + v.sellerZipcode + " " + v.sellerCity);
  add("autoboerse", v.marketKey);
  add("telefon", v.phone);
  add("autoid", v.adId);
  add("autourlid", v.adId);
  add("agentid", taker.id);
  // The distance CheckZipDistance wrote for this taker, or empty when it was not worked out.
  add("entfernung", v.distance);
  add("getriebeart", v.gearbox);
  add("kraftstoff", v.fuel);
  add("galleryImage", v.imageUrls);
  add("emissionc", v.emissionClass);
  add("emissions", v.emissionSticker);
  add("detailurl", v.detailUrl);
  add("mwst", v.vatable == 1 ? "ja" : "nein");
  add("huDate", v.generalInspection);
  add("auDate", v.emissionsInspection);
  // The known key of this driver is listing id + modification date.
  add("autobau", DeveloperView() ? KnownKey("", v) + " NEU SERVER!" : v.category);
  add("autopreis", taker.netPriceWanted ? v.netPrice : v.price);
  add("eMailsenden", yesNo(taker.sendEmail));
  add("privat", yesNo(v.privateSeller == 1));
  add("justAd", yesNo(v.newListing == 1));
  return text;
}
