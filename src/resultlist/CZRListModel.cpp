/*
 * Turns a list of shared vehicle records into table rows whose display trees are built late,
 * cached and thrown away when a row changes. Inserts and refills write bare or prepared rows into
 * a deque and keep a GUID index beside it, in which a row's stored position minus a moving base is
 * its number. Painting and clicks ask for a row's tree, which prepares the row, then takes the
 * tree from the cache or builds it under the row's serial number. Changes to one row raise or set
 * a field, drop the cached tree and announce the row. The label texts must be built before the
 * first tree, or that tree stays without labels while cached.
 */
#include "resultlist/CZRListModel.h"

#include <QItemSelectionModel>
#include <QAbstractItemView>
#include <algorithm>
#include <mutex>

#include "config/ApplicationConfig.h"
#include "core/PricingRule.h"
#include "core/RowRefill.h"
#include "core/TextHelpers.h"
#include "platform/TextCodec.h"
#include "resultlist/LogoTable.h"

namespace {

// A COLORREF holds red in its lowest byte and blue in its third, so these constants read the other
// way round from the usual RRGGBB notation.
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGrey = 0x808080;
constexpr ZRPen kSeparator{2, 0xC8C8C8};

// Fonts: A labels, B values, C title and price, E links.
struct Fonts {
  QFont a, b, c, e;
  bool made = false;
};
// Being static, the fonts keep their address for the whole run, so the font pointers given to text
// elements stay valid however long a tree lives.
Fonts& TheFonts() {
  static Fonts f;
  return f;
}

std::vector<std::shared_ptr<CZRText>>& StaticTexts() {
  static std::vector<std::shared_ptr<CZRText>> texts;
  return texts;
}

// The rows lock of all models.
std::mutex& RowsLock() {
  static std::mutex m;
  return m;
}

// Gives null until BuildStaticTexts has run, and Build then leaves the cell out. The element is
// shared by the trees of all rows, so changing one label would change it everywhere.
ZRElementPtr Label(int n) {
  const auto& t = StaticTexts();
  return n < static_cast<int>(t.size()) ? t[n] : nullptr;
}

// Strips blanks, tabs and line ends at both ends only: "  VW Golf " becomes "VW Golf". Text of
// nothing but such characters gives an empty string, which callers test for.
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The first gallery picture, in its thumbnail size.
std::string ThumbnailUrl(const std::string& gallery) {
  // With no '|' in the text, find gives npos and substr takes the whole string. For
  // "a_23.JPG|b_23.JPG" the result is "a_18.JPG". The match is case-sensitive, so an address
  // without the exact "_23.JPG" is used unchanged.
  std::string url = gallery.substr(0, gallery.find('|'));
  const auto p = url.find("_23.JPG");
  if (p != std::string::npos) url.replace(p, 7, "_18.JPG");
  return Trimmed(url);
}

// Background > border (separator at the bottom) > grid.
std::shared_ptr<CZRBackground> Frame(const std::shared_ptr<CZRGrid>& grid, COLORREF bg, int t, int b, int l, int r) {
  auto border = std::make_shared<CZRBorder>(grid, ZRPen{}, kSeparator, ZRPen{}, ZRPen{}, t, b, l, r);
  return std::make_shared<CZRBackground>(border, bg);
}

}  // namespace

std::string CZRListModel::RowTitle(const CarContainer& vehicle) {
  std::string name = Trimmed(std::string(vehicle.Autoname));
  if (!name.empty()) return name;
  // The outer trim also takes away the joining blank when make or model is empty.
  return Trimmed(vehicle.Make + " " + vehicle.Model);
}

CZRListModel::CZRListModel(QObject* parent) : QAbstractTableModel(parent) {}
CZRListModel::~CZRListModel() = default;

// Only stores the numbers; rows already present are not trimmed until the next insert. Trimming
// needs both values above zero, so the initial -1 switches it off.
void CZRListModel::SetRowLimit(int limit, int trimCount) {
  rowLimit_ = limit;
  trimCount_ = trimCount;
}

// The first call decides the fonts for all models, and a later call with another base changes
// nothing. MakeRow and SetVehicles call this themselves when no fonts exist yet, because Build
// relies on them.
void CZRListModel::CreateFonts(const QFont& base) {
  Fonts& f = TheFonts();
  if (f.made) return;
  auto make = [&base](int pixels, int weight, bool underline) {
    QFont font(base);
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setUnderline(underline);
    return font;
  };
  // Cell heights 16, 15, 18 and 15 of the lists' fonts.
  f.a = make(12, QFont::Normal, false);
  f.b = make(12, QFont::ExtraBold, false);
  f.c = make(15, QFont::ExtraBold, false);
  f.e = make(12, QFont::ExtraBold, true);
  f.made = true;
}

void CZRListModel::BuildStaticTexts(const QFont& base) {
  CreateFonts(base);
  auto& t = StaticTexts();
  if (!t.empty()) return;
  const Fonts& f = TheFonts();
  // The order of this table is the label number that Build passes to Label: 0 is "NEU", 2 to 11
  // are the ten facts, 16 is "Ein Angebot von". An entry added or moved here shifts the numbers
  // behind it, and Build must follow.
  const struct {
    const char* text;
    COLORREF colour;
    unsigned format;
    const QFont* font;
  } kTexts[] = {
      {"NEU", kRed, ZRTextLeft, &f.c},
      {"MwSt. awb.", kBlack, ZRTextLeft, &f.a},
      {"EZ", kBlack, ZRTextLeft, &f.a},
      {"Kilometer", kBlack, ZRTextLeft, &f.a},
      {"Leistung", kBlack, ZRTextLeft, &f.a},
      {"Aufbau", kBlack, ZRTextLeft, &f.a},
      {"Getriebe", kBlack, ZRTextLeft, &f.a},
      {"Kraftstoff", kBlack, ZRTextLeft, &f.a},
      {"Farbe", kBlack, ZRTextLeft, &f.a},
      {"Schadstoffklasse", kBlack, ZRTextLeft, &f.a},
      {"Umweltplakette", kBlack, ZRTextLeft, &f.a},
      {"Standtage", kBlack, ZRTextLeft, &f.a},
      {"Hauptuntersuchung", kBlack, ZRTextLeft, &f.a},
      {"Entfernung", kBlack, ZRTextLeft, &f.a},
      {"Privatanbieter", kBlack, ZRTextLeft, &f.c},
      {"Weitere Fhrz. der Auktion", kBlue, ZRTextLeft, &f.e},
      {"Ein Angebot von", kBlack, ZRTextCenter, &f.a},
  };
  for (const auto& s : kTexts) t.push_back(std::make_shared<CZRText>(s.text, s.colour, s.format, s.font, false));
}

// Expects a prepared row, since it takes the logo from the record and the picture from the row as
// they are now. Everything shown is read at this moment, so a later change of the record appears
// only once the cached tree has been dropped.
std::shared_ptr<CZRRowInfo> CZRListModel::Build(const Row& row) {
  const Fonts& f = TheFonts();
  CarContainer& v = *row.vehicle;
  const COLORREF bg = row.background;
  auto info = std::make_shared<CZRRowInfo>();
  auto value = [&f](std::string text, const QFont* font = nullptr) {
    return std::make_shared<CZRText>(std::move(text), kBlack, ZRTextLeft, font ? font : &f.b, false);
  };
  // The row number comes with the click and is not stored in the link, so a cached tree stays
  // right when rows above it are inserted or deleted. The closure holds this model, through which
  // the signal goes out.
  auto link = [this, &f](std::string text, int code, unsigned format = ZRTextLeft) {
    auto t = std::make_shared<CZRText>(std::move(text), kBlue, format, &f.e, false);
    return std::make_shared<CZRClickableElement>(t, code, [this](int c, int r) { emit action(c, r); });
  };
  auto addLabel = [](CZRGrid& g, int n, int r, int c) {
    if (ZRElementPtr l = Label(n)) g.AddCell(l, r, c);
  };

  // Column 0: stripes and picture.
  {
    auto g = std::make_shared<CZRGrid>();
    g->AddColumn(10), g->AddColumn(10), g->AddColumn(30), g->AddRow(80);
    // White means that there is no agent colour, and the first stripe's cell is then left out.
    if (v.AgentBackground != 0xFFFFFF)
      g->AddCell(std::make_shared<CZRBackground>(std::make_shared<CZRText>("", v.AgentBackground, 0, &f.b, false),
                                                 v.AgentBackground),
                 0, 0);
    if (v.privat)
      g->AddCell(std::make_shared<CZRBackground>(std::make_shared<CZRText>("", v.AgentBackground, 0, &f.b, false),
                                                 v.Status),
                 0, 1);
    auto logo = std::make_shared<CZRPicture>(v.logo);
    if (row.picture)
      g->AddCell(std::make_shared<CZRWebPicture>(row.picture, logo), 0, 2);
    else
      g->AddCell(logo, 0, 2);
    info->InsertElement(0, Frame(g, bg, 2, 2, 0, 0));
  }
  // Column 1: title, price and facts.
  {
    auto g = std::make_shared<CZRGrid>();
    for (int w : kDataGridColumns) g->AddColumn(w);
    for (int h : {20, 18, 18, 18}) g->AddRow(h);
    g->AddCell(value(RowTitle(v), &f.c), 0, 0, 1, 9);
    if (v.justAd) addLabel(*g, 0, 1, 0);  // the just-listed flag, as the balloon shows it
    auto price = value(v.Preis, &f.c);
    price->SetName("price");
    g->AddCell(price, 2, 0);
    if (v.mwst) addLabel(*g, 1, 3, 0);
    // The order must match labels 2 to 11, since the loop below pairs values[i] with label 2 + i.
    const std::string values[] = {v.EZ,         v.KM,    v.KW,
                                  std::string(v.Aufbau), std::string(v.Getriebeart), std::string(v.Kraftstoff),
                                  std::string(v.Farbe),  std::string(v.EmissionClass),
                                  std::string(v.EmissionSticker), std::string(v.standtage)};
    // Fills the grid downwards, three facts to a label and value pair of columns. For i = 4, r is
    // 2 and c is 3, so label 6 "Getriebe" stands in column 3 and its value in column 4. The last,
    // i = 9, lands in row 1, columns 7 and 8, which leaves rows 2 and 3 there for inspection and
    // distance.
    for (int i = 0; i < 10; ++i) {
      const int r = 1 + i % 3, c = 1 + 2 * (i / 3);
      addLabel(*g, 2 + i, r, c);
      g->AddCell(value(values[i]), r, c + 1);
    }
    addLabel(*g, 12, 2, 7);
    g->AddCell(value(Trimmed(v.huDate)), 2, 8);
    addLabel(*g, 13, 3, 7);
    g->AddCell(value(v.Entfernung), 3, 8);
    info->InsertElement(1, Frame(g, bg, 5, 5, kDataLeftPadding, 0));
  }
  // Column 2: the seller.
  {
    auto g = std::make_shared<CZRGrid>();
    g->AddColumn(150);
    for (int h : {20, 18, 18, 18}) g->AddRow(h);
    if (v.privat) addLabel(*g, 14, 0, 0);
    // Here both links open the auction. The second wraps the shared label in a clickable element
    // of its own, because the label itself is common to all rows and can carry no link of one
    // model.
    if (v.Boerse == "BCA") {
      g->AddCell(link("", ZRActionAuction), 1, 0);
      if (ZRElementPtr l = Label(15))
        g->AddCell(std::make_shared<CZRClickableElement>(l, ZRActionAuction,
                                                         [this](int c, int r) { emit action(c, r); }),
                   2, 0);
    } else {
      // An auction gets an empty call text, a "Mobile (" marketplace with a known number shows
      // that number, and all others keep the general wording.
      std::string call = "Anbieter anrufen";
      if (v.isAuction)
        call.clear();
      else if (v.Boerse.find("Mobile (") != std::string::npos && !v.Telefon.empty())
        call = v.Telefon;
      g->AddCell(link(call, ZRActionCall), 1, 0);
      if (!v.Ort.empty()) g->AddCell(link(v.Ort, ZRActionRoute), 2, 0);
    }
    g->AddCell(value(v.Uhrzeit, &f.a), 3, 0);
    info->InsertElement(2, Frame(g, bg, 5, 5, 3, 3));
  }
  // Column 3: the marketplace.
  {
    auto g = std::make_shared<CZRGrid>();
    g->AddColumn(30);
    for (int h : {20, 45, 15}) g->AddRow(h);
    addLabel(*g, 16, 0, 0);
    if (const QPixmap* logo = LogoTable::ForName(v.Boerse))
      g->AddCell(std::make_shared<CZRPicture>(logo), 1, 0);
    else
      g->AddCell(std::make_shared<CZRText>(v.Boerse, kBlack, ZRTextCenter, &f.b, true), 1, 0);
    info->InsertElement(3, Frame(g, bg, 5, 5, 0, 3));
    info->vehicle = row.vehicle;
  }
  // Column 4: pricing.
  {
    auto g = std::make_shared<CZRGrid>();
    g->SetName("id_pricing");
    g->AddColumn(30);
    for (int h : {20, 20, 20, 20}) g->AddRow(h);
    // Greyed, not a link, where the pricing service cannot price the vehicle.
    if (CanPriceVehicle(v))
      g->AddCell(link("Einpreisen", ZRActionPricing, ZRTextCenter), 0, 0);
    else
      g->AddCell(std::make_shared<CZRText>("Einpreisen", kGrey, ZRTextCenter, &f.e, false), 0, 0);
    // pricedAtBuild is fixed when the row is made and pricingAdds counts the pricings since then:
    // a vehicle already priced at that time and priced once more gives 2. The price text is the
    // record's current one.
    const int proposals = (row.pricedAtBuild ? 1 : 0) + row.pricingAdds;
    for (int i = 0; i < proposals; ++i) {
      g->AddCell(std::make_shared<CZRText>("Preisvorschlag", kBlack, ZRTextCenter, &f.b, true), 1, 0);
      g->AddCell(std::make_shared<CZRText>(v.PricingPrice, kBlack, ZRTextCenter, &f.c, true), 2, 0);
      g->AddCell(link("Marktanalyse", ZRActionMarketAnalysis, ZRTextCenter), 3, 0);
    }
    info->InsertElement(4, Frame(g, bg, 5, 5, 0, 3));
  }
  return info;
}

// With a limit of 100 and a trim count of 10, a list of 100 rows loses rows 90 to 99, and ten
// inserts fit before the next trim. Must be called without the rows lock, which DeleteRows takes
// itself.
void CZRListModel::TrimForNewRow() {
  if (rowLimit_ > 0 && GetCount() >= rowLimit_ && trimCount_ > 0)
    DeleteRows(std::max(0, GetCount() - trimCount_), GetCount());
}

CZRListModel::Row CZRListModel::BareRow(CarContainerPtr vehicle) {
  Row row;
  // Read into a variable first: in one call together with the move, the order of evaluation would
  // be open and the pointer might already be empty.
  const std::uint8_t state = RowRefillStateOf(*vehicle);
  MakeBare(row, std::move(vehicle), state);
  return row;
}

void CZRListModel::MakeBare(Row& row, CarContainerPtr vehicle, std::uint8_t state) {
  row.vehicle = std::move(vehicle);
  row.background = state & kRowRefillSeen ? kOpenedColour : kWhite;
  row.pricedAtBuild = (state & kRowRefillPriced) != 0;
  row.prepared = false;
  row.pricingAdds = 0;
  row.picture.reset();
  // A fresh serial cuts the row off from any tree cached for what it held before, as the cache is
  // keyed by serial and not by row number.
  row.serial = nextSerial_++;
}

void CZRListModel::Prepare(Row& row, bool pictures) {
  if (row.prepared) return;
  row.prepared = true;
  CarContainer& v = *row.vehicle;
  // The logo is kept in the shared record, so other rows and lists holding the same record find it
  // already set.
  if (!v.logo) v.logo = LogoTable::ForVehicle(v);
  if (pictures) {
    const std::string url = ThumbnailUrl(v.Bild);
    if (!url.empty()) row.picture = std::make_shared<WebPictureState>(url, v.guid, QPointer<QObject>(list_.data()));
  }
}

// Const readers may fill in a row here, hence the cast. The thumbnail setting is the one saved at
// the refill, not today's; rows from MakeRow are already prepared and pass through untouched.
const CZRListModel::Row& CZRListModel::PreparedRow(int row) const {
  auto* self = const_cast<CZRListModel*>(this);
  Row& r = self->rows_[row];
  self->Prepare(r, refillPictures_);
  return r;
}

CZRListModel::Row CZRListModel::MakeRow(const CarContainerPtr& vehicle) {
  if (!TheFonts().made) CreateFonts(list_ ? list_->font() : QFont());
  Row row = BareRow(vehicle);
  Prepare(row, theConfig.reloadVehicleImages2);
  return row;
}

void CZRListModel::BuildVehicleRow(const CarContainerPtr& vehicle, bool redraw, int index) {
  if (!vehicle) return;
  TrimForNewRow();
  Row row = MakeRow(vehicle);
  // Clamped after the trim, which may have shortened the list: index 100 in a list just cut to 90
  // rows becomes 90.
  index = std::clamp(index, 0, GetCount());

  // The mutex is not recursive and is shared by all models. It is held while the insert signals go
  // out, so a directly connected slot must not insert or delete rows in any model.
  std::lock_guard lock(RowsLock());
  FreshIndex();
  beginInsertRows({}, index, index);
  const Guid& key = vehicle->guid;
  if (index == 0) {
    // Old rows keep their stored positions. With base_ at 0 the new row is stored at -1 and base_
    // becomes -1, so the former row 0, still stored as 0, now counts as 0 - (-1) = 1.
    rows_.push_front(std::move(row));
    --base_;
    index_.Set(key, base_);
  } else if (index == GetCount()) {
    rows_.push_back(std::move(row));
    index_.Set(key, base_ + GetCount() - 1);
  } else {
    // An insert in the middle shifts the rows behind it against their stored positions, so the
    // whole index is rebuilt, at a cost that grows with the list.
    rows_.insert(rows_.begin() + index, std::move(row));
    Reindex();
  }
  endInsertRows();
}

void CZRListModel::InsertVehicleRows(const CarContainerArray& vehicles) {
  std::size_t next = 0;
  // Each run thus begins at a real vehicle and counts at least one row; a run of none would
  // announce an insert from 0 to -1.
  const auto skipEmpty = [&] {
    while (next < vehicles.size() && !vehicles[next]) ++next;
  };
  for (skipEmpty(); next < vehicles.size(); skipEmpty()) {
    TrimForNewRow();
    // As many as fit before the next trim, at least one (one row at a time
    // trims once per row while the list is over its limit).
    std::size_t room = vehicles.size();
    // With a limit of 100 and 90 rows left after the trim, ten go in at once. With 140 rows left
    // the difference is negative and one row goes in, after which the next round trims again.
    if (rowLimit_ > 0 && trimCount_ > 0) room = static_cast<std::size_t>(std::max(1, rowLimit_ - GetCount()));
    // The run is counted first, so that its rows are made straight into
    // their place (making a row reads nothing of the list).
    std::size_t count = 0, end = next;
    for (; end < vehicles.size() && count < room; ++end) count += vehicles[end] ? 1 : 0;

    std::lock_guard lock(RowsLock());
    FreshIndex();
    beginInsertRows({}, 0, static_cast<int>(count) - 1);
    for (; next < end; ++next) {
      if (!vehicles[next]) continue;
      rows_.push_front(MakeRow(vehicles[next]));
      index_.Set(rows_.front().vehicle->guid, --base_);
    }
    endInsertRows();
  }
}

void CZRListModel::SetVehicles(CarContainerArray vehicles, std::vector<std::uint8_t> states) {
  if (!TheFonts().made) CreateFonts(list_ ? list_->font() : QFont());
  // The states are matched by place in the vehicle array, empty entries included, so a state
  // belongs to vehicles[i] and not to row i.
  const bool given = states.size() == vehicles.size();
  const std::size_t count =
      vehicles.size() - static_cast<std::size_t>(std::count(vehicles.begin(), vehicles.end(), nullptr));
  std::lock_guard lock(RowsLock());
  // Until MakeBare has run, the rows below hold no vehicle, so the views must have been told of
  // the reset before the records are let go.
  beginResetModel();
  // The rows of the last refill take the new records in place (no row
  // memory freed and taken again). First the old records are let go in a
  // pass of their own: the records lie all over the heap, and their counts
  // are asked for a few rows ahead. The new rows are then written in one
  // stream that waits for nothing (the states of the new records, when not
  // given, are asked for ahead in the same way).
  {
    // Starts kAhead rows in, or at the end when the list is shorter, so the loop asks for counts
    // only of rows that exist.
    auto ahead = rows_.begin() + static_cast<std::ptrdiff_t>(std::min(rows_.size(), record_release::kAhead));
    for (Row& old : rows_) {
      if (ahead != rows_.end()) record_release::PrefetchCounts((ahead++)->vehicle.get());
      old.vehicle.reset();
      old.picture.reset();
    }
  }
  if (rows_.size() > count)
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(count), rows_.end());
  else
    rows_.resize(count);
  // There are exactly as many rows as non-empty entries, so this iterator needs no check of its
  // own as long as the loop skips the same entries that the count left out.
  auto row = rows_.begin();
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    if (!vehicles[i]) continue;
    if (!given && i + record_release::kAhead < vehicles.size() && vehicles[i + record_release::kAhead]) {
      const CarContainer& next = *vehicles[i + record_release::kAhead];
      __builtin_prefetch(&next.seen);
      __builtin_prefetch(&next.PricingPrice);
    }
    const std::uint8_t state = given ? states[i] : RowRefillStateOf(*vehicles[i]);
    MakeBare(*row++, std::move(vehicles[i]), state);
  }
  refillPictures_ = theConfig.reloadVehicleImages2;
  cache_.clear();
  cacheIndex_.clear();
  // The vehicle index is built when a vehicle is first looked up: a refill
  // of 125,000 rows need not pay for it.
  index_.Clear();
  base_ = 0;
  indexStale_ = true;
  endResetModel();
}

// Must run before index_ or base_ is used and before rows are added or removed, because a rebuild
// numbers the rows as they stand and sets base_ back to 0.
void CZRListModel::FreshIndex() const {
  if (indexStale_) const_cast<CZRListModel*>(this)->Reindex();
}

void CZRListModel::Reindex() {
  indexStale_ = false;
  index_.Clear();
  index_.Reserve(rows_.size());
  base_ = 0;
  // Later rows first, so that the first row of a vehicle wins.
  for (int i = GetCount() - 1; i >= 0; --i) index_.Set(rows_[i].vehicle->guid, i);
}

int CZRListModel::RowOf(const Guid& id) const {
  FreshIndex();
  const std::int64_t* at = index_.Find(id);
  if (!at) return -1;
  const std::int64_t r = *at - base_;
  // An entry is believed only if its position lies within the rows and the row there still carries
  // the id. With base_ at -3, a stored -1 means row 2.
  if (r < 0 || r >= GetCount() || !(rows_[r].vehicle->guid == id)) return -1;
  return static_cast<int>(r);
}

CarContainerPtr CZRListModel::FindRow(const CarContainer* vehicle, int& row) const {
  row = vehicle ? RowOf(vehicle->guid) : -1;
  // The same GUID is not enough: a different record object for that vehicle counts as not found,
  // and row is then -1.
  if (row >= 0 && rows_[row].vehicle.get() != vehicle) row = -1;
  return row >= 0 ? rows_[row].vehicle : nullptr;
}

void CZRListModel::Forget(std::uint64_t serial) {
  const auto it = cacheIndex_.find(serial);
  if (it == cacheIndex_.end()) return;
  // The list entry goes first, while the map still holds the iterator to it.
  cache_.erase(it->second);
  cacheIndex_.erase(it);
}

std::shared_ptr<CZRRowInfo> CZRListModel::RowElements(int row) {
  if (row < 0 || row >= GetCount()) return nullptr;
  const Row& r = PreparedRow(row);
  if (const auto it = cacheIndex_.find(r.serial); it != cacheIndex_.end()) {
    // Splicing moves the entry to the front without invalidating its iterator, so cacheIndex_
    // stays correct and the back remains the tree unused for longest.
    cache_.splice(cache_.begin(), cache_, it->second);
    return it->second->second;
  }
  auto info = Build(r);
  cache_.emplace_front(r.serial, info);
  cacheIndex_[r.serial] = cache_.begin();
  // The 513th tree pushes out the oldest. A caller still holding that tree keeps it alive through
  // its own shared pointer.
  if (cache_.size() > kRowCacheSize) {
    cacheIndex_.erase(cache_.back().first);
    cache_.pop_back();
  }
  return info;
}

WebPicturePtr CZRListModel::RowPicture(int row) const {
  return row >= 0 && row < GetCount() ? PreparedRow(row).picture : nullptr;
}

void CZRListModel::RedrawRow(int row) {
  if (row >= 0 && row < GetCount()) emit dataChanged(index(row, 0), index(row, 4));
}

void CZRListModel::UpdatePricingCell(const CarContainer* vehicle) {
  int row = -1;
  if (!FindRow(vehicle, row)) return;
  // Count, then forget, then redraw: with the old tree still cached, the repaint would show the
  // row as before. The record must already hold the new price, since the rebuild reads it from
  // there.
  ++rows_[row].pricingAdds;
  Forget(rows_[row].serial);
  RedrawRow(row);
}

void CZRListModel::SetVehicleColor(const CarContainer* vehicle, COLORREF colour) {
  int row = -1;
  if (!FindRow(vehicle, row)) return;
  rows_[row].background = colour;
  Forget(rows_[row].serial);
  RedrawRow(row);
}

// Appends to what the caller's vector holds and returns only the number added. The selection model
// promises no order, so the rows are sorted; GetSelectedVehicle takes the first as the topmost and
// DeleteSelectedRows walks them backwards.
int CZRListModel::GetSelectedRows(std::vector<int>& rows) const {
  const std::size_t before = rows.size();
  if (list_ && list_->selectionModel()) {
    std::vector<int> sel;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows()) sel.push_back(i.row());
    std::sort(sel.begin(), sel.end());
    for (int r : sel)
      if (r < GetCount()) rows.push_back(r);
  }
  return static_cast<int>(rows.size() - before);
}

int CZRListModel::GetAllRows(std::vector<int>& rows) const {
  for (int i = 0; i < GetCount(); ++i) rows.push_back(i);
  return GetCount();
}

CarContainerPtr CZRListModel::GetSelectedVehicle() const {
  std::vector<int> rows;
  return GetSelectedRows(rows) ? PreparedRow(rows.front()).vehicle : nullptr;
}

void CZRListModel::GetSelectedVehicles(CarContainerArray& vehicles) const {
  std::vector<int> rows;
  GetSelectedRows(rows);
  for (int r : rows) vehicles.push_back(PreparedRow(r).vehicle);
}

CarContainerPtr CZRListModel::GetVehicle(int row) const {
  return row >= 0 && row < GetCount() ? PreparedRow(row).vehicle : nullptr;
}

bool CZRListModel::IsSelected(int row) const {
  return list_ && list_->selectionModel() && list_->selectionModel()->isRowSelected(row, {});
}

int CZRListModel::CountSelected() const {
  std::vector<int> rows;
  return GetSelectedRows(rows);
}

int CZRListModel::SelectAll() {
  if (list_) {
    list_->setFocus();
    list_->selectAll();
  }
  // The number of rows in the model, returned even when no view is set and nothing was selected.
  return GetCount();
}

void CZRListModel::RemoveVehicle(const CarContainer* vehicle) {
  int row = -1;
  if (FindRow(vehicle, row)) DeleteRows(row, row + 1);
}

void CZRListModel::DeleteSelectedRows() {
  std::vector<int> rows;
  GetSelectedRows(rows);
  // From the bottom up, so that the numbers still to come stay valid: for rows 2 and 5, deleting 2
  // first would move 5 to 4.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteRows(*it, *it + 1);
}

void CZRListModel::DeleteRows(int first, int end) {
  first = std::max(first, 0);
  end = std::min(end, GetCount());
  if (first >= end) return;
  std::lock_guard lock(RowsLock());
  FreshIndex();
  beginRemoveRows({}, first, end - 1);
  for (int i = first; i < end; ++i) {
    Forget(rows_[i].serial);
    const Guid& id = rows_[i].vehicle->guid;
    const std::int64_t* at = index_.Find(id);
    // A vehicle may stand in two rows while the index names one of them. The entry is erased only
    // when it points at the row being deleted, so deleting the other row leaves it findable.
    if (at && *at - base_ == i) index_.Erase(id);
  }
  // Cutting the tail, as trimming does, leaves the positions of the other rows and base_ as they
  // are.
  if (end == GetCount()) {
    rows_.erase(rows_.begin() + first, rows_.end());
  } else if (first == 0) {
    rows_.erase(rows_.begin(), rows_.begin() + end);
    // After deleting rows 0 and 1, the former row 2, stored as base_ + 2, must become row 0, so
    // base_ grows by 2.
    base_ += end;
  } else {
    rows_.erase(rows_.begin() + first, rows_.begin() + end);
    Reindex();
  }
  endRemoveRows();
}

void CZRListModel::Clear() {
  beginResetModel();
  rows_.clear();
  index_.Clear();
  // An empty index is already right for an empty list, so no rebuild is due. Serials go on
  // counting and are not used again.
  indexStale_ = false;
  base_ = 0;
  cache_.clear();
  cacheIndex_.clear();
  endResetModel();
}

// A table has no child rows, so a valid parent gives 0 here and for the columns.
int CZRListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : GetCount(); }
int CZRListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 5; }

QVariant CZRListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= GetCount()) return {};
  // Only the title is offered as plain text, in the data column; it comes straight from the
  // record, without preparing the row or building its tree.
  if (role == Qt::DisplayRole && index.column() == 1) return ToQString(rows_[index.row()].vehicle->TitleText());
  return {};
}
