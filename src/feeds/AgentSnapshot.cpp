/*
 * Turns the agents' dialog texts into criteria the filters can compare quickly, and holds the
 * current set of them for all threads. PublishAgentSnapshot prepares every agent, builds the
 * market index over the result and swaps the finished snapshot into a single slot.
 * CurrentAgentSnapshot hands out a shared pointer, so a reader keeps its snapshot while a newer
 * one takes over. A change to a copied agent field shows up only after the next publishing.
 */
#include "feeds/AgentSnapshot.h"

#include <mutex>

#include "core/Convert.h"
#include "feeds/AS24Equipment.h"
#include "feeds/FeedText.h"
#include "feeds/ServerEquipment.h"
#include "feeds/ZRServerFilterBase.h"

using namespace feed_text;

namespace {

constexpr const char* kAny = "(beliebig)";
constexpr const char* kAnyUpper = "(BELIEBIG)";

// Exact number when set, else the prepared choice text unless it says "any".
AgentBound MakeBound(int exact, const std::string& choice, bool choiceIsAny) {
  AgentBound b;
  // -1 means that no exact number was typed; any other number wins over the list choice.
  if (exact != -1) {
    b.set = true;
    b.exact = true;
    b.value = exact;
  } else if (!choiceIsAny) {
    b.set = true;
    b.value = TextToLong(choice);
  }
  return b;
}

// The power choice ("80 kW (109 PS)"): the part before its first blank,
// nothing when it has none.
std::string BeforeFirstBlank(const std::string& text) {
  // "80 KW (109 PS)" gives "80".
  const auto pos = text.find(' ');
  return pos == std::string::npos ? std::string() : text.substr(0, pos);
}

// A sticker wish as the agent import writes it, "4 (Grün)", is its colour word.
std::string StickerWish(const std::string& text) {
  std::string key = LowerNoBlanks(text);
  // "4 (Grün)" is "4(grün)" by now; dropping two characters in front and one at the end leaves
  // "grün". Other texts are kept as they are.
  if (key.size() > 3 && key[0] >= '0' && key[0] <= '9' && key[1] == '(' && key.back() == ')')
    key = key.substr(2, key.size() - 3);
  return key;
}

// The current snapshot. A short lock around the pointer swap and copy (the
// snapshot itself is built before and released after it): the library's
// atomic shared_ptr hides its lock from ThreadSanitizer.
class SnapshotSlot {
 public:
  void store(std::shared_ptr<const AgentSnapshot> snapshot) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      // After the swap the parameter holds the old snapshot and is destroyed when the function
      // ends.
      current_.swap(snapshot);
    }
    // The old snapshot is released here, outside the lock.
  }
  std::shared_ptr<const AgentSnapshot> load() const {
    std::lock_guard<std::mutex> lock(mu_);
    // The copy is made under the lock, so the snapshot cannot be released between reading the
    // pointer and sharing it.
    return current_;
  }

 private:
  mutable std::mutex mu_;
  // Starts with an empty snapshot, so readers get a valid pointer before anything was published;
  // Filter relies on that and does not test for null.
  std::shared_ptr<const AgentSnapshot> current_ = std::make_shared<const AgentSnapshot>();
};

SnapshotSlot& CurrentSlot() {
  // Created at the first call, which the language makes safe for several threads.
  static SnapshotSlot slot;
  return slot;
}

}  // namespace

// The agent must not be null; BuildAgentSnapshot leaves such entries out. Nearly everything is
// copied, and upper or lower case and blanks are settled here, so the filters must compare in the
// same form.
AgentCriteria PrepareAgentCriteria(const std::shared_ptr<suchparameter>& agent, const IgnoreConfig& ignore) {
  const suchparameter& a = *agent;
  AgentCriteria c;
  // Shares the live agent, which keeps it alive and lets CheckAgent read its running state.
  c.record = agent;
  c.id = a.GetId();
  c.name = a.Agentname;
  c.marketKey = a.Boerse;
  c.listed = a.visible == 1;
  c.sendEmail = a.DoSendEmail == 1;
  c.netPriceWanted = a.Nettpreis == 1;
  c.vatWanted = a.Mwst_ausweisbar == 1;
  c.onlyNewAdverts = a.DoSearchOnlyNewAdverts == 1;
  c.modelAtStart = a.ModelMatchOnlyAtTextStart == 1;
  c.onlyDealer = a.NurHaendler == 1;
  c.onlyPrivate = a.NurPrivat == 1;
  c.companyVehicles = a.Firmenfahrzeuge == 1;
  c.metallic = a.Metallic == 1;
  c.ignore = ignore;

  c.make = UpperNoBlanks(a.Marke);
  // The make keeps its "any" text and gets a flag, while an "any" model is simply cleared below.
  c.makeAny = c.make == kAnyUpper;
  c.model = UpperNoBlanks(a.Model);
  if (c.model == kAnyUpper) c.model.clear();
  c.variant = a.Variante;
  c.variantList = a.Variante.find(',') != std::string::npos;
  std::vector<std::string> parts;
  if (c.variantList) {
    std::size_t start = 0;
    while (start <= a.Variante.size()) {
      // Without a further comma, find gives the largest possible value and min turns it into the
      // text's end. "GTI,,TDI" gives "GTI" and "TDI": the empty part is skipped, and start = 9
      // then ends the loop at size 8.
      const std::size_t comma = std::min(a.Variante.find(',', start), a.Variante.size());
      if (comma > start) parts.push_back(a.Variante.substr(start, comma - start));
      start = comma + 1;
    }
  } else if (!a.Variante.empty()) {
    parts.push_back(a.Variante);
  }
  for (const std::string& part : parts) {
    VariantTerm term;
    term.keepBlanks = ZRServerFilterBase::StartsWithHash(part);
    // The leading hash is cut off and the blanks stay: "#GT Line" becomes "GT LINE", while "GT
    // Line" becomes "GTLINE".
    term.text = term.keepBlanks ? Upper(part.substr(1)) : UpperNoBlanks(part);
    c.variantTerms.push_back(std::move(term));
  }
  c.colour = Upper(a.Farbe);
  if (c.colour == kAnyUpper) c.colour.clear();
  c.body = UpperNoBlanks(a.Fahrzeugart);
  c.category = UpperNoBlanks(a.Kategorie);
  std::string fuel = Upper(a.Kraftstoff);
  fuel = Without(Without(fuel, "- NUR"), "(FFV, E85, ETC.)");
  // Removing the additions can leave blanks at the ends, so trimming comes last.
  c.fuel = Trimmed(fuel);
  c.gearbox = Upper(a.Getriebe);
  c.axles = Upper(a.Achsen);
  c.wheelFormula = Upper(a.Radformel);
  c.cab = Upper(a.Fahrerhaus);
  c.accident = Upper(a.Unfallfahrzeug);
  c.climate = Lower(a.Klimatisierung);
  c.sticker = StickerWish(a.Feinstaubplakette);
  c.emissionClass = LowerNoBlanks(a.Schadstoffklasse);
  c.interior = UpperNoBlanks(a.Innenausstattung);
  const std::string landUpper = Upper(a.Land);
  c.anyCountry = landUpper.empty() || landUpper == "(ALLE LÄNDER)";
  c.countryCode = ZRServerFilterBase::GetCountryCode(a.Land);
  c.land = a.Land;
  c.zip = a.PLZ;
  c.radiusText = a.PLZUmkreis;
  c.radius = a.GetRadius();
  c.freeText = a.Freitext;
  const auto& rows = EquipmentRows();
  // Bit i stands for row i of the table, so a reader must walk the same table in the same order.
  for (std::size_t i = 0; i < rows.size(); ++i) c.equipment[i] = a.*(rows[i].flag) == 1;
  const auto& flagFields = suchparameter::FlagFields();
  c.flags.reserve(flagFields.size());
  for (const suchparameter::FlagField& f : flagFields) c.flags.push_back(a.*(f.member) == 1);

  // "10.000" becomes "10000". The "any" text holds no dot and can still be recognised afterwards.
  const std::string priceFrom = Without(a.Preisvon, ".");
  const std::string priceTo = Without(a.Preisbis, ".");
  c.priceFrom = MakeBound(a.genauPreisvon, priceFrom, priceFrom == kAny);
  c.priceTo = MakeBound(a.genauPreisbis, priceTo, priceTo == kAny);
  const std::string kmFrom = Upper(a.kmvon);
  const std::string kmTo = Upper(a.kmbis);
  c.kmFrom = MakeBound(a.genaukmvon, Without(kmFrom, "."), kmFrom == kAnyUpper);
  c.kmTo = MakeBound(a.genaukmbis, Without(kmTo, "."), kmTo == kAnyUpper);
  const std::string powerFrom = Upper(a.kwvon);
  const std::string powerTo = Upper(a.kwbis);
  // The "any" test looks at the whole text, because cutting at the blank would leave nothing of
  // "(BELIEBIG)".
  c.powerFrom = MakeBound(a.genaukwvon, BeforeFirstBlank(powerFrom), powerFrom == kAnyUpper);
  c.powerTo = MakeBound(a.genaukwbis, BeforeFirstBlank(powerTo), powerTo == kAnyUpper);
  c.registrationFromAny = a.EZvon == kAny;
  c.registrationToAny = a.EZbis == kAny;
  // For "any" the date is left at its default, and the flag set above tells why.
  if (!c.registrationFromAny) c.registrationFrom = TryMonthStartDate(a.ezVonMonth, a.EZvon);
  if (!c.registrationToAny) c.registrationTo = TryMonthEndDate(a.ezBisMonth, a.EZbis);
  const std::string yearFrom = Upper(a.EZvon);
  const std::string yearTo = Upper(a.EZbis);
  // The build year has no field for a typed number, so -1 always leads to the list choice.
  c.buildYearFrom = MakeBound(-1, yearFrom, yearFrom == kAnyUpper);
  c.buildYearTo = MakeBound(-1, yearTo, yearTo == kAnyUpper);
  c.minWeight = a.minLicensedWeight;
  c.maxWeight = a.maxLicensedWeight;
  c.payload = Upper(a.Nutzlast);
  c.seatsFromText = a.Sitzevon;
  c.seatsToText = a.Sitzebis;
  c.seatsFrom = TextToLongSafe2(a.Sitzevon);
  c.seatsTo = TextToLongSafe2(a.Sitzebis);
  c.seatClass = Trimmed(Upper(a.Sitzevon));
  c.busSeatClass = Trimmed(Upper(a.Aufbau));
  c.inspectionMonths = a.MonthsTillInspection;
  c.hoursClass = a.Fahrzeugart;
  c.mobile = PrepareMobileAgentCriteria(a);
  c.modelEntry = a.modelEntry;
  // Unlike the shortened fuel above, this keeps the whole choice, since CheckFuelChoice compares
  // complete texts such as "HYBRID (ALLE)".
  c.fuelChoice = Upper(a.Kraftstoff);
  c.bodyChoice = UpperNoBlanks(a.Aufbau);
  c.doorsFrom = Trimmed(Upper(a.Tuerenvon));
  c.doorsTo = Trimmed(Upper(a.Tuerenbis));
  c.filterFromAuctions = a.DoFilterFromAuctions == 1;
  const auto& as24Rows = AS24EquipmentRows();
  // Same row order as in CheckEquipmentCodes, which reads these bits by position.
  for (std::size_t i = 0; i < as24Rows.size(); ++i) c.as24Equipment[i] = a.*(as24Rows[i].flag) == 1;
  return c;
}

std::shared_ptr<const AgentSnapshot> BuildAgentSnapshot(const AgentArray& agents, const IgnoreConfig& ignore) {
  auto snapshot = std::make_shared<AgentSnapshot>();
  snapshot->ignore = ignore;
  snapshot->agents.reserve(agents.size());
  for (const auto& agent : agents)
    if (agent) snapshot->agents.push_back(PrepareAgentCriteria(agent, ignore));
  // Comes last because the index stores positions in the finished list and its length.
  snapshot->index = BuildAgentMarketIndex(snapshot->agents);
  return snapshot;
}

void PublishAgentSnapshot(const AgentArray& agents, const IgnoreConfig& ignore) {
  // The snapshot is built completely before the slot's lock is taken, so readers wait only for the
  // swap.
  CurrentSlot().store(BuildAgentSnapshot(agents, ignore));
}

void PublishAgentSnapshot(const AgentArray& agents) { PublishAgentSnapshot(agents, theConfig.ignore); }

std::shared_ptr<const AgentSnapshot> CurrentAgentSnapshot() { return CurrentSlot().load(); }
