#include "app/HitListModel.h"

#include <QColor>
#include <algorithm>
#include <iterator>

#include "app/ColumnAlignment.h"
#include "app/HitOrder.h"

#include "platform/TextCodec.h"
#include "ui/QtColour.h"

namespace {

std::string PriceCell(const CarContainer& h) {
  return !h.Preis.empty() && h.mwst ? " Mwst. awb. " + h.Preis : h.Preis;
}

// The hit list's captions and the record's field of each.
struct CaptionField {
  const char* caption;
  std::string (*text)(const CarContainer&);
};
const CaptionField kCaptionFields[] = {
    {"Datum - Uhrzeit", [](const CarContainer& h) -> std::string { return h.Uhrzeit; }},
    {"Fahrzeugname", [](const CarContainer& h) -> std::string { return h.Autoname; }},
    {"Preis", PriceCell},
    {"EZ", [](const CarContainer& h) -> std::string { return h.EZ; }},
    {"kW", [](const CarContainer& h) -> std::string { return h.KW; }},
    {"km", [](const CarContainer& h) -> std::string { return h.KM; }},
    {"Aufbau", [](const CarContainer& h) -> std::string { return h.Aufbau; }},
    {"Farbe", [](const CarContainer& h) -> std::string { return h.Farbe; }},
    {"Ort", [](const CarContainer& h) -> std::string { return h.Ort; }},
    {"Autobörse", [](const CarContainer& h) -> std::string { return h.Boerse; }},
    {"Entfernung", [](const CarContainer& h) -> std::string { return h.Entfernung; }},
    {"Telefon", [](const CarContainer& h) -> std::string { return h.Telefon; }},
    {"Getriebeart", [](const CarContainer& h) -> std::string { return h.Getriebeart; }},
    {"Kraftstoff", [](const CarContainer& h) -> std::string { return h.Kraftstoff; }},
    {"HU", [](const CarContainer& h) -> std::string { return h.huDate; }},
    {"Standtage", [](const CarContainer& h) -> std::string { return h.standtage; }},
};

std::string NoText(const CarContainer&) { return {}; }

std::string (*FieldOf(const std::string& caption))(const CarContainer&) {
  for (const CaptionField& f : kCaptionFields)
    if (caption == f.caption) return f.text;
  return NoText;
}

}  // namespace

std::string HitListModel::CellText(const CarContainer& hit, const std::string& caption) {
  return FieldOf(caption)(hit);
}

std::string HitListModel::CellTextAt(const CarContainer& hit, int column) const {
  return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[column](hit) : std::string();
}

HitListModel::HitListModel(QObject* parent) : QAbstractTableModel(parent) {}

void HitListModel::SetColumns(std::vector<Column> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  fields_.clear();
  for (const Column& c : columns_) fields_.push_back(FieldOf(c.caption));
  endResetModel();
}

void HitListModel::SetRowLimit(int limit, int trimCount) {
  limit_ = limit;
  trimCount_ = trimCount;
}

void HitListModel::InsertHit(const CarContainerPtr& hit) { InsertHits({hit}); }

void HitListModel::InsertHits(const CarContainerArray& hits) {
  std::vector<CarContainerPtr> run;
  const auto commit = [&] {
    if (run.empty()) return;
    beginInsertRows({}, 0, static_cast<int>(run.size()) - 1);
    for (const CarContainerPtr& h : run) rows_.push_front(h);
    endInsertRows();
    run.clear();
  };
  for (const CarContainerPtr& hit : hits) {
    if (!hit) continue;
    if (limit_ > 0 && static_cast<int>(rows_.size() + run.size()) >= limit_) {
      commit();
      const int count = static_cast<int>(rows_.size());
      const int remove = trimCount_ > 0 ? std::min(trimCount_, count) : count;
      beginRemoveRows({}, count - remove, count - 1);
      if (!textColours_.empty())
        for (auto it = rows_.end() - remove; it != rows_.end(); ++it) textColours_.erase(it->get());
      rows_.erase(rows_.end() - remove, rows_.end());
      endRemoveRows();
    }
    run.push_back(hit);
  }
  commit();
}

CarContainerPtr HitListModel::Hit(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : nullptr;
}

int HitListModel::RowOf(const CarContainer* hit) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == hit) return static_cast<int>(i);
  return -1;
}

void HitListModel::Clear() {
  beginResetModel();
  rows_.clear();
  textColours_.clear();
  endResetModel();
}

CarContainerArray HitListModel::RemoveRows(std::vector<int> rows) {
  const int count = static_cast<int>(rows_.size());
  std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  CarContainerArray removed;
  removed.reserve(rows.size());
  // One removal per run of neighbouring rows, the bottom run first.
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i + 1;
    while (j < rows.size() && rows[j] == rows[j - 1] - 1) ++j;
    const int last = rows[i], first = rows[j - 1];
    beginRemoveRows({}, first, last);
    for (int r = last; r >= first; --r) {
      if (rows_[r]) textColours_.erase(rows_[r].get());
      removed.push_back(std::move(rows_[r]));
    }
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    endRemoveRows();
    i = j;
  }
  return removed;
}

void HitListModel::SetRowTextColour(int row, std::uint32_t colour) {
  const CarContainerPtr hit = Hit(row);
  if (!hit) return;
  textColours_[hit.get()] = colour;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::ForegroundRole});
}

const char* HitListModel::SortCaptionOf(const std::string& caption) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"Datum - Uhrzeit", "Datum - Uhrzeit"}, {"Fahrzeugname", "Fahrzeugname"}, {"Preis", "Preis"},
      {"EZ", "Erstzulassung"},                {"kW", "Leistung"},               {"km", "Kilometerstand"},
      {"Aufbau", "Aufbau"},                   {"Farbe", "Farbe"},               {"Ort", "Ort"},
      {"Autobörse", "Autobörse"},             {"Entfernung", "Entfernung"},     {"Telefon", "Telefon"},
      {"Getriebeart", "Getriebeart"},         {"Kraftstoff", "Kraftstoffart"},  {"HU", "Hauptuntersuchung"},
      {"Standtage", "Standtage"},
  };
  for (const auto& [hitCaption, sortCaption] : kNames)
    if (caption == hitCaption) return sortCaption;
  return nullptr;
}

void HitListModel::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= static_cast<int>(columns_.size()) || rows_.size() < 2) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<const CarContainer*> held;
  held.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& i : before) held.push_back(i.isValid() ? rows_[i.row()].get() : nullptr);

  // Kept between sorts (see SortHits): fresh pages for each would cost more than the sort.
  CarContainerArray& hits = sortBuffer_;
  hits.assign(std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()));
  const char* sortCaption = SortCaptionOf(columns_[column].caption);
  if (!sortCaption || !SortHits(hits, sortCaption, ascending)) {
    // Cells read once; the rows' positions break no ties (stable).
    std::vector<std::pair<HitCellKey, std::size_t>> keyed(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) keyed[i] = {ReadHitCell(fields_[column](*hits[i])), i};
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? CompareHitCellKeys(a.first, b.first) < 0 : CompareHitCellKeys(b.first, a.first) < 0;
    });
    CarContainerArray sorted;
    sorted.reserve(hits.size());
    for (const auto& k : keyed) sorted.push_back(std::move(hits[k.second]));
    hits.swap(sorted);
  }
  std::move(hits.begin(), hits.end(), rows_.begin());
  hits.clear();

  if (!before.isEmpty()) {
    // Where the held records went. The view holds a few rows as a rule (its
    // selection and current row): their records are compared with each row
    // directly, which costs less than a hash look-up per row.
    std::vector<const CarContainer*> wanted;
    for (const CarContainer* h : held)
      if (h && std::find(wanted.begin(), wanted.end(), h) == wanted.end()) wanted.push_back(h);
    std::unordered_map<const CarContainer*, int> rowOf;
    rowOf.reserve(wanted.size());
    constexpr std::size_t kCompared = 16;
    if (wanted.size() <= kCompared) {
      int rowOfWanted[kCompared];
      std::fill(std::begin(rowOfWanted), std::end(rowOfWanted), -1);
      for (std::size_t r = 0; r < rows_.size(); ++r) {
        const CarContainer* row = rows_[r].get();
        for (std::size_t k = 0; k < wanted.size(); ++k)
          if (row == wanted[k]) rowOfWanted[k] = static_cast<int>(r);
      }
      for (std::size_t k = 0; k < wanted.size(); ++k) rowOf.emplace(wanted[k], rowOfWanted[k]);
    } else {
      for (const CarContainer* h : wanted) rowOf.emplace(h, -1);
      for (std::size_t r = 0; r < rows_.size(); ++r)
        if (auto it = rowOf.find(rows_[r].get()); it != rowOf.end()) it->second = static_cast<int>(r);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
      after.push_back(held[i] ? index(rowOf[held[i]], before[i].column()) : QModelIndex());
    changePersistentIndexList(before, after);
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int HitListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HitListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant HitListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) || index.column() >= columnCount())
    return {};
  const CarContainer& hit = *rows_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return ToQString(fields_[index.column()](hit));
    case Qt::BackgroundRole: return ToQColor(hit.AgentBackground);
    case Qt::ForegroundRole: {
      const auto it = textColours_.find(&hit);
      return it == textColours_.end() ? QColor(Qt::black) : ToQColor(it->second);
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(ColumnAlignment(columns_[index.column()].orientation));
    default: return {};
  }
}

QVariant HitListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return ToQString(columns_[section].caption);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(columns_[section].orientation));
  return {};
}
