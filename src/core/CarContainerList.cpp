#include "core/CarContainerList.h"

#include "core/Convert.h"
#include "core/DateText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/HitText.h"
#include "core/RecordConvert.h"
#include "platform/Cp1252.h"

using record_convert::RemoveAll;
using record_convert::ReplaceAll;
using record_convert::Trim;

CarContainerList theHitContainer;
SourceReaderRecord theBcaReaderRecord;
SourceReaderRecord theEasyautosaleReaderRecord;

// ---- Hit container -------------------------------------------------------------

void CarContainerList::SetLimit(int maximum, int dropCount) {
  maxHits_ = maximum;
  dropCount_ = dropCount;
}

void CarContainerList::AddLimited(CarContainerPtr record) {
  if (!record) return;
  if (!record->sortKeys.valid) record->UpdateSortKeys();
  const long long size = static_cast<long long>(hits_.size() - holes_);
  if (maxHits_ > 0 && size >= maxHits_) {
    // Room for the new hit, at least one, and no fewer than the drop count.
    const long long needed = size - maxHits_ + 1;
    const int toDrop = static_cast<int>(std::max<long long>({needed, dropCount_, 1}));
    CarContainerArray dropped;
    DropOldestInto(toDrop, dropped);
    if (static_cast<int>(dropped.size()) < toDrop) DropOldestStockInto(toDrop - static_cast<int>(dropped.size()), dropped);
    // Gaps are closed once they make up a quarter of the list, so each
    // dropped hit costs a few moves rather than a shift of the whole list.
    if (holes_ > 0 && holes_ * 4 >= hits_.size()) Compact();
    if (!dropped.empty() && ownerWindow_) ownerWindow_->OnHitsDropped(dropped);
  }
  hits_.push_back(std::move(record));
}

const CarContainerArray& CarContainerList::GetArray() const {
  Compact();
  return hits_;
}

std::size_t CarContainerList::GetCount() const { return hits_.size() - holes_; }

void CarContainerList::Compact() const {
  if (holes_ == 0) return;
  std::size_t liveBeforeNew = 0, liveBeforeStock = 0;
  auto out = hits_.begin();
  for (auto in = hits_.begin(); in != hits_.end(); ++in) {
    if (!*in) continue;
    const std::size_t index = static_cast<std::size_t>(in - hits_.begin());
    if (index < newScan_) ++liveBeforeNew;
    if (index < stockScan_) ++liveBeforeStock;
    if (out != in) *out = std::move(*in);
    ++out;
  }
  hits_.erase(out, hits_.end());
  holes_ = 0;
  newScan_ = liveBeforeNew;
  stockScan_ = liveBeforeStock;
}

void CarContainerList::AfterRemoval() {
  // Positions moved: the scans for the oldest hits start from the front again.
  newScan_ = 0;
  stockScan_ = 0;
}

void CarContainerList::DropOldestInto(int count, CarContainerArray& dropped) {
  int removed = 0;
  std::size_t i = newScan_;
  for (; i < hits_.size() && removed < count; ++i) {
    CarContainerPtr& h = hits_[i];
    if (!h || h->FoundType == CarContainerFoundStock) continue;
    dropped.push_back(std::move(h));
    h = nullptr;
    ++holes_;
    ++removed;
  }
  newScan_ = i;
}

void CarContainerList::DropOldestStockInto(int count, CarContainerArray& dropped) {
  int removed = 0;
  std::size_t i = stockScan_;
  for (; i < hits_.size() && removed < count; ++i) {
    CarContainerPtr& h = hits_[i];
    if (!h || h->FoundType != CarContainerFoundStock) continue;
    dropped.push_back(std::move(h));
    h = nullptr;
    ++holes_;
    ++removed;
  }
  stockScan_ = i;
}

int CarContainerList::DropOldest(int first, int last) {
  if (last <= first) return 0;
  CarContainerArray dropped;
  DropOldestInto(last - first, dropped);
  Compact();
  return static_cast<int>(dropped.size());
}

void CarContainerList::AddEasyautosale(CarContainerPtr record) {
  std::lock_guard<std::mutex> lock(easyautosaleLock_);
  easyautosaleHits_.push_back(std::move(record));
  easyautosaleLoaded_ = true;
}

CarContainerArray CarContainerList::GetEasyautosaleArray() const {
  std::lock_guard<std::mutex> lock(easyautosaleLock_);
  return easyautosaleHits_;
}

int CarContainerList::GetEasyautosaleCount() const {
  std::lock_guard<std::mutex> lock(easyautosaleLock_);
  return static_cast<int>(easyautosaleHits_.size());
}

bool CarContainerList::RemoveByAgent(const std::string& agentId, bool stockOnly) {
  Compact();
  std::erase_if(hits_, [&](const CarContainerPtr& h) {
    return h && h->AgentID == agentId && (!stockOnly || h->FoundType == CarContainerFoundStock);
  });
  AfterRemoval();
  return true;
}

bool CarContainerList::RemoveByGuid(const CarContainer& record) {
  Compact();
  const auto it = std::find_if(hits_.begin(), hits_.end(),
                               [&](const CarContainerPtr& h) { return h && h->guid == record.guid; });
  if (it != hits_.end()) {
    hits_.erase(it);
    AfterRemoval();
  }
  return true;
}

namespace {

// The records of a selection in an open-addressing table (a record selected
// twice is in it twice), for one pass over the list: lookups without an
// allocation each, in a table of a pointer per slot.
class SelectedRecords {
 public:
  explicit SelectedRecords(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    slots_.assign(capacity, 0);
  }
  void Add(const CarContainer* record) {
    std::size_t i = Start(record);
    while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = reinterpret_cast<std::uintptr_t>(record);
  }
  // Takes one entry of the record out; false when none is left.
  bool Take(const CarContainer* record) {
    const std::uintptr_t wanted = reinterpret_cast<std::uintptr_t>(record);
    for (std::size_t i = Start(record); slots_[i] != 0; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == wanted) {
        slots_[i] = kTaken;
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr std::uintptr_t kTaken = 1;  // no record lies at address 1
  std::size_t Start(const CarContainer* record) const {
    const std::uint64_t h = (reinterpret_cast<std::uintptr_t>(record) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 20) & (slots_.size() - 1);
  }
  std::vector<std::uintptr_t> slots_;
};

}  // namespace

int CarContainerList::RemoveSelection(const std::vector<const CarContainer*>& selection) {
  // A record's guid is its object's identity (a copy gets a new one and a
  // record is never assigned), so the pass compares objects and need not
  // read every listed record. How many entries each record still takes:
  // RemoveByGuid per selected row removes the first remaining entry, so a
  // record selected twice takes two.
  SelectedRecords wanted(selection.size());
  bool any = false;
  for (const CarContainer* r : selection) {
    if (!r) continue;
    wanted.Add(r);
    any = true;
  }
  if (!any) return 0;
  Compact();
  int removed = 0;
  std::erase_if(hits_, [&](const CarContainerPtr& h) {
    if (!wanted.Take(h.get())) return false;
    ++removed;
    return true;
  });
  if (removed > 0) AfterRemoval();
  return removed;
}

void CarContainerList::MarkSeen(const CarContainer* record, COLORREF colour) {
  if (!record) return;
  for (const CarContainerPtr& h : hits_) {
    if (h.get() == record) {
      h->Status = colour;
      h->seen = 1;
      return;
    }
  }
}

int CarContainerList::MarkSeenSelection(const std::vector<const CarContainer*>& selection, COLORREF colour) {
  std::unordered_set<const CarContainer*> wanted(selection.begin(), selection.end());
  wanted.erase(nullptr);
  if (wanted.empty()) return 0;
  int marked = 0;
  for (const CarContainerPtr& h : hits_) {
    if (!h || !wanted.erase(h.get())) continue;
    h->Status = colour;
    h->seen = 1;
    ++marked;
    if (wanted.empty()) break;
  }
  return marked;
}

CarContainerPtr CarContainerList::FindHit(const std::string& urlId, const std::string& agentId) const {
  for (const CarContainerPtr& h : hits_)
    if (h && h->URLID == urlId && h->AgentID == agentId) return h;
  return nullptr;
}

CarContainerPtr CarContainerList::FindByTagText(const std::string& text) const {
  return FindHit(GetTagValue(text, "URLID"), GetTagValue(text, "AGENTID"));
}

std::string CarContainerList::GetTagValue(const std::string& text, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return {};
  const std::size_t from = start + open.size();
  const std::size_t end = text.find(close, from);
  if (end == std::string::npos) return {};
  return DecodeHitValue(text.substr(from, end - from));
}

// ---- Sort list orders ------------------------------------------------------------

namespace {

// Text columns order by the trimmed, lower-cased text (byte order); number
// and date columns by the record's sort keys (HitSortKeys).
// Trimmed and lower-cased in one copy.
std::string TextKey(const std::string& value) {
  std::size_t b = 0, e = value.size();
  while (b < e && cp1252::IsSpace(value[b])) ++b;
  while (e > b && cp1252::IsSpace(value[e - 1])) --e;
  std::string key(value, b, e - b);
  cp1252::MakeLower(key);
  return key;
}

std::string NameKey(const CarContainer& h) { return TextKey(h.Autoname); }
std::string BodyKey(const CarContainer& h) { return TextKey(h.Aufbau); }
std::string FuelKey(const CarContainer& h) { return TextKey(h.Kraftstoff); }
std::string GearboxKey(const CarContainer& h) { return TextKey(h.Getriebeart); }
std::string ColourKey(const CarContainer& h) { return TextKey(h.Farbe); }
std::string PlaceKey(const CarContainer& h) { return TextKey(h.Ort); }
std::string MarketKey(const CarContainer& h) { return TextKey(h.Boerse); }
std::string PhoneKey(const CarContainer& h) {
  std::string t = h.Telefon;
  RemoveAll(t, "(");
  RemoveAll(t, ")");
  RemoveAll(t, " ");
  ReplaceAll(t, "+", "0");
  return TextKey(t);
}
std::string SourceKey(const CarContainer& h) { return TextKey(h.CurrentStatusText()); }

// A record whose keys were read keeps them; one that has none yet (a record
// compared before it was listed) has them read from its texts for the test.
long long PriceKey(const CarContainer& h) { return h.sortKeys.valid ? h.sortKeys.price : HitSortKeys::PriceOf(h.Preis); }
long long MileageKey(const CarContainer& h) {
  return h.sortKeys.valid ? h.sortKeys.mileage : HitSortKeys::UnitNumberOf(h.KM, "km");
}
long long PowerKey(const CarContainer& h) {
  return h.sortKeys.valid ? h.sortKeys.power : HitSortKeys::UnitNumberOf(h.KW, "kw");
}
long long DistanceKey(const CarContainer& h) {
  return h.sortKeys.valid ? h.sortKeys.distance : HitSortKeys::UnitNumberOf(h.Entfernung, "km");
}
long long DaysKey(const CarContainer& h) {
  return h.sortKeys.valid ? h.sortKeys.daysOnline : HitSortKeys::NumberOf(h.standtage);
}
long long FoundTimeKey(const CarContainer& h) {
  return h.sortKeys.valid ? h.sortKeys.foundTime : HitSortKeys::TimeOf(h.Uhrzeit);
}
long long RegistrationKey(const CarContainer& h) {
  return h.sortKeys.valid ? h.sortKeys.registration : HitSortKeys::MonthYearOf(h.EZ);
}
long long InspectionKey(const CarContainer& h) {
  return h.sortKeys.valid ? h.sortKeys.inspection : HitSortKeys::MonthYearOf(h.huDate);
}

using TextKeyOf = std::string (*)(const CarContainer&);
using NumberKeyOf = long long (*)(const CarContainer&);

template <TextKeyOf K>
bool TextAscending(const CarContainer& a, const CarContainer& b) {
  return K(a) < K(b);
}
template <TextKeyOf K>
bool TextDescending(const CarContainer& a, const CarContainer& b) {
  return K(b) < K(a);
}
template <NumberKeyOf K>
bool NumberAscending(const CarContainer& a, const CarContainer& b) {
  return K(a) < K(b);
}
template <NumberKeyOf K>
bool NumberDescending(const CarContainer& a, const CarContainer& b) {
  return K(b) < K(a);
}

struct Column {
  SortListOrder order;
  TextKeyOf text;      // set for text columns
  NumberKeyOf number;  // set for number and date columns
};

#define TAMARO_TEXT_COLUMN(caption, key) {{caption, &TextAscending<key>, &TextDescending<key>}, &key, nullptr}
#define TAMARO_NUMBER_COLUMN(caption, key) {{caption, &NumberAscending<key>, &NumberDescending<key>}, nullptr, &key}

const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      TAMARO_TEXT_COLUMN("Fahrzeugname", NameKey),
      TAMARO_NUMBER_COLUMN("Preis", PriceKey),
      TAMARO_TEXT_COLUMN("Aufbau", BodyKey),
      TAMARO_TEXT_COLUMN("Kraftstoffart", FuelKey),
      TAMARO_TEXT_COLUMN("Getriebeart", GearboxKey),
      TAMARO_TEXT_COLUMN("Farbe", ColourKey),
      TAMARO_TEXT_COLUMN("Ort", PlaceKey),
      TAMARO_TEXT_COLUMN("Autobörse", MarketKey),
      TAMARO_NUMBER_COLUMN("Erstzulassung", RegistrationKey),
      TAMARO_NUMBER_COLUMN("Hauptuntersuchung", InspectionKey),
      TAMARO_NUMBER_COLUMN("Kilometerstand", MileageKey),
      TAMARO_NUMBER_COLUMN("Leistung", PowerKey),
      TAMARO_NUMBER_COLUMN("Entfernung", DistanceKey),
      TAMARO_NUMBER_COLUMN("Standtage", DaysKey),
      TAMARO_NUMBER_COLUMN("Datum - Uhrzeit", FoundTimeKey),
      TAMARO_TEXT_COLUMN("Telefon", PhoneKey),
      TAMARO_TEXT_COLUMN("Quelle", SourceKey),
  };
  return columns;
}

#undef TAMARO_TEXT_COLUMN
#undef TAMARO_NUMBER_COLUMN

const Column* FindColumn(const std::string& caption) {
  for (const Column& c : Columns())
    if (caption == c.order.caption) return &c;
  return nullptr;
}

}  // namespace

const std::vector<SortListOrder>& SortListOrders() {
  static const std::vector<SortListOrder> orders = [] {
    std::vector<SortListOrder> v;
    for (const Column& c : Columns()) v.push_back(c.order);
    return v;
  }();
  return orders;
}

const SortListOrder* FindSortListOrder(const std::string& caption) {
  for (const SortListOrder& o : SortListOrders())
    if (caption == o.caption) return &o;
  return nullptr;
}

namespace {

// Sorts by precomputed keys with the original position as the last key, so
// that equal keys keep their order in both directions, then puts the records
// in that order.
int ThreeWay(long long a, long long b) { return a < b ? -1 : (a > b ? 1 : 0); }
int ThreeWay(const std::string& a, const std::string& b) { return a.compare(b); }

template <class Key>
void SortByKeys(CarContainerArray& hits, std::vector<std::pair<Key, std::uint32_t>>& keyed, bool ascending) {
  // One comparison of the keys per test (texts are compared once, not twice).
  if (ascending) {
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      const int c = ThreeWay(a.first, b.first);
      return c < 0 || (c == 0 && a.second < b.second);
    });
  } else {
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      const int c = ThreeWay(a.first, b.first);
      return c > 0 || (c == 0 && a.second < b.second);
    });
  }
  // Each position takes the record its key came from, cycle by cycle, in
  // place: no second list of 125,000 entries.
  constexpr std::uint32_t kPlaced = UINT32_MAX;
  for (std::uint32_t start = 0; start < keyed.size(); ++start) {
    if (keyed[start].second == kPlaced) continue;
    CarContainerPtr first = std::move(hits[start]);
    std::uint32_t at = start;
    for (;;) {
      const std::uint32_t from = keyed[at].second;
      keyed[at].second = kPlaced;
      if (from == start) {
        hits[at] = std::move(first);
        break;
      }
      hits[at] = std::move(hits[from]);
      at = from;
    }
  }
}

}  // namespace

bool SortHits(CarContainerArray& hits, const std::string& caption, bool ascending) {
  const Column* column = FindColumn(caption);
  if (!column) return false;
  const std::uint32_t n = static_cast<std::uint32_t>(hits.size());
  if (column->number) {
    std::vector<std::pair<long long, std::uint32_t>> keyed;
    keyed.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      // The records lie apart in memory: ask for a later one's keys early.
      if (i + 16 < n && hits[i + 16]) __builtin_prefetch(&hits[i + 16]->sortKeys);
      CarContainer* h = hits[i].get();
      if (h && !h->sortKeys.valid) h->UpdateSortKeys();
      keyed.emplace_back(h ? column->number(*h) : 0, i);
    }
    SortByKeys(hits, keyed, ascending);
  } else {
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) keyed.emplace_back(hits[i] ? column->text(*hits[i]) : std::string(), i);
    SortByKeys(hits, keyed, ascending);
  }
  return true;
}
