/*
 * Implements the record of one search agent: its criteria, run state, hit counters and the vehicle
 * ids it knows. Static field tables list the plain members by name and drive the copying. The
 * criteria getters turn dialog texts into numbers on each call, and an exact value that is set
 * goes before the text. During a run AddKnownId fills the stock and run lists, which
 * CollectMissingIds then compares. The id lists are guarded by knownIdsLock, the ID and the
 * progress and totals texts by textLock_; no method here holds both at once.
 */
#include "core/Suchparameter.h"

#include "core/Convert.h"
#include "core/DateText.h"

#include "core/RecordConvert.h"
#include "core/TextTool.h"
#include "platform/Cp1252.h"

using record_convert::RemoveAll;
using record_convert::Trim;

// One lock for the id lists of all records, not one per record. It is not recursive, so a method
// that holds it must not call another that takes it.
std::mutex knownIdsLock;

namespace {

// Colours of the agent states.
constexpr COLORREF kWhite = 0xFFFFFF;
// The colours are stored as blue, green, red from the high byte down: signal red 0x303BFF has red
// 0xFF in its lowest byte.
constexpr COLORREF kColorSignalRed = 0x303BFF;
constexpr COLORREF kColorGreen = 0x64D94C;
constexpr COLORREF kColorAmber = 0x00CCFF;
constexpr COLORREF kColorLightGrey = 0xE6E6E6;
constexpr COLORREF kColorBlue = 0xFF9100;

const char kAny[] = "(beliebig)";

// An exact value when set, else the dialog's text: "." removed, blanks
// trimmed, "(beliebig)" as -1, any other text read from its start.
int RangeValue(int exact, std::string text) {
  // -1 marks an exact value that is not set. With exact = -1 the text " 150.000 " becomes "150000"
  // and is read as 150000.
  if (exact != -1) return exact;
  RemoveAll(text, ".");
  text = Trim(text);
  if (text == kAny) return -1;
  return TextToLongCaught(text);
}

}  // namespace

// ---- Field tables ------------------------------------------------------------

const std::vector<suchparameter::TextField>& suchparameter::TextFields() {
// The list macro calls this row macro once per member, so a member added to the list reaches the
// table, and with it the copying, without a change here. The table is built on the first call and
// shared by all records.
#define TAMARO_TEXT_ROW(m, name, init, copied) {name, &suchparameter::m, init, copied},
  static const std::vector<TextField> fields = {TAMARO_AGENT_TEXTS(TAMARO_TEXT_ROW)};
#undef TAMARO_TEXT_ROW
  return fields;
}

const std::vector<suchparameter::NumberField>& suchparameter::NumberFields() {
#define TAMARO_NUMBER_ROW(m, name, init, copied) {name, &suchparameter::m, init, copied},
  static const std::vector<NumberField> fields = {TAMARO_AGENT_NUMBERS(TAMARO_NUMBER_ROW)};
#undef TAMARO_NUMBER_ROW
  return fields;
}

const std::vector<suchparameter::FlagField>& suchparameter::FlagFields() {
#define TAMARO_OPTION_ROW(m, name, init, copied) {name, &suchparameter::m, init, copied},
// Equipment flags have no "copied" column in their list; a copy of the record takes them all.
#define TAMARO_FLAG_ROW(m, name, init) {name, &suchparameter::m, init, true},
  static const std::vector<FlagField> fields = {
      TAMARO_AGENT_OPTIONS(TAMARO_OPTION_ROW) TAMARO_AGENT_EQUIPMENT_FLAGS(TAMARO_FLAG_ROW)};
#undef TAMARO_OPTION_ROW
#undef TAMARO_FLAG_ROW
  return fields;
}

// ---- Construction ------------------------------------------------------------

// A new record already holds what Reset sets. A load makes a record for every
// agent of the file, so the member set-up is compiled in one piece here
// rather than as a call per text.
[[gnu::flatten]] suchparameter::suchparameter() = default;

// Members not named here, and table fields whose "copied" is false, keep the value of a new
// record. A new member outside the tables has to be added by hand if copies are to carry it.
suchparameter::suchparameter(const suchparameter& o) {
  for (const TextField& f : TextFields())
    if (f.copied) this->*f.member = o.*f.member;
  for (const NumberField& f : NumberFields())
    if (f.copied) this->*f.member = o.*f.member;
  for (const FlagField& f : FlagFields())
    if (f.copied) this->*f.member = o.*f.member;
  Agentenfarbe = o.Agentenfarbe;
  // The search address is copied; one still waiting to be built comes along.
  deferredRequest_ = o.deferredRequest_;
  Agentaktiv = o.Agentaktiv.load();
  roundCount = o.roundCount.load();
  // Run texts, id lists, state, command and the pointers start as in a new
  // record; the hash set starts empty.
  progressText_.clear();
}

suchparameter::~suchparameter() = default;

// Clears the run state, the counters and the stock ids. The search criteria, a request still
// waiting to be built, the run ids and the result of CollectMissingIds stay as they are.
void suchparameter::Reset() {
  ResetRunCounters();
  searchUrl.clear();
  command = AgentCommand::None;
  state = 0;
  Agentaktiv = 1;
  visible = 1;
  roundCount = 0;
  awaitsCustomerData = 0;
  {
    std::lock_guard<std::mutex> lock(knownIdsLock);
    stockIds_.clear();
  }
  seenStockHashes.clear();
  stockHits = 0;
  loadedHits = 0;
  loadedSuppressedDuplicates = 0;
  loadedSuppressedZip = 0;
  loadedSuppressedSpareParts = 0;
}

void suchparameter::ResetRunCounters() {
  newHits = 0;
  suppressedDuplicates = 0;
  suppressedZip = 0;
  suppressedSpareParts = 0;
}

// ---- Criteria ------------------------------------------------------------------

int suchparameter::GetPriceFrom() const {
  // "12.500" is read as 12500. Unlike RangeValue, the price getters neither trim the text nor look
  // for "(beliebig)"; it goes to TextToLongCaught as it stands.
  if (genauPreisvon != -1) return genauPreisvon;
  std::string t = Preisvon;
  RemoveAll(t, ".");
  return TextToLongCaught(t);
}

int suchparameter::GetPriceTo() const {
  if (genauPreisbis != -1) return genauPreisbis;
  std::string t = Preisbis;
  RemoveAll(t, ".");
  return TextToLongCaught(t);
}

int suchparameter::GetKmFrom() const { return RangeValue(genaukmvon, kmvon); }
int suchparameter::GetKmTo() const { return RangeValue(genaukmbis, kmbis); }
int suchparameter::GetPowerFrom() const { return RangeValue(genaukwvon, kwvon); }
int suchparameter::GetPowerTo() const { return RangeValue(genaukwbis, kwbis); }

int suchparameter::GetRadius() const {
  // 0 means no radius and -1 no limit; "50km" loses its unit and is read as 50.
  if (PLZUmkreis == "kein") return 0;
  if (PLZUmkreis == "alle") return -1;
  std::string t = PLZUmkreis;
  RemoveAll(t, "km");
  return TextToLongCaught(t);
}

std::string suchparameter::GetRegistrationFromText() const {
  return EZvon == kAny ? std::string(kAny) : ezVonMonth + "/" + EZvon;
}

std::string suchparameter::GetRegistrationToText() const {
  return EZbis == kAny ? std::string(kAny) : ezBisMonth + "/" + EZbis;
}

bool suchparameter::HasInteriorFilter() const {
  return HasFullLeatherInterior == 1 || HasPartLeatherInterior == 1 || HasFabricInterior == 1 ||
         HasVeloursInterior == 1 || HasOtherInterior == 1 || HasAlcantaraInterior == 1;
}

std::string suchparameter::GetZipAndCityText() const {
  if (PLZ.size() == 5 && !zipCity.empty()) return PLZ + " " + zipCity;
  return PLZ;
}

void suchparameter::EnsureRequest() {
  if (!deferredRequest_) return;
  // Taken out first: the builder may ask again, and runs only once.
  const std::shared_ptr<const RequestBuilder> builder = std::move(deferredRequest_);
  deferredRequest_.reset();
  // The local pointer keeps the function alive while it runs, even if it sets a new deferred
  // request. An empty function is skipped, as calling it would throw.
  if (*builder) (*builder)(*this);
}

void suchparameter::SplitModelTexts() {
  // Rebuilt on every call, so the builders may call it again and again.
  modelTexts.clear();
  // Without a comma the list stays empty, even when Variante holds a single text.
  if (Variante.find(',') != std::string::npos) TextTool::Split(Variante, ",", modelTexts);
}

// ---- Agent table texts -----------------------------------------------------------

std::string suchparameter::GetColumnText(int n, bool useDoubleCounting) const {
  // Columns count from 1. Price and mileage show the number the getters work out, so "(beliebig)"
  // appears as -1 in the mileage columns, while power and registration show the dialog's text
  // unchanged.
  switch (n) {
    case 1: return Agentname;
    case 2: return Marke;
    case 3: return Model;
    case 4: return std::to_string(GetPriceFrom());
    case 5: return std::to_string(GetPriceTo());
    case 6: return EZvon;
    case 7: return EZbis;
    case 8: return kwvon;
    case 9: return kwbis;
    case 10: return std::to_string(GetKmFrom());
    case 11: return std::to_string(GetKmTo());
    case 12: return PLZ;
    case 13: return PLZUmkreis;
    case 14:
      return std::to_string(useDoubleCounting ? static_cast<long long>(newHits) + stockHits : newHits);
    case 15: return std::to_string(state.load());
    case 16: return Boerse;
    case 17: return Agentaktiv == 1 ? "JA" : "NEIN";
    default: return "zero";
  }
}

std::string suchparameter::GetHitCountText(const HitCountOptions& o) const {
  // Suppressed hits of the run are taken off the stock count, not off the new hits. With 3 new, 10
  // stock and 20 loaded hits, and 2 and 5 hidden duplicates, stock becomes 8 and loaded 15. The
  // text is then "26" without double counting, "3 [8] / 15" with it and loading on start-up, and
  // "3 / 8" with it alone.
  long long stock = stockHits;
  long long loaded = loadedHits;
  if (!o.showSuppressedDuplicates) {
    stock -= suppressedDuplicates;
    loaded -= loadedSuppressedDuplicates;
  }
  if (!o.showSuppressedSpareParts) {
    stock -= suppressedSpareParts;
    loaded -= loadedSuppressedSpareParts;
  }
  if (!o.showSuppressedZipFilter) {
    stock -= suppressedZip;
    loaded -= loadedSuppressedZip;
  }
  const long long fresh = newHits;
  if (!o.useDoubleCounting) return std::to_string(fresh + stock + loaded);
  if (o.loadVehiclesOnStartup)
    return std::to_string(fresh) + " [" + std::to_string(stock) + "] / " + std::to_string(loaded);
  return std::to_string(fresh) + " / " + std::to_string(stock);
}

std::string suchparameter::GetStateText() const {
  // States 1 and 2 share a text, as do 5 and 6; only GetStateColour tells them apart, so a new
  // state needs a case in both methods.
  switch (state.load()) {
    case 0: return "erzeugt";
    case 1:
    case 2: return "gestartet";
    case 3: return "Fehler!";
    case 4: return "angehalten";
    case 5:
    case 6: return "zuviele";
    case 7: return "Bad Request";
    case 8: return "überarbeiten";
    default: return {};
  }
}

COLORREF suchparameter::GetStateColour() const {
  switch (state.load()) {
    case 1: return kColorSignalRed;
    case 2:
    case 6: return kColorGreen;
    case 3:
    case 5:
    case 7: return kColorAmber;
    case 4: return kColorLightGrey;
    case 8: return kColorBlue;
    default: return kWhite;
  }
}

std::string suchparameter::GetColourText() const { return ColourToText(Agentenfarbe); }

void suchparameter::SetColourFromText(const std::string& text) { Agentenfarbe = TextToColour(text); }

// ---- Hit counters ------------------------------------------------------------------

void suchparameter::CountHit(int foundType) {
  // Any type other than 1 counts as a stock hit.
  if (foundType == 1)
    ++newHits;
  else
    ++stockHits;
}

void suchparameter::CountLoaded() { ++loadedHits; }

// Takes off no suppressed hits, so it can be higher than the sum GetHitCountText shows.
int suchparameter::GetHitTotal() const { return newHits + stockHits + loadedHits; }

// ---- Vehicle ids ------------------------------------------------------------------------

bool suchparameter::IsInStockIds(const std::string& key) const { return stockIds_.ContainsKey(key); }

bool suchparameter::IsInRunIds(const std::string& key) const { return runIds_.ContainsKey(key); }

bool suchparameter::AddKnownId(const std::string& id, bool alsoThisRun) {
  const std::string key = KnownIdIndex::KeyOf(id);
  std::lock_guard<std::mutex> lock(knownIdsLock);
  // Check and insertion happen under one lock, so when two threads bring the same new id, just one
  // of them gets false. The result tells whether the stock list held the id before this call; the
  // run list does not affect it.
  const bool known = IsInStockIds(key);
  if (!known) {
    stockIds_.Add(id, key);
  }
  // An id already in stock is still entered for the run; otherwise CollectMissingIds would report
  // it as missing.
  if (alsoThisRun && !IsInRunIds(key)) {
    runIds_.Add(id, key);
  }
  return known;
}

void suchparameter::ForgetKnownId(const std::string& id) {
  const std::string key = KnownIdIndex::KeyOf(id);
  std::lock_guard<std::mutex> lock(knownIdsLock);
  // The result of the last CollectMissingIds is not touched and may still name the id until the
  // next call.
  stockIds_.EraseKey(key);
  runIds_.EraseKey(key);
}

// Asking also records the hash, so a second question about the same one answers true.
bool suchparameter::IsKnownStockHash(const std::string& hash) { return !seenStockHashes.InsertIfAbsent(hash); }

bool suchparameter::IsMissingId(const std::string& id) const {
  std::lock_guard<std::mutex> lock(knownIdsLock);
  return missingSet_.count(id) != 0;
}

std::string suchparameter::CollectMissingIds() {
  std::lock_guard<std::mutex> lock(knownIdsLock);
  // Holds views into runIds_, not copies, so it is valid only while the lock keeps that list
  // unchanged.
  std::unordered_set<std::string_view> run;
  for (std::size_t i = 0; i < runIds_.size(); ++i) run.insert(runIds_[i]);
  // Rebuilt on every call, so a second call does not count the ids twice.
  missingIds_.clear();
  missingSet_.clear();
  // Stock A, B, C and run B leave A and C missing, reported as "2 von 3". missingIds_ keeps the
  // stock order for the report, and missingSet_ serves the lookups of IsMissingId.
  for (std::size_t i = 0; i < stockIds_.size(); ++i) {
    const std::string_view id = stockIds_[i];
    if (run.count(id)) continue;
    missingIds_.emplace_back(id);
    missingSet_.emplace(id);
  }
  std::string report = "Folgende IDs aus dem gespeicherten Bestand fehlen jetzt\n\n";
  for (const std::string& id : missingIds_) report += "\n" + id;
  report += "\n\nDas sind " + std::to_string(missingIds_.size()) + " von " + std::to_string(stockIds_.size());
  return report;
}

std::vector<std::string> suchparameter::GetStockIds() const {
  std::lock_guard<std::mutex> lock(knownIdsLock);
  return stockIds_.Copy();
}

std::vector<std::string> suchparameter::GetRunIds() const {
  std::lock_guard<std::mutex> lock(knownIdsLock);
  return runIds_.Copy();
}

std::vector<std::string> suchparameter::GetMissingIds() const {
  std::lock_guard<std::mutex> lock(knownIdsLock);
  return missingIds_;
}

// ---- The id as other threads read it ----------------------------------------------------

std::string suchparameter::GetId() const {
  std::lock_guard<std::mutex> lock(textLock_);
  return ID;
}

bool suchparameter::IsRetired() const {
  // The flag answers without the lock; the ID is compared as well, so a record given "000" without
  // MarkRetired also counts as retired.
  if (retired_.load()) return true;
  std::lock_guard<std::mutex> lock(textLock_);
  return ID == "000";
}

void suchparameter::MarkRetired() {
  // Set before waiting for the lock, so IsRetired already answers true while another thread still
  // holds the texts.
  retired_.store(true);
  std::lock_guard<std::mutex> lock(textLock_);
  ID = "000";
}

// ---- Texts of the search thread ----------------------------------------------------------

std::string suchparameter::GetProgressText() const {
  std::lock_guard<std::mutex> lock(textLock_);
  return progressText_;
}

void suchparameter::SetProgressText(std::string text) {
  std::lock_guard<std::mutex> lock(textLock_);
  progressText_ = std::move(text);
}

std::string suchparameter::GetTotalsText() const {
  std::lock_guard<std::mutex> lock(textLock_);
  return totalsText_;
}

void suchparameter::SetTotalsText(std::string text) {
  std::lock_guard<std::mutex> lock(textLock_);
  totalsText_ = std::move(text);
}

std::string suchparameter::GetCommandText() const {
  switch (command.load()) {
    case AgentCommand::Break: return "break";
    case AgentCommand::Suspend: return "suspend";
    default: return {};
  }
}

AgentCommand suchparameter::CommandFromText(const std::string& text) {
  // Matches the exact lower-case words GetCommandText returns; any other text, the empty one
  // included, means no command.
  if (text == "break") return AgentCommand::Break;
  if (text == "suspend") return AgentCommand::Suspend;
  return AgentCommand::None;
}
