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
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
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
  // The text of a record's cell in the column; empty outside the columns.
  std::string CellTextAt(const CarContainer& hit, int column) const;
  // The records from the top row down.
  const std::deque<CarContainerPtr>& Rows() const { return rows_; }
  void Clear();
  // Removes the rows (any order, each once; rows outside the list are
  // skipped) and gives their records, bottom row first.
  CarContainerArray RemoveRows(std::vector<int> rows);
  // The text colour of a row's cells (black until set; the record keeps its
  // own colour).
  void SetRowTextColour(int row, std::uint32_t colour);
  // Sorts the rows by the column. Columns with keys in the records (the sort
  // list's orders) are sorted over those keys (SortHits); any other column
  // over its cells read once (CompareHitCells). Equal rows keep their order.
  // The view keeps its selection on the same records.
  void SortByColumn(int column, bool ascending);
  // The sort-list column whose record keys order a hit-list caption; null
  // for a caption without one.
  static const char* SortCaptionOf(const std::string& caption);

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
  std::unordered_map<const CarContainer*, std::uint32_t> textColours_;
  CarContainerArray sortBuffer_;  // the rows while they are sorted
  int limit_ = 0;
  int trimCount_ = 0;
};
