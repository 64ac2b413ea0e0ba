/*
 * Turns the hits into the rows of the sort list: combo and search texts become a filter, the
 * selection keys pick the vehicles, and the result is filtered, sorted and cleared of suppressed
 * vehicles that the settings hide. One caption table supplies both the cell texts and the sort
 * keys. A limit of -1 means "no limit" from the reading of a combo through to the range check. The
 * selection rows, combo entries and control positions are returned as plain data for the window to
 * apply.
 */
#include "app/SortListBuilder.h"

#include <algorithm>

#include "config/ApplicationConfig.h"
#include "core/Convert.h"
#include "core/RecordConvert.h"
#include "core/RowRefill.h"
#include "platform/Cp1252.h"

// ---- Filter ---------------------------------------------------------------------

bool SortListFilter::Differs(const SortListFilter& o) const {
  // Compares the texts as typed, so "bmw" and "BMW" differ here although MatchesFilter treats them
  // alike. A field added to the filter has to be added here too, or a change in it goes unnoticed.
  return searchText != o.searchText || priceFrom != o.priceFrom || priceTo != o.priceTo || yearFrom != o.yearFrom ||
         yearTo != o.yearTo || mileageFrom != o.mileageFrom || mileageTo != o.mileageTo || powerFrom != o.powerFrom ||
         powerTo != o.powerTo || daysFrom != o.daysFrom || daysTo != o.daysTo;
}

// Copies the values, so a later change of the settings shows only after another call.
SortListSettings SortListSettings::FromConfig() {
  SortListSettings s;
  s.showSuppressedZip = theConfig.supress.ShowSuppressedZipFilterInSortlist;
  s.showSuppressedSpareParts = theConfig.supress.ShowSuppressedSparePartsInSortlist;
  s.showSuppressedDuplicates = theConfig.supress.ShowSuppressedDuplicatesInSortlist;
  s.markLoaded = theConfig.markLoadedVehicles;
  s.loadedColor = theConfig.loadedColor;
  s.markSuppressed = theConfig.markSuppressedVehicles;
  s.suppressedColor = theConfig.suppressedColor;
  return s;
}

// Case counts here, so callers fold both texts first. An empty part is found in every text.
bool SortListBuilder::ContainsText(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

using record_convert::RemoveAll;
using record_convert::Trim;

namespace {

std::string Folded(const std::string& text) { return cp1252::Lower(Trim(text)); }

// Both limits are included: from 1000 with to -1 lets 1000 pass and stops 999. The open limit is
// -1 and not 0, because 0 is a real choice for the days.
bool InRange(int value, int from, int to) { return (from == -1 || value >= from) && (to == -1 || value <= to); }

bool IsSuppressed(const CarContainer& v) { return v.SuppressionType != CarContainerSuppressionNone; }

}  // namespace

// The search text has to occur in one field; the five ranges must all hold.
bool SortListBuilder::MatchesFilter(const SortListFilter& f, const CarContainer& v) {
  if (!f.searchText.empty()) {
    const std::string part = Folded(f.searchText);
    const std::string_view fields[] = {v.Preis, v.EZ,      v.Aufbau, v.KM,          v.KW,         v.Farbe,
                                       v.Ort,   v.Telefon, v.Boerse, v.Getriebeart, v.Kraftstoff, v.huDate};
    // The display name is tried first, and the loop stops at the first match to save folding the
    // remaining fields.
    bool found = ContainsText(Folded(v.GetDisplayName()), part);
    for (const std::string_view field : fields) {
      if (found) break;
      found = ContainsText(Folded(std::string(field)), part);
    }
    if (!found) return false;
  }
  // The ranges compare the vehicle's numeric values, while the search above looks at its texts.
  return InRange(v.GetPriceValue(), f.priceFrom, f.priceTo) &&
         InRange(v.GetMileageValue(), f.mileageFrom, f.mileageTo) &&
         InRange(v.GetPowerValue(), f.powerFrom, f.powerTo) &&
         InRange(v.GetDaysOnlineValue(), f.daysFrom, f.daysTo) &&
         InRange(v.GetRegistrationYear(), f.yearFrom, f.yearTo);
}

// A suppression type without a setting of its own stays visible, as does a vehicle that is not
// suppressed.
bool SortListBuilder::IsHiddenSuppressed(const CarContainer& v) const {
  switch (v.SuppressionType) {
    case CarContainerSuppressionZipFilter: return !settings_.showSuppressedZip;
    case CarContainerSuppressionSparePart: return !settings_.showSuppressedSpareParts;
    case CarContainerSuppressionDuplicate: return !settings_.showSuppressedDuplicates;
    default: return false;
  }
}

// The first key decides whether one of the four fixed lists is meant; further keys then have no
// effect. Otherwise the keys are agent ids, taken one after the other, and they have to be
// distinct: an id given twice lists its vehicles twice.
CarContainerArray SortListBuilder::BuildList(const std::vector<std::string>& keys, const CarContainerArray& hits) const {
  CarContainerArray out;
  out.reserve(hits.size());
  const std::string first = keys.empty() ? std::string() : keys.front();
  const bool all = !filter_ || filter_->IsEmpty();
  // With all set, the filter is not touched, so a missing filter is not dereferenced.
  const auto passes = [this, all](const CarContainer& v) { return all || MatchesFilter(*filter_, v); };
  const auto take = [&](auto&& selects) {
    for (const CarContainerPtr& v : hits)
      if (v && selects(*v) && passes(*v)) out.push_back(v);
  };
  // Only this list leaves out suppressed vehicles by itself. The lists of new vehicles and of
  // agents still contain them, and ShowList removes those the settings hide.
  if (first == kSortListComplete) take([](const CarContainer& v) { return !IsSuppressed(v); });
  else if (first == kSortListNew) take([](const CarContainer& v) { return v.FoundType == CarContainerFoundNew; });
  else if (first == kSortListNewStock) take([](const CarContainer& v) { return v.FoundType == CarContainerFoundStock; });
  else if (first == kSortListSuppressed) take(IsSuppressed);
  else
    for (const std::string& key : keys) take([&key](const CarContainer& v) { return v.AgentID == key; });
  SortVehicles(out);
  return out;
}

// Lists the duplicates whatever showSuppressedDuplicates says; only the filter narrows them.
CarContainerArray SortListBuilder::BuildDuplicateList(const CarContainerArray& hits) const {
  CarContainerArray out;
  for (const CarContainerPtr& v : hits)
    if (v && v->SuppressionType == CarContainerSuppressionDuplicate && (!filter_ || MatchesFilter(*filter_, *v)))
      out.push_back(v);
  SortVehicles(out);
  return out;
}

void SortListBuilder::SortVehicles(CarContainerArray& vehicles) const { SortHits(vehicles, sortKey_, ascending_); }

SortListShown SortListBuilder::ShowList(const std::vector<std::string>& keys, const CarContainerArray& hits) const {
  SortListShown shown;
  shown.vehicles = BuildList(keys, hits);
  // The list of suppressed vehicles is exempt, as hiding would remove the very rows it was asked
  // for. No row states are filled in for it, so a caller cannot count on one per row.
  if (keys.empty() || keys.front() != kSortListSuppressed) {
    // One pass in row order: the kept vehicles move up, and each leaves
    // its row state while its record is at hand.
    CarContainerArray& rows = shown.vehicles;
    shown.rowStates.reserve(rows.size());
    // Both the number of rows kept and the next free place. With A, hidden B and C, A stays at 0,
    // C moves to 1, kept ends at 2 and hidden becomes 3 - 2 = 1.
    std::size_t kept = 0;
    for (CarContainerPtr& v : rows) {
      if (IsHiddenSuppressed(*v)) continue;
      // Read before the move below, which may leave v empty.
      shown.rowStates.push_back(RowRefillStateOf(*v));
      // Until the first hidden row, source and target are the same element and nothing has to
      // move.
      if (&rows[kept] != &v) rows[kept] = std::move(v);
      ++kept;
    }
    // Counted before the erase, while rows still has its full length.
    shown.hidden = static_cast<int>(rows.size() - kept);
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
  }
  shown.counterText = "Angezeigte Fahrzeuge: " + std::to_string(shown.vehicles.size());
  if (shown.hidden > 0) shown.counterText += "    Unterdrückte Fahrzeuge: " + std::to_string(shown.hidden);
  return shown;
}

// ---- Rows and columns ---------------------------------------------------------------

COLORREF SortListRowTextColour(const CarContainer& v, const SortListSettings& s) {
  // 0 is black, the colour of an unmarked row. The suppressed colour is set afterwards and so wins
  // over the loaded colour when both apply.
  COLORREF colour = v.FoundType == CarContainerFoundLoaded && s.markLoaded ? s.loadedColor : 0;
  if (IsSuppressed(v) && s.markSuppressed) colour = s.suppressedColor;
  return colour;
}

namespace {

// Ties a column's caption to its sort key and to the function that reads its text; the two names
// may differ, as with "km" and "Kilometerstand".
struct CaptionCell {
  const char* caption;
  const char* sortKey;
  std::string (*text)(const CarContainer&);
};
// Apart from "Quelle", each sort key here is also an entry of SortComboEntries; the spelling has
// to stay the same in both. An empty "Standtage" is shown as one blank.
const CaptionCell kCaptionCells[] = {
    {"Datum - Uhrzeit", "Datum - Uhrzeit", [](const CarContainer& v) -> std::string { return v.Uhrzeit; }},
    {"Fahrzeugname", "Fahrzeugname", [](const CarContainer& v) -> std::string { return v.Autoname; }},
    {"Preis", "Preis", [](const CarContainer& v) -> std::string { return v.Preis; }},
    {"EZ", "Erstzulassung", [](const CarContainer& v) -> std::string { return v.EZ; }},
    {"Aufbau", "Aufbau", [](const CarContainer& v) -> std::string { return v.Aufbau; }},
    {"km", "Kilometerstand", [](const CarContainer& v) -> std::string { return v.KM; }},
    {"kW", "Leistung", [](const CarContainer& v) -> std::string { return v.KW; }},
    {"Farbe", "Farbe", [](const CarContainer& v) -> std::string { return v.Farbe; }},
    {"Ort", "Ort", [](const CarContainer& v) -> std::string { return v.Ort; }},
    {"Telefon", "Telefon", [](const CarContainer& v) -> std::string { return v.Telefon; }},
    {"Autobörse", "Autobörse", [](const CarContainer& v) -> std::string { return v.Boerse; }},
    {"Entfernung", "Entfernung", [](const CarContainer& v) -> std::string { return v.Entfernung; }},
    {"Getriebeart", "Getriebeart", [](const CarContainer& v) -> std::string { return v.Getriebeart; }},
    {"Kraftstoff", "Kraftstoffart", [](const CarContainer& v) -> std::string { return v.Kraftstoff; }},
    {"HU", "Hauptuntersuchung", [](const CarContainer& v) -> std::string { return v.huDate; }},
    {"Standtage", "Standtage",
     [](const CarContainer& v) -> std::string { return v.standtage.empty() ? std::string(" ") : v.standtage; }},
    {"Quelle", "Quelle", [](const CarContainer& v) -> std::string { return v.GetStatusText(); }},
};

// The caption has to match exactly, including case. Null for an unknown one, which both callers
// replace with a default.
const CaptionCell* FindCaption(const std::string& caption) {
  for (const CaptionCell& c : kCaptionCells)
    if (caption == c.caption) return &c;
  return nullptr;
}

}  // namespace

std::string SortListCellText(const CarContainer& v, const std::string& caption) {
  const CaptionCell* c = FindCaption(caption);
  return c ? c->text(v) : std::string();
}

std::string SortKeyOfCaption(const std::string& caption) {
  const CaptionCell* c = FindCaption(caption);
  // An unknown caption sorts by date, so the caller gets a usable key in any case.
  return c ? c->sortKey : "Datum - Uhrzeit";
}

// Another key starts ascending, the current one turns the direction round: choosing "Preis" after
// "Ort" sorts upwards, choosing it again downwards.
void ChooseSortKey(SortListBuilder& builder, const std::string& key) {
  if (key != builder.SortKey()) {
    builder.SetSortKey(key);
    builder.SetAscending(true);
  } else {
    builder.SetAscending(!builder.Ascending());
  }
}

// ---- Selection combo ------------------------------------------------------------------

std::vector<SortListSelectionRow> SortListSelectionRows(const AgentArray& agents, int hitTotal, int suppressedTotal,
                                                        const HitCountOptions& options) {
  // The order matters: SortListSelectionIndex takes row 1, the new vehicles, when nothing is
  // selected.
  std::vector<SortListSelectionRow> rows = {
      {"Alle Fahrzeuge", "", kSortListComplete, "Anzahl: " + std::to_string(hitTotal)},
      {"Alle neuen Fahrzeuge", "", kSortListNew, ""},
      {"Alle neuen Fahrzeuge im Bestand", "", kSortListNewStock, ""},
      {"Unterdrückte Inserate", "", kSortListSuppressed, "Anzahl: " + std::to_string(suppressedTotal)},
  };
  for (const auto& a : agents) {
    if (!a || a->visible != 1) continue;
    // A switched-off agent stays in the list as long as it has hits; an active one appears even
    // with none.
    if (a->Agentaktiv.load() == 0 && a->GetHitTotal() <= 0) continue;
    // The agent's id is the key that BuildList compares with the AgentID of each vehicle.
    rows.push_back({a->Agentname, a->Boerse, a->ID, "Anzahl: " + a->GetHitCountText(options)});
  }
  return rows;
}

int SortListSelectionIndex(const std::vector<SortListSelectionRow>& rows, const std::vector<std::string>& keys) {
  // No selection means the new vehicles in row 1, or -1 when the list is too short to have that
  // row.
  if (keys.empty()) return rows.size() > 1 ? 1 : -1;
  // Only the first key is looked up, so several selected agents show as the first of them. The
  // result is -1 when its row is not in the list, for example because the agent is no longer
  // visible.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].key == keys.front()) return static_cast<int>(i);
  return -1;
}

// ---- Combos -----------------------------------------------------------------------------

const std::vector<std::string>& SortComboEntries() {
  static const std::vector<std::string> entries = {
      "Datum - Uhrzeit", "Fahrzeugname", "Preis",         "Erstzulassung", "Leistung",          "Kilometerstand",
      "Aufbau",          "Farbe",        "Getriebeart",   "Kraftstoffart", "Ort",               "Entfernung",
      "Telefon",         "Hauptuntersuchung", "Standtage", "Autobörse"};
  return entries;
}

namespace {

// The last value is included when the step meets it: 1000 to 9500 by 500 gives 18 entries.
void Steps(std::vector<std::string>& out, int from, int to, int step) {
  for (int v = from; v <= to; v += step) out.push_back(FormatThousandsInt(v));
}

}  // namespace

std::vector<std::string> SortListRangeEntries(SortListRange range, int currentYear) {
  // The first entry stands for "no limit" and is read back as -1. Numbers may be written with or
  // without thousands dots, since GetComboNumber removes them.
  std::vector<std::string> e = {kAnyValue};
  switch (range) {
    case SortListRange::Price:
      e.insert(e.end(), {"100", "500", "750"});
      Steps(e, 1000, 9500, 500);
      Steps(e, 10000, 16000, 1000);
      e.insert(e.end(), {"17.500", "18.000", "19.000", "20.000", "22.500", "25.000", "27.500"});
      Steps(e, 30000, 55000, 5000);
      e.insert(e.end(), {"60.000", "65.000", "70.000", "80.000", "90.000", "100.000"});
      break;
    case SortListRange::Registration:
      // Newest year first; 2000 as the current year gives 41 entries down to 1960.
      for (int y = currentYear; y >= 1960; --y) e.push_back(std::to_string(y));
      break;
    case SortListRange::Mileage:
      e.insert(e.end(), {"5000", "7500", "10.000"});
      Steps(e, 15000, 50000, 5000);
      Steps(e, 60000, 100000, 10000);
      e.insert(e.end(), {"125.000", "150.000", "175.000", "200.000", "250.000", "300.000"});
      break;
    case SortListRange::Power:
      // The kW figure has to come first, followed by a blank, because GetPowerComboValue reads
      // only up to there.
      e.insert(e.end(), {"25 kW (34 PS)", "37 kW (50 PS)", "44 kW (60 PS)", "55 kW (75 PS)", "66 kW (90 PS)",
                         "74 kW (100 PS)", "85 kW (116 PS)", "96 kW (130 PS)", "110 kW (150 PS)", "147 kW (200 PS)",
                         "184 kW (250 PS)", "222 kW (302 PS)", "262 kW (356 PS)", "296 kW (402 PS)",
                         "333 kW (453 PS)"});
      break;
    case SortListRange::Days:
      for (int d = 0; d <= 300; d += 30) e.push_back(std::to_string(d));
      break;
  }
  return e;
}

// " 12.500 " is trimmed, loses its dot and becomes 12500. Empty text and the any entry give -1
// before a conversion is tried.
int GetComboNumber(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty() || t == kAnyValue) return -1;
  RemoveAll(t, ".");
  return static_cast<int>(TextToLongSafe2(t));
}

// "110 kW (150 PS)" is cut at the first blank and gives 110; a typed "75" has no blank and is
// taken whole. Without the trim, a blank in front would leave an empty part and so -1.
int GetPowerComboValue(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty() || t == kAnyValue) return -1;
  return GetComboNumber(t.substr(0, t.find(' ')));
}

SortListFilter ReadSortListFilter(const std::string& searchText, const SortListRangeTexts& r, bool extended) {
  SortListFilter f;
  f.searchText = Trim(searchText);
  // Without the extended view the ranges keep their defaults, so texts left in those combos do not
  // filter unseen.
  if (!extended) return f;
  f.priceFrom = GetComboNumber(r[0]);
  f.priceTo = GetComboNumber(r[1]);
  f.yearFrom = GetComboNumber(r[2]);
  f.yearTo = GetComboNumber(r[3]);
  f.mileageFrom = GetComboNumber(r[4]);
  f.mileageTo = GetComboNumber(r[5]);
  f.powerFrom = GetPowerComboValue(r[6]);
  f.powerTo = GetPowerComboValue(r[7]);
  f.daysFrom = GetComboNumber(r[8]);
  f.daysTo = GetComboNumber(r[9]);
  return f;
}

// ---- Layout -------------------------------------------------------------------------------

const std::array<const char*, 10>& SortListRangeLabels() {
  // In the order in which ReadSortListFilter takes its texts: each "von" at an even index, its
  // "bis" right after it.
  static const std::array<const char*, 10> labels = {
      "Preis von",        "Preis bis",        "Erstzulassung von", "Erstzulassung bis", "Laufleistung von",
      "Laufleistung bis", "Leistung von",     "Leistung bis",      "Standtage von",     "Standtage bis"};
  return labels;
}

// Each place is a control id with left, top, width and height; R and B serve as the width and
// height of the area. The search controls hang on the right edge: the direction button ends at 578
// and the search box starts at R - 178, so they stay apart when R is above 756.
std::vector<SortListPlace> SortListLayout(int R, int B, bool extended) {
  std::vector<SortListPlace> p = {
      {kSortDisplayMode, 5, 13, 36, 36},     {kSortRefresh, 53, 13, 36, 36},
      {kSortAgentsLabel, 101, 7, 220, 16},   {kSortSelectionCombo, 100, 23, 220, 23},
      {kSortSortLabel, 330, 7, 220, 16},     {kSortSortCombo, 330, 23, 220, 23},
      {kSortDirection, 555, 23, 23, 23},     {kSortFilterLabel, R - 178, 7, 150, 16},
      {kSortSearchEdit, R - 178, 23, 150, 23}, {kSortResetFilters, R - 24, 25, 21, 18},
  };
  if (extended) {
    p.push_back({kSortSeparator, 5, 55, R - 10, 2});
    // Left edges of the five range groups. Each is 152 wide, so the last one ends at 805 and needs
    // an area at least that wide.
    static const int lefts[5] = {5, 162, 329, 491, 653};
    for (int g = 0; g < 5; ++g) {
      // Group g owns the combos 2g and 2g + 1, and a label's id is its combo's id plus a fixed
      // offset. The lower combo ends at 121 + 23 = 144, above the list's top at 152.
      const int from = kSortRangeCombos[2 * g], to = kSortRangeCombos[2 * g + 1];
      p.push_back({from + kSortRangeLabelOffset, lefts[g], 65, 152, 16});
      p.push_back({from, lefts[g], 81, 152, 23});
      p.push_back({to + kSortRangeLabelOffset, lefts[g], 105, 152, 16});
      p.push_back({to, lefts[g], 121, 152, 23});
    }
  }
  const int top = extended ? 152 : 52;
  // Both lists get the same place, so only one of them should be visible at a time. With B = 600
  // and the extended view the height is 600 - 152 - 33 = 415; the list ends at 567, just above the
  // button at 571.
  p.push_back({kSortSingleList, 5, top, R - 10, B - top - 33});
  p.push_back({kSortMultiList, 5, top, R - 10, B - top - 33});
  p.push_back({kSortOk, R - 99, B - 29, 93, 23});
  p.push_back({kSortCounter, 6, B - 24, 314, 16});
  return p;
}
