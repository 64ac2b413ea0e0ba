#include "app/HitListModel.h"

#include <QColor>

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

Qt::Alignment AlignmentOf(int orientation) {
  return (orientation == 1 ? Qt::AlignRight : orientation == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

std::string HitListModel::CellText(const CarContainer& hit, const std::string& caption) {
  return FieldOf(caption)(hit);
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
  endResetModel();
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
    case Qt::ForegroundRole: return QColor(Qt::black);
    case Qt::TextAlignmentRole: return QVariant::fromValue(AlignmentOf(columns_[index.column()].orientation));
    default: return {};
  }
}

QVariant HitListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return ToQString(columns_[section].caption);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(columns_[section].orientation));
  return {};
}
