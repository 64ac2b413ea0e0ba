#pragma once
// HitListModel: the rows of the single-line hit list (a QTreeView of the main
// window). Each row is one new vehicle (CarContainerPtr, shared with the hit
// container and the other views), the newest at the top. The columns are the
// hit list's captions from the column layout ("Datum - Uhrzeit",
// "Fahrzeugname", "Preis", ...); each caption's field is looked up once when
// the columns are set, not per cell.
//
// Trimming: with a row limit above 0, a new row that finds the list at the
// limit first removes the oldest rows (the bottom ones), as many as the trim
// count or all.
//
// Cells show the record's texts in black on the agent colour. UI thread only.
#include <QAbstractTableModel>
#include <deque>
#include <string>
#include <vector>

#include "core/CarContainerList.h"

class HitListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // A column: caption, orientation (0 left, 1 right, 2 centre).
  struct Column {
    std::string caption;
    int orientation = 0;
  };
  // The record's text a caption stands for; empty for a caption without one.
  static std::string CellText(const CarContainer& hit, const std::string& caption);

  explicit HitListModel(QObject* parent = nullptr);

  void SetColumns(std::vector<Column> columns);
  void SetRowLimit(int limit, int trimCount);
  // A new vehicle at the top.
  void InsertHit(const CarContainerPtr& hit);
  // New vehicles in the order they came (the last ends on top); the view
  // hears of each run of them at once.
  void InsertHits(const CarContainerArray& hits);
  // Null outside the rows.
  CarContainerPtr Hit(int row) const;
  int RowOf(const CarContainer* hit) const;
  void Clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // The field behind a column, found once per column layout.
  using FieldText = std::string (*)(const CarContainer& hit);
  std::vector<Column> columns_;
  std::vector<FieldText> fields_;
  std::deque<CarContainerPtr> rows_;
  int limit_ = 0;
  int trimCount_ = 0;
};
