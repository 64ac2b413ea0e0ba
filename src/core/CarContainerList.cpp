#include "core/CarContainerList.h"

#include "core/Convert.h"
#include "core/DateText.h"

#include <algorithm>
#include <tuple>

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
  const long long size = static_cast<long long>(hits_.size());
  if (maxHits_ > 0 && size >= maxHits_) {
    // Room for the new hit, at least one, and no fewer than the drop count.
    const long long needed = size - maxHits_ + 1;
    const int toDrop = static_cast<int>(std::max<long long>({needed, dropCount_, 1}));
    int dropped = DropOldest(0, toDrop);
    if (dropped < toDrop) dropped += DropOldestStock(toDrop - dropped);
    if (dropped > 0 && ownerWindow_) ownerWindow_->OnRecountAgentHits(0, 0);
  }
  hits_.push_back(std::move(record));
}

int CarContainerList::DropOldest(int first, int last) {
  if (last <= first) return 0;
  const int wanted = last - first;
  int removed = 0;
  // One pass: keep stock hits and everything behind the last removed hit.
  auto out = hits_.begin();
  for (auto in = hits_.begin(); in != hits_.end(); ++in) {
    const bool drop = removed < wanted && *in && (*in)->FoundType != CarContainerFoundStock;
    if (drop) {
      ++removed;
      continue;
    }
    if (out != in) *out = std::move(*in);
    ++out;
  }
  hits_.erase(out, hits_.end());
  return removed;
}

int CarContainerList::DropOldestStock(int count) {
  int removed = 0;
  auto out = hits_.begin();
  for (auto in = hits_.begin(); in != hits_.end(); ++in) {
    if (removed < count && (!*in || (*in)->FoundType == CarContainerFoundStock)) {
      ++removed;
      continue;
    }
    if (out != in) *out = std::move(*in);
    ++out;
  }
  hits_.erase(out, hits_.end());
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
  std::erase_if(hits_, [&](const CarContainerPtr& h) {
    return h && h->AgentID == agentId && (!stockOnly || h->FoundType == CarContainerFoundStock);
  });
  return true;
}

bool CarContainerList::RemoveByGuid(const CarContainer& record) {
  const auto it = std::find_if(hits_.begin(), hits_.end(),
                               [&](const CarContainerPtr& h) { return h && h->guid == record.guid; });
  if (it != hits_.end()) hits_.erase(it);
  return true;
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

// One sort key for every column kind, compared member by member: a tier
// (for month-year texts: valid dates, then "neu", then the rest), two numbers
// and a text. Comparing such tuples is always a strict weak ordering.
struct SortKey {
  int tier = 0;
  long long major = 0;
  long long minor = 0;
  std::string text;

  bool operator<(const SortKey& o) const {
    return std::tie(tier, major, minor, text) < std::tie(o.tier, o.major, o.minor, o.text);
  }
};

SortKey TextKey(const std::string& value) {
  SortKey k;
  k.text = cp1252::Lower(Trim(value));
  return k;
}

SortKey NumberKey(long long value) {
  SortKey k;
  k.major = value;
  return k;
}

// MM/YY: valid five-character texts in calendar order (yy of 30 and more in
// the 1900s), then "neu" (so it stands before an empty text), then every other
// text.
SortKey MonthYearKey(const std::string& value) {
  SortKey k;
  if (value.size() == 5) {
    const long yy = TextToLongCaught(value.substr(3, 2));
    k.major = yy >= 30 ? 1900 + yy : 2000 + yy;
    k.minor = TextToLongCaught(value.substr(0, 2));
  } else {
    k.tier = cp1252::Lower(value) == "neu" ? 1 : 2;
  }
  return k;
}

SortKey NameKey(const CarContainer& h) { return TextKey(h.Autoname); }
SortKey PriceKey(const CarContainer& h) {
  return NumberKey(TextToLongSafe2(CarContainer::NormalizePriceText(h.Preis)));
}
SortKey BodyKey(const CarContainer& h) { return TextKey(h.Aufbau); }
SortKey FuelKey(const CarContainer& h) { return TextKey(h.Kraftstoff); }
SortKey GearboxKey(const CarContainer& h) { return TextKey(h.Getriebeart); }
SortKey ColourKey(const CarContainer& h) { return TextKey(h.Farbe); }
SortKey PlaceKey(const CarContainer& h) { return TextKey(h.Ort); }
SortKey MarketKey(const CarContainer& h) { return TextKey(h.Boerse); }
SortKey RegistrationKey(const CarContainer& h) { return MonthYearKey(h.EZ); }
SortKey InspectionKey(const CarContainer& h) { return MonthYearKey(h.huDate); }
SortKey MileageKey(const CarContainer& h) {
  return NumberKey(TextToLongSafe2(CarContainer::NormalizeUnitText(h.KM, "km")));
}
SortKey PowerKey(const CarContainer& h) {
  return NumberKey(TextToLongSafe2(CarContainer::NormalizeUnitText(h.KW, "kw")));
}
SortKey DistanceKey(const CarContainer& h) {
  return NumberKey(TextToLongSafe2(CarContainer::NormalizeUnitText(h.Entfernung, "km")));
}
SortKey DaysKey(const CarContainer& h) { return NumberKey(TextToLongSafe2(h.standtage)); }
SortKey FoundTimeKey(const CarContainer& h) { return NumberKey(ParseDateTime(h.Uhrzeit)); }
SortKey PhoneKey(const CarContainer& h) {
  std::string t = h.Telefon;
  RemoveAll(t, "(");
  RemoveAll(t, ")");
  RemoveAll(t, " ");
  ReplaceAll(t, "+", "0");
  return TextKey(t);
}
SortKey SourceKey(const CarContainer& h) { return TextKey(h.CurrentStatusText()); }

using KeyOf = SortKey (*)(const CarContainer&);

template <KeyOf K>
bool Ascending(const CarContainer& a, const CarContainer& b) {
  return K(a) < K(b);
}
template <KeyOf K>
bool Descending(const CarContainer& a, const CarContainer& b) {
  return K(b) < K(a);
}

struct Column {
  SortListOrder order;
  KeyOf key;
};

#define TAMARO_COLUMN(caption, key) {{caption, &Ascending<key>, &Descending<key>}, &key}

const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      TAMARO_COLUMN("Fahrzeugname", NameKey),
      TAMARO_COLUMN("Preis", PriceKey),
      TAMARO_COLUMN("Aufbau", BodyKey),
      TAMARO_COLUMN("Kraftstoffart", FuelKey),
      TAMARO_COLUMN("Getriebeart", GearboxKey),
      TAMARO_COLUMN("Farbe", ColourKey),
      TAMARO_COLUMN("Ort", PlaceKey),
      TAMARO_COLUMN("Autobörse", MarketKey),
      TAMARO_COLUMN("Erstzulassung", RegistrationKey),
      TAMARO_COLUMN("Hauptuntersuchung", InspectionKey),
      TAMARO_COLUMN("Kilometerstand", MileageKey),
      TAMARO_COLUMN("Leistung", PowerKey),
      TAMARO_COLUMN("Entfernung", DistanceKey),
      TAMARO_COLUMN("Standtage", DaysKey),
      TAMARO_COLUMN("Datum - Uhrzeit", FoundTimeKey),
      TAMARO_COLUMN("Telefon", PhoneKey),
      TAMARO_COLUMN("Quelle", SourceKey),
  };
  return columns;
}

#undef TAMARO_COLUMN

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

bool SortHits(CarContainerArray& hits, const std::string& caption, bool ascending) {
  const Column* column = FindColumn(caption);
  if (!column) return false;
  std::vector<std::pair<SortKey, CarContainerPtr>> keyed;
  keyed.reserve(hits.size());
  for (CarContainerPtr& h : hits) {
    SortKey k = h ? column->key(*h) : SortKey{};
    keyed.emplace_back(std::move(k), std::move(h));
  }
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a.first < b.first : b.first < a.first;
  });
  for (std::size_t i = 0; i < hits.size(); ++i) hits[i] = std::move(keyed[i].second);
  return true;
}
