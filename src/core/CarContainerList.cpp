#include "core/CarContainerList.h"

#include "core/Convert.h"
#include "core/ConvertInternal.h"
#include "core/DateText.h"

#include <algorithm>
#include <array>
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
  // Room for the list up to its limit at once: growing it step by step
  // copies it into fresh memory again and again, each copy on the UI thread
  // while a hit is filed. Untouched room costs no memory.
  // Dropped hits leave gaps until they make up a quarter of the list (see
  // AddLimited), so the room covers the limit plus a third of it.
  constexpr std::size_t kRoomAtMost = std::size_t{1} << 18;
  if (maximum > 0) {
    const std::size_t limit = static_cast<std::size_t>(maximum);
    const std::size_t room = std::min(limit + limit / 3 + 2, kRoomAtMost);
    hits_.reserve(room);
    marks_.reserve(room);
  }
}

std::uint32_t CarContainerList::AgentNumber(std::string_view agentId) {
  const auto it = agentNumbers_.find(agentId);
  if (it != agentNumbers_.end()) return it->second;
  const auto number = static_cast<std::uint32_t>(agentIds_.size());
  agentIds_.emplace_back(agentId);
  agentNumbers_.emplace(agentIds_.back(), number);
  return number;
}

void CarContainerList::AddLimited(CarContainerPtr record) {
  if (!record) return;
  if (!record->sortKeys.valid) record->UpdateSortKeys();
  const long long size = static_cast<long long>(hits_.size() - holes_);
  if (maxHits_ > 0 && size >= maxHits_) {
    // Room for the new hit, at least one, and no fewer than the drop count.
    const long long needed = size - maxHits_ + 1;
    const int toDrop = static_cast<int>(std::max<long long>({needed, dropCount_, 1}));
    // The arrays of dropped hits keep their room from one overflow to the next.
    DroppedHits dropped = std::move(droppedRoom_);
    dropped.records.clear();
    dropped.marks.clear();
    dropped.agentIds = &agentIds_;
    DropOldestInto(toDrop, dropped);
    if (static_cast<int>(dropped.records.size()) < toDrop)
      DropOldestStockInto(toDrop - static_cast<int>(dropped.records.size()), dropped);
    // Gaps are closed once they make up a quarter of the list, so each
    // dropped hit costs a few moves rather than a shift of the whole list.
    if (holes_ > 0 && holes_ * 4 >= hits_.size()) Compact();
    if (!dropped.records.empty() && ownerWindow_) ownerWindow_->TakeDroppedHits(dropped);
    dropped.records.clear();
    dropped.marks.clear();
    droppedRoom_ = std::move(dropped);
  }
  const HitMark mark{AgentNumber(record->AgentID.view()), record->FoundType, record->SuppressionType};
  hits_.push_back(std::move(record));
  marks_.push_back(mark);
  ++adds_;
}

bool CarContainerList::Holds(const CarContainer* record) const {
  if (!record) return false;
  for (const CarContainerPtr& h : hits_)
    if (h.get() == record) return true;
  return false;
}

const CarContainerArray& CarContainerList::GetArray() const {
  Compact();
  return hits_;
}

std::size_t CarContainerList::GetCount() const { return hits_.size() - holes_; }

void CarContainerList::Compact() const {
  if (holes_ == 0) return;
  std::size_t liveBeforeNew = 0, liveBeforeStock = 0;
  std::size_t out = 0;
  for (std::size_t in = 0; in < hits_.size(); ++in) {
    if (!hits_[in]) continue;
    if (in < newScan_) ++liveBeforeNew;
    if (in < stockScan_) ++liveBeforeStock;
    if (out != in) {
      hits_[out] = std::move(hits_[in]);
      marks_[out] = marks_[in];
    }
    ++out;
  }
  hits_.resize(out);
  marks_.resize(out);
  holes_ = 0;
  newScan_ = liveBeforeNew;
  stockScan_ = liveBeforeStock;
}

void CarContainerList::AfterRemoval() {
  // Positions moved: the scans for the oldest hits start from the front again.
  newScan_ = 0;
  stockScan_ = 0;
}

// Both scans read the found types from the marks: the records themselves are
// the oldest in memory and no longer in any cache.
void CarContainerList::DropOldestInto(int count, DroppedHits& dropped) {
  int removed = 0;
  std::size_t i = newScan_;
  for (; i < hits_.size() && removed < count; ++i) {
    CarContainerPtr& h = hits_[i];
    if (!h || marks_[i].found == CarContainerFoundStock) continue;
    dropped.records.push_back(std::move(h));
    dropped.marks.push_back(marks_[i]);
    h = nullptr;
    ++holes_;
    ++removed;
  }
  newScan_ = i;
}

void CarContainerList::DropOldestStockInto(int count, DroppedHits& dropped) {
  int removed = 0;
  std::size_t i = stockScan_;
  for (; i < hits_.size() && removed < count; ++i) {
    CarContainerPtr& h = hits_[i];
    if (!h || marks_[i].found != CarContainerFoundStock) continue;
    dropped.records.push_back(std::move(h));
    dropped.marks.push_back(marks_[i]);
    h = nullptr;
    ++holes_;
    ++removed;
  }
  stockScan_ = i;
}

int CarContainerList::DropOldest(int first, int last) {
  if (last <= first) return 0;
  DroppedHits dropped;
  DropOldestInto(last - first, dropped);
  Compact();
  return static_cast<int>(dropped.records.size());
}

template <class Keep>
int CarContainerList::KeepOnly(Keep&& keep) {
  Compact();
  std::size_t out = 0;
  for (std::size_t in = 0; in < hits_.size(); ++in) {
    if (!keep(in)) continue;
    if (out != in) {
      hits_[out] = std::move(hits_[in]);
      marks_[out] = marks_[in];
    }
    ++out;
  }
  const int removed = static_cast<int>(hits_.size() - out);
  hits_.resize(out);
  marks_.resize(out);
  if (removed > 0) AfterRemoval();
  return removed;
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
  KeepOnly([&](std::size_t i) {
    const CarContainerPtr& h = hits_[i];
    return !(h && h->AgentID == agentId && (!stockOnly || h->FoundType == CarContainerFoundStock));
  });
  AfterRemoval();
  return true;
}

bool CarContainerList::RemoveByGuid(const CarContainer& record) {
  Compact();
  const auto it = std::find_if(hits_.begin(), hits_.end(),
                               [&](const CarContainerPtr& h) { return h && h->guid == record.guid; });
  if (it != hits_.end()) {
    marks_.erase(marks_.begin() + (it - hits_.begin()));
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
  return KeepOnly([&](std::size_t i) { return !wanted.Take(hits_[i].get()); });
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
// and date columns by the record's sort keys (HitSortKeys). A text key is
// appended to a buffer, so that SortHits can keep all of them in one.
void AppendTextKey(std::string& out, std::string_view value) {
  static const auto lower = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = cp1252::ToLower(static_cast<char>(c));
    return t;
  }();
  const std::size_t at = out.size();
  out.append(convert_detail::Trimmed(value));
  for (std::size_t i = at; i < out.size(); ++i) out[i] = lower[static_cast<unsigned char>(out[i])];
}

void NameKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.Autoname); }
void BodyKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.Aufbau); }
void FuelKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.Kraftstoff); }
void GearboxKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.Getriebeart); }
void ColourKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.Farbe); }
void PlaceKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.Ort); }
void MarketKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.Boerse); }
// The number without "(", ")" and blanks, "+" as "0".
void PhoneKey(std::string& out, const CarContainer& h) {
  const std::size_t from = out.size();
  for (char c : h.Telefon) {
    if (c == '(' || c == ')' || c == ' ') continue;
    out.push_back(c == '+' ? '0' : c);
  }
  const std::string digits = out.substr(from);
  out.resize(from);
  AppendTextKey(out, digits);
}
void SourceKey(std::string& out, const CarContainer& h) { AppendTextKey(out, h.CurrentStatusText()); }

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

using TextKeyOf = void (*)(std::string& out, const CarContainer&);
using NumberKeyOf = long long (*)(const CarContainer&);

template <TextKeyOf K>
std::string TextKeyString(const CarContainer& h) {
  std::string key;
  K(key, h);
  return key;
}
template <TextKeyOf K>
bool TextAscending(const CarContainer& a, const CarContainer& b) {
  return TextKeyString<K>(a) < TextKeyString<K>(b);
}
template <TextKeyOf K>
bool TextDescending(const CarContainer& a, const CarContainer& b) {
  return TextKeyString<K>(b) < TextKeyString<K>(a);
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
  // The field a text column reads and its characters, where it reads one
  // (SortHits asks for them ahead of time).
  const void* (*field)(const CarContainer&);
  const char* (*fieldText)(const CarContainer&);
};

template <auto Member>
const void* FieldOf(const CarContainer& h) {
  return &(h.*Member);
}
template <auto Member>
const char* FieldTextOf(const CarContainer& h) {
  return (h.*Member).data();
}

#define TAMARO_TEXT_COLUMN(caption, key, member)                                                \
  {{caption, &TextAscending<key>, &TextDescending<key>}, &key, nullptr, &FieldOf<member>, \
   &FieldTextOf<member>}
#define TAMARO_OTHER_TEXT_COLUMN(caption, key) \
  {{caption, &TextAscending<key>, &TextDescending<key>}, &key, nullptr, nullptr, nullptr}
#define TAMARO_NUMBER_COLUMN(caption, key) \
  {{caption, &NumberAscending<key>, &NumberDescending<key>}, nullptr, &key, nullptr, nullptr}

const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      TAMARO_TEXT_COLUMN("Fahrzeugname", NameKey, &CarContainer::Autoname),
      TAMARO_NUMBER_COLUMN("Preis", PriceKey),
      TAMARO_TEXT_COLUMN("Aufbau", BodyKey, &CarContainer::Aufbau),
      TAMARO_TEXT_COLUMN("Kraftstoffart", FuelKey, &CarContainer::Kraftstoff),
      TAMARO_TEXT_COLUMN("Getriebeart", GearboxKey, &CarContainer::Getriebeart),
      TAMARO_TEXT_COLUMN("Farbe", ColourKey, &CarContainer::Farbe),
      TAMARO_TEXT_COLUMN("Ort", PlaceKey, &CarContainer::Ort),
      TAMARO_TEXT_COLUMN("Autobörse", MarketKey, &CarContainer::Boerse),
      TAMARO_NUMBER_COLUMN("Erstzulassung", RegistrationKey),
      TAMARO_NUMBER_COLUMN("Hauptuntersuchung", InspectionKey),
      TAMARO_NUMBER_COLUMN("Kilometerstand", MileageKey),
      TAMARO_NUMBER_COLUMN("Leistung", PowerKey),
      TAMARO_NUMBER_COLUMN("Entfernung", DistanceKey),
      TAMARO_NUMBER_COLUMN("Standtage", DaysKey),
      TAMARO_NUMBER_COLUMN("Datum - Uhrzeit", FoundTimeKey),
      TAMARO_OTHER_TEXT_COLUMN("Telefon", PhoneKey),
      TAMARO_OTHER_TEXT_COLUMN("Quelle", SourceKey),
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

// SortHits orders 16-byte entries (a key, the record's position) with a
// stable radix sort; the position never takes part in a comparison, the
// stable passes keep equal keys in their original order in both directions.
// Number columns sort their key once; text columns sort the first eight
// bytes of their keys, then each run of equal bytes by the next eight, and so
// on (texts compared as bytes, shorter before longer, as std::string does).
struct KeyedHit {
  std::uint64_t key;
  std::uint32_t at;  // position in the list before sorting
};

// Sorts entries by key with byte-wise stable counting passes, skipping the
// bytes in which all keys agree. `scratch` holds at least as many entries.
void RadixSort(KeyedHit* first, KeyedHit* last, KeyedHit* scratch) {
  const std::size_t n = static_cast<std::size_t>(last - first);
  if (n < 2) return;
  if (n <= 24) {  // insertion sort, stable
    for (KeyedHit* i = first + 1; i < last; ++i) {
      const KeyedHit v = *i;
      KeyedHit* j = i;
      for (; j > first && v.key < (j - 1)->key; --j) *j = *(j - 1);
      *j = v;
    }
    return;
  }
  std::uint32_t counts[8][256] = {};
  for (const KeyedHit* e = first; e < last; ++e)
    for (int b = 0; b < 8; ++b) ++counts[b][(e->key >> (8 * b)) & 0xFF];
  KeyedHit* from = first;
  KeyedHit* to = scratch;
  for (int b = 0; b < 8; ++b) {
    std::uint32_t* c = counts[b];
    if (c[(first->key >> (8 * b)) & 0xFF] == n) continue;  // every key has this byte
    std::uint32_t sum = 0;
    for (int d = 0; d < 256; ++d) {
      const std::uint32_t k = c[d];
      c[d] = sum;
      sum += k;
    }
    for (std::size_t i = 0; i < n; ++i) {
      const KeyedHit e = from[i];
      to[c[(e.key >> (8 * b)) & 0xFF]++] = e;
    }
    std::swap(from, to);
  }
  if (from != first) std::copy(from, from + n, first);
}

// A signed number as an unsigned key in the same order; reversed for a
// descending sort.
std::uint64_t NumberSortKey(long long value, bool ascending) {
  const std::uint64_t k = static_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << 63);
  return ascending ? k : ~k;
}

// The text keys of all records, one after the other in one buffer.
struct TextKeys {
  std::string bytes;
  std::vector<std::size_t> start;  // per position; start[n] ends the last

  std::string_view Of(std::uint32_t at) const {
    return std::string_view(bytes).substr(start[at], start[at + 1] - start[at]);
  }
  // Eight bytes of a key from `offset` on, the first as the highest, zeros
  // past its end; reversed for a descending sort.
  std::uint64_t Chunk(std::uint32_t at, std::size_t offset, bool ascending) const {
    const std::string_view key = Of(at);
    unsigned char eight[8] = {};
    if (offset < key.size()) std::memcpy(eight, key.data() + offset, std::min<std::size_t>(8, key.size() - offset));
    std::uint64_t k = 0;
    for (unsigned char c : eight) k = (k << 8) | c;
    return ascending ? k : ~k;
  }
};

// Sorts entries whose keys agree in their first `offset` bytes (keys that end
// earlier taken as followed by zero bytes) by their text keys.
void SortTextRun(KeyedHit* first, KeyedHit* last, KeyedHit* scratch, const TextKeys& keys, std::size_t offset,
                 bool ascending) {
  if (last - first <= 24 || offset >= 256) {
    // Few entries, or long equal beginnings: compare the texts (bounds the
    // depth of the eight-byte steps). Whole texts, as "ab" and "ab\0" agree
    // in every eight bytes taken so far.
    std::stable_sort(first, last, [&](const KeyedHit& a, const KeyedHit& b) {
      return ascending ? keys.Of(a.at) < keys.Of(b.at) : keys.Of(b.at) < keys.Of(a.at);
    });
    return;
  }
  // Runs of one and the same text are common (a few makes and models): they
  // are in order already.
  const std::string_view one = keys.Of(first->at);
  if (std::all_of(first + 1, last, [&](const KeyedHit& e) { return keys.Of(e.at) == one; })) return;
  for (KeyedHit* e = first; e < last; ++e) e->key = keys.Chunk(e->at, offset, ascending);
  RadixSort(first, last, scratch);
  for (KeyedHit* run = first; run < last;) {
    KeyedHit* end = run + 1;
    bool longer = keys.Of(run->at).size() > offset + 8;
    while (end < last && end->key == run->key) {
      longer = longer || keys.Of(end->at).size() > offset + 8;
      ++end;
    }
    if (end - run > 1) {
      if (longer) {
        SortTextRun(run, end, scratch, keys, offset + 8, ascending);
      } else {
        // The keys end within these eight bytes and agree on them: they
        // differ at most in trailing zero bytes, the shorter comes first.
        const auto shorter = [&](const KeyedHit& a, const KeyedHit& b) {
          const std::size_t la = keys.Of(a.at).size(), lb = keys.Of(b.at).size();
          return ascending ? la < lb : lb < la;
        };
        if (!std::is_sorted(run, end, shorter)) std::stable_sort(run, end, shorter);
      }
    }
    run = end;
  }
}

// Puts the records in the order of the sorted entries.
// The buffers of the sorts on one thread, kept between sorts: a list of
// 125,000 hits needs some megabytes of them, and fresh pages for each sort
// cost more than the sort itself.
struct SortWorkspace {
  std::vector<KeyedHit> keyed, scratch;
  TextKeys keys;
  CarContainerArray sorted;
};
SortWorkspace& ThisThreadsSortWorkspace() {
  thread_local SortWorkspace workspace;
  return workspace;
}

void PlaceInOrder(CarContainerArray& hits, const std::vector<KeyedHit>& keyed, CarContainerArray& sorted) {
  sorted.clear();
  sorted.reserve(hits.size());
  for (const KeyedHit& e : keyed) sorted.push_back(std::move(hits[e.at]));
  hits.swap(sorted);
  sorted.clear();  // the moved-from entries; the capacity stays for the next sort
}

}  // namespace

bool SortHits(CarContainerArray& hits, const std::string& caption, bool ascending) {
  const Column* column = FindColumn(caption);
  if (!column) return false;
  const std::uint32_t n = static_cast<std::uint32_t>(hits.size());
  SortWorkspace& work = ThisThreadsSortWorkspace();
  std::vector<KeyedHit>& keyed = work.keyed;
  std::vector<KeyedHit>& scratch = work.scratch;
  keyed.resize(n);
  scratch.resize(n);
  if (column->number) {
    for (std::uint32_t i = 0; i < n; ++i) {
      // The records lie apart in memory: ask for a later one's keys early.
      if (i + 16 < n && hits[i + 16]) __builtin_prefetch(&hits[i + 16]->sortKeys);
      CarContainer* h = hits[i].get();
      if (h && !h->sortKeys.valid) h->UpdateSortKeys();
      keyed[i] = {NumberSortKey(h ? column->number(*h) : 0, ascending), i};
    }
    RadixSort(keyed.data(), keyed.data() + n, scratch.data());
  } else {
    TextKeys& keys = work.keys;
    keys.bytes.clear();
    keys.start.resize(n + 1);
    keys.bytes.reserve(std::size_t{n} * 24);
    const auto field = column->field;
    const auto fieldText = column->fieldText;
    for (std::uint32_t i = 0; i < n; ++i) {
      // The field of a later record early, its text a little later.
      if (field && i + 16 < n && hits[i + 16]) __builtin_prefetch(field(*hits[i + 16]));
      if (fieldText && i + 8 < n && hits[i + 8]) __builtin_prefetch(fieldText(*hits[i + 8]));
      keys.start[i] = keys.bytes.size();
      if (hits[i]) column->text(keys.bytes, *hits[i]);
      keyed[i].at = i;
    }
    keys.start[n] = keys.bytes.size();
    SortTextRun(keyed.data(), keyed.data() + n, scratch.data(), keys, 0, ascending);
  }
  PlaceInOrder(hits, keyed, work.sorted);
  return true;
}
