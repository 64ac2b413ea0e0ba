/*
 * Turns a filter file exported by a sibling program into search agents. Import asks for the path,
 * reads the file within a size bound, converts it to Windows-1252, checks how the text begins and
 * only then parses it as XML. Each "filter" element becomes one new agent, its values translated
 * by the tables below; a value that no table or number reading accepts leaves the agent's field as
 * it was. One FilterValues serves all filters, because it reads from wherever the shared document
 * stands. The caller gets null, after a message to the user, when nothing could be read.
 */
#include "feeds/FilterImport.h"

#include <charconv>
#include <utility>

#include "core/Codec.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/RecordConvert.h"
#include "core/TextHelpers.h"
#include "core/UserMessage.h"
#include "lookup/MESALookUpManager.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/XmlDocument.h"

namespace {

using record_convert::Trim;

// Beginnings only, without the closing ">", so a root element that carries attributes passes too.
constexpr std::string_view kRoots[] = {"<KolibraTrondelFilter", "<KolibraFalvor"};
constexpr const char* kAny = "(beliebig)";

// ---- value tables: the sibling's text -> the agent's text -------------------------

struct Mapping {
  // Compared with the whole value, case included.
  std::string_view from;
  const char* to;
};

// Only makes spelled differently in the file stand here; any other make goes to the lookup
// unchanged.
constexpr Mapping kMakeNames[] = {{"VW", "Volkswagen"}, {"Rolls Royce", "Rolls-Royce"}};
// Stands for no restriction: SetMakeAndModel treats it like an empty make, so it does not count as
// unknown.
constexpr std::string_view kAllMakes = "Alle Marken";

// These texts are the same on both sides, so a listed value is copied as it is.
constexpr std::string_view kGearboxes[] = {"Automatik", "Halbautomatik", "Schaltgetriebe"};
constexpr std::string_view kFuels[] = {"Benzin", "Diesel", "Elektro", "Hybrid", "Gas"};
// Looked for anywhere in the fuel text, unlike the exact entries of kFuels.
constexpr std::string_view kHydrogen = "Wasserstoff";

// The sticker texts of the agent dialogs; the sticker criterion reads the
// colour word in brackets.
constexpr Mapping kStickers[] = {{"grüne Umweltplakette", "4 (Grün)"},
                                 {"gelbe Umweltplakette", "3 (Gelb)"},
                                 {"rote Umweltplakette", "2 (Rot)"},
                                 {"keine Umweltplakette", "1 (Keine)"}};
constexpr Mapping kEmissionClasses[] = {{"Euro1", "Euro 1"}, {"Euro2", "Euro 2"}, {"Euro3", "Euro 3"},
                                        {"Euro4", "Euro 4"}, {"Euro5", "Euro 5"}, {"Euro6", "Euro 6"}};
constexpr Mapping kDoors[] = {{"2 bis 3 Türen", "2/3"}, {"4 bis 5 Türen", "4/5"}, {"6 bis 7 Türen", "6/7"}};
constexpr Mapping kColours[] = {{"beige", "Beige"},   {"blau", "Blau"},       {"braun", "Braun"},
                                {"gelb", "Gelb"},     {"gold", "Gold"},       {"grau", "Grau"},
                                {"grün", "Grün"},     {"orange", "Orange"},   {"rot", "Rot"},
                                {"silber", "Silber"}, {"schwarz", "Schwarz"}, {"violett", "Violett"},
                                {"weiss", "Weiß"}};
// The keys are matched against the decoded text, so they must be written as they read after
// entities are resolved.
constexpr Mapping kBodies[] = {{"Kombi", "Kombi"},
                               {"Limousine", "Limousine"},
                               {"Kleinwagen", "Kleinwagen"},
                               {"Cabrio", "Cabrio/Roadster"},
                               {"Coupe", "Sportwagen/Coupe"},
                               {"Geländewagen/Pickup/SUV", "Geländewagen/Pickup"},
                               {"Van / (Klein-)Bus", "Van/Kleinbus"}};

// Equipment terms found anywhere in "Ausstattung" (case counts) and the flag
// each switches on.
struct EquipmentTerm {
  std::string_view term;
  // A pointer to the member, so that one loop in AgentOfFilter can set whichever flag belongs to
  // the term found.
  unsigned char suchparameter::*flag;
};
// Each term is tested on its own, so the order of the rows does not matter and one text can set
// several flags: "ABS, Tempomat" sets two. A term also counts inside a longer word.
constexpr EquipmentTerm kEquipment[] = {
    {"ABS", &suchparameter::ABS},
    {"Allrad", &suchparameter::Allrad},
    {"Anhängerkupplung", &suchparameter::Anhaengerkupplung},
    {"Bluetooth", &suchparameter::Bluetooth},
    {"Bordcomputer", &suchparameter::Bordcomputer},
    {"Einparkhilfe", &suchparameter::Einparkhilfe},
    {"Fensterheber", &suchparameter::Elek_Fenster},
    {"el. Spiegel", &suchparameter::ElekSpiegel},
    {"Wegfahrsperre", &suchparameter::Wegfahrsperre},
    {"ESP", &suchparameter::ESP},
    {"Freisprecheinrichtung", &suchparameter::HandsFree},
    {"Isofix", &suchparameter::Isofix},
    {"Kurvenlicht", &suchparameter::BendingLights},
    {"Lichtsensor", &suchparameter::LightSensor},
    {"MP3-Schnittstelle", &suchparameter::MP3},
    {"Multifunktionslenkrad", &suchparameter::MultifunctionWheel},
    {"Navigationssystem", &suchparameter::Navigationssystem},
    {"Nebelscheinwerfer", &suchparameter::Nebelscheinwerfer},
    {"Panorama-Glasdach", &suchparameter::PanoramicGlassRoof},
    {"Partikelfilter", &suchparameter::Partikelfilter},
    {"Regensensor", &suchparameter::Rainsensor},
    {"Schiebedach", &suchparameter::ElekSchiebedach},
    {"Servolenkung", &suchparameter::Servolenkung},
    {"Sitzheizung", &suchparameter::Sitzheizung},
    {"Sportfahrwerk", &suchparameter::PerformaceHandlingSystem},
    {"Skisack", &suchparameter::SkiBag},
    {"Sportpaket", &suchparameter::SportPackage},
    {"Sportsitze", &suchparameter::Sportsitze},
    {"Standheizung", &suchparameter::Standheizung},
    {"Start/Stop-Automatik", &suchparameter::StartStop},
    {"Tagfahrlicht", &suchparameter::DaytimeRunningLights},
    {"Tempomat", &suchparameter::Tempomat},
    {"Xenonscheinwerfer", &suchparameter::Xenonscheinwerfer},
    {"Zentralverriegelung", &suchparameter::Zentralverriegelung},
};

// The mapped text, or nothing when the value is not listed.
template <std::size_t N>
const char* Lookup(const Mapping (&table)[N], const std::string& value) {
  for (const Mapping& m : table)
    if (m.from == value) return m.to;
  return nullptr;
}

// The counterpart of Lookup for values that need no translation.
template <std::size_t N>
bool Listed(const std::string_view (&table)[N], const std::string& value) {
  for (std::string_view v : table)
    if (v == value) return true;
  return false;
}

// Sets the field when the value is listed; leaves its default otherwise.
template <std::size_t N>
void SetMapped(std::string& field, const Mapping (&table)[N], const std::string& value) {
  if (const char* mapped = Lookup(table, value)) field = mapped;
}

// A whole number of at least 1; nothing for anything else (0, words, "12abc",
// numbers past the integer range).
bool PositiveNumber(const std::string& text, int& out) {
  // from_chars skips no blanks, so callers trim first. It stops at the first character that is no
  // digit: "1.500" ends at the dot, ptr differs from end and the text is refused. An empty text
  // gives an error code. `out` is written only on success.
  int n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end || n < 1) return false;
  out = n;
  return true;
}

// One filter's elements: looked up by exact name, the first of a name
// counts, a missing one reads empty.
class FilterValues {
 public:
  // Keeps a reference, so the document must outlive this object, and each read follows the
  // document's current position.
  explicit FilterValues(const XmlDocument& doc) : doc_(doc) {}
  std::string Raw(std::string_view name) const { return doc_.GetChildDataByName(name); }
  std::string Trimmed(std::string_view name) const { return Trim(Raw(name)); }
  // The false turns off the cut to 255 characters, so long names and model texts stay whole.
  std::string Decoded(std::string_view name) const { return DecodeHtmlEntities(Raw(name), false); }

 private:
  const XmlDocument& doc_;
};

// The text is stored without a check that it is a month; only an empty result keeps the default.
void SetMonth(std::string& field, const std::string& text) {
  const std::string month = StripLeadingZeros(text);
  if (!month.empty()) field = month;
}

// An empty, zero or unreadable bound leaves the field alone, so the criterion keeps its default.
void SetBound(int& exact, const std::string& text) {
  int n = 0;
  if (PositiveNumber(text, n)) exact = n;
}

// Make and model as the Mobile reference data names them; an agent whose
// make or model the data does not know waits for the dealer's revision.
void SetMakeAndModel(suchparameter& agent, const FilterValues& v, const MESALookUpManager& lookup) {
  // The order matters: the make is decoded first, then renamed, so that "Rolls Royce" reaches
  // FindCarMake as "Rolls-Royce".
  std::string make = v.Decoded("Marke");
  if (make == kAllMakes) make.clear();
  else if (const char* name = Lookup(kMakeNames, make)) make = name;
  const std::string model = v.Decoded("Modelle");

  // Null both for no make and for an unknown one; needsRevision below tells the two apart by
  // looking at `make` again.
  const HierarchicalLookupData* makeEntry = make.empty() ? nullptr : lookup.FindCarMake(make);
  const HierarchicalLookupData* modelEntry = nullptr;
  // A model is searched only under its make. With an unknown model the agent still gets the make,
  // and Model keeps its default.
  if (makeEntry) {
    agent.Marke = makeEntry->DisplayName();
    if (!model.empty()) modelEntry = lookup.FindModel(makeEntry, model);
    if (modelEntry) agent.Model = modelEntry->DisplayName();
  }
  // Only a value that was given and not found counts. "VW" without a model needs no revision once
  // the make is found; "Alle Marken" with a model does, since there is no make to search under.
  const bool needsRevision = (!make.empty() && !makeEntry) || (!model.empty() && !modelEntry);
  const std::string name = v.Decoded("FilterName");
  agent.Agentname = needsRevision ? "_Überarbeiten_ " + name : name;
  // An agent to be revised is stored switched off, so its incomplete criteria are not taken for
  // finished ones.
  agent.Agentaktiv.store(needsRevision ? 0 : 1);
}

std::shared_ptr<suchparameter> AgentOfFilter(const FilterValues& v, const MESALookUpManager& lookup) {
  auto agent = std::make_shared<suchparameter>();
  suchparameter& a = *agent;
  a.Boerse = "BCA";
  // Colour and doors are open as every other criterion of the import.
  a.Farbe = kAny;
  // Set before the table lookups further down, which overwrite these two only for a listed value;
  // set afterwards, they would wipe out the imported colour and doors.
  a.Tuerenvon = kAny;
  SetMakeAndModel(a, v, lookup);

  // Years are copied as text, without the number check that power and mileage go through.
  if (std::string t = v.Trimmed("EzJahrVon"); !t.empty()) a.EZvon = t;
  if (std::string t = v.Trimmed("EzJahrBis"); !t.empty()) a.EZbis = t;
  SetMonth(a.ezVonMonth, v.Trimmed("EzMonatVon"));
  SetMonth(a.ezBisMonth, v.Trimmed("EzMonatBis"));
  SetBound(a.genaukwvon, v.Trimmed("KwVon"));
  SetBound(a.genaukwbis, v.Trimmed("KwBis"));
  SetBound(a.genaukmvon, v.Trimmed("KilometerVon"));
  SetBound(a.genaukmbis, v.Trimmed("KilometerBis"));

  if (std::string t = v.Trimmed("Getriebeart"); Listed(kGearboxes, t)) a.Getriebe = t;
  // Kept in a variable because it is tested twice: first as a whole against the list, then for
  // hydrogen as a part, so "Wasserstoffantrieb" is stored as "Wasserstoff".
  const std::string fuel = v.Trimmed("Kraftstoffart");
  if (Listed(kFuels, fuel)) a.Kraftstoff = fuel;
  else if (fuel.find(kHydrogen) != std::string::npos) a.Kraftstoff = std::string(kHydrogen);
  SetMapped(a.Feinstaubplakette, kStickers, v.Trimmed("Umweltplakette"));
  SetMapped(a.Schadstoffklasse, kEmissionClasses, v.Trimmed("Schadstoffklasse"));
  SetMapped(a.Tuerenvon, kDoors, v.Trimmed("Tueren"));
  SetMapped(a.Farbe, kColours, v.Trimmed("Farbe"));
  SetMapped(a.Fahrzeugart, kBodies, v.Decoded("Kategorien"));

  const std::string equipment = v.Trimmed("Ausstattung");
  for (const EquipmentTerm& e : kEquipment)
    if (equipment.find(e.term) != std::string::npos) a.*e.flag = 1;
  return agent;
}

}  // namespace

FalvorFilterImport::FalvorFilterImport(FileChooser chooser, const MESALookUpManager& lookup)
    : chooser_(std::move(chooser)), lookup_(lookup) {}

// Null means nothing was imported and the user has been told. An array, which the caller then
// owns, may be empty: a well-formed file without filters gives no message here.
std::unique_ptr<AgentArray> FalvorFilterImport::Import() {
  std::unique_ptr<AgentArray> agents;
  const std::string path = AskFileName();
  if (!path.empty()) {
    std::string refused;
    // `refused` is filled only when the character conversion fails. A file that cannot be read
    // leaves it empty and returns an empty text, which fails the format check and ends at the
    // general message.
    const std::string text = ReadFile(path, &refused);
    // A file in UTF-8 with a character that has no Windows-1252 form: the
    // dealer learns why nothing was imported.
    if (!refused.empty()) {
      ShowUserMessage(std::string(kUnreadableMessage) + "\n" + refused + ":\n" + PathText(path), GetProductName(), 0);
      return agents;
    }
    if (IsKnownFormat(text)) {
      agents = ParseFilters(text);
      // A cut-off or broken document: nothing of it is guessed.
      if (!agents) {
        ShowUserMessage(std::string(kDamagedMessage) + "\n" + PathText(path), GetProductName(), 0);
        return agents;
      }
    }
  }
  // Reached with null when no path came back, the file could not be read or its beginning is
  // unknown; the two cases above have returned with their own message.
  if (!agents) ShowUserMessage(kFailedMessage, GetProductName(), 0);
  return agents;
}

// Without a chooser the path is empty, which Import handles like a dialog that returned none. The
// proposed name loses its folder when no desktop folder is known.
std::string FalvorFilterImport::AskFileName() const {
  if (!chooser_) return {};
  const std::string desktop = GetDesktopFolder();
  return chooser_(kFilterText, desktop.empty() ? "filter.xml" : desktop + "/filter.xml");
}

// Both failures are logged and give an empty text; `refused` may be null when the caller does not
// need the reason.
std::string FalvorFilterImport::ReadFile(const std::string& path, std::string* refused) {
  std::string bytes, error;
  if (!ReadWholeFile(ToFsPath(path), &bytes, nullptr, &error, kMaxFileBytes)) {
    TheLogger().Log("Filterimport: " + error);
    return {};
  }
  std::string text = JoinLines(bytes);
  if (!FileTextToCp1252(text, &error)) {
    TheLogger().Log("Filterimport: " + PathText(path) + ": " + error);
    if (refused) *refused = error;
    return {};
  }
  return text;
}

bool FalvorFilterImport::IsKnownFormat(std::string_view text) {
  for (std::string_view root : kRoots)
    if (text.starts_with(root)) return true;
  return false;
}

// Null stands for broken XML, an empty array for a document with no filter in it; Import relies on
// this difference for its damaged-file message.
std::unique_ptr<AgentArray> FalvorFilterImport::ParseFilters(const std::string& text) const {
  XmlDocument doc;
  if (!doc.SetDoc(text)) {
    TheLogger().Log("Filterimport: die Datei ist kein gültiges XML: " + doc.GetError());
    return nullptr;
  }
  auto agents = std::make_unique<AgentArray>();
  if (!doc.FindElem() || !doc.IntoElem()) return agents;
  const FilterValues values(doc);
  // The document moves on to the next filter with each turn, and `values` reads that one without
  // being rebuilt.
  while (doc.FindElem("filter")) {
    doc.ResetChildPos();
    agents->push_back(AgentOfFilter(values, lookup_));
  }
  return agents;
}
