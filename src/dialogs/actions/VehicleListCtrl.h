#pragma once
// VehicleListCtrl: the list of the vehicle list windows (the archive window
// and the Parkdeck window). One record per row, each cell with its text, text
// colour and background (vehicle_list::RowLook of actions/VehicleListModel.h),
// whole rows marked, several at once. It also carries what both windows share:
// the header click that reads and flips one direction switch and puts the rows
// in the window's order, the hint painted while the list is empty, and the
// keys (Del and Backspace, Enter, Ctrl+A, F5) handed to the window's commands.
//
// The window creates it as its child and gives it its columns, hint, keys and
// sort order; it keeps each row's record (shared with the window's lists, so
// a row never points at a freed record). UI thread only.
#include <QFont>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/VehicleListModel.h"

class VehicleListCtrl : public QTreeWidget {
 public:
  // The window's commands behind the keys; an unset one lets the key go on
  // (Enter is taken in any case, so that it never closes the window).
  struct Keys {
    std::function<void()> deleteMarked;  // Del, Backspace
    std::function<void()> enter;         // Enter
    std::function<void()> selectAll;     // Ctrl+A
    std::function<void()> refresh;       // F5
  };
  // The order of the rows after a click on `column` while the switch was `on`
  // (row indexes; see VehicleListModel).
  using SortOrder = std::function<std::vector<std::size_t>(int column, bool on)>;

  explicit VehicleListCtrl(QWidget* parent);

  // The columns and their headings on the dialog grey.
  void SetColumns(const std::vector<vehicle_list::Heading>& headings);
  // The text drawn centred at the top, word-wrapped, while there is no row.
  void SetEmptyText(const std::string& text, const QFont& font);
  std::string EmptyText() const;
  void SetKeys(Keys keys) { keys_ = std::move(keys); }
  // The switch is the window's (or the program's); not owned.
  void SetSorting(vehicle_list::SortSwitch* sortSwitch, SortOrder order);

  // ---- Rows ----
  void ClearRows();
  // A new row at the top or at the bottom.
  void AddRow(std::shared_ptr<void> record, const vehicle_list::RowLook& cells, bool atTop);
  int RowCount() const { return static_cast<int>(records_.size()); }
  // The row's record; null outside the rows.
  template <class T>
  std::shared_ptr<T> Record(int row) const {
    return std::static_pointer_cast<T>(RecordAt(row));
  }
  template <class T>
  std::vector<std::shared_ptr<T>> Records() const {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(records_.size());
    for (const auto& r : records_) out.push_back(std::static_pointer_cast<T>(r));
    return out;
  }
  // Takes the row out; its record.
  std::shared_ptr<void> RemoveRow(int row);
  std::string CellText(int row, int column) const;
  COLORREF CellColour(int row, int column) const;
  COLORREF CellBackground(int row, int column) const;
  // Gives every cell of the row the text colour, except cells whose colour
  // `keep` holds on to (none when unset).
  void ColourRow(int row, COLORREF textColour, const std::function<bool(COLORREF)>& keep = {});

  // ---- Marking and order ----
  // The marked rows, lowest first.
  std::vector<int> MarkedRows() const;
  void MarkRows(const std::vector<int>& rows);
  // Focus to the list and every row marked.
  void MarkAll();
  // A header click: the switch read and flipped, then the rows in the order.
  void HeaderClick(int column);
  // Row i becomes the row order[i] was.
  void ApplyOrder(const std::vector<std::size_t>& order);
  // Runs the key's command; true when the key is taken. The list calls it
  // for its own keys; a window may pass on the keys it gets elsewhere.
  bool HandleKey(const QKeyEvent& event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<void> RecordAt(int row) const;

  std::vector<std::shared_ptr<void>> records_;  // in row order
  std::vector<vehicle_list::Heading> headings_;
  QString emptyText_;
  QFont hintFont_;
  Keys keys_;
  vehicle_list::SortSwitch* sortSwitch_ = nullptr;
  SortOrder order_;
};
