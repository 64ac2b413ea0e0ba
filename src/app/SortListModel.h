#pragma once
// SortListModel: the rows of the sort list window's single-line list. Each
// row is one vehicle of the hit container (CarContainerPtr, shared) with the
// text colour it was given; the columns are the sort list's captions of the
// column layout. The sort list builds the rows anew at every refill
// (SetVehicles, one model reset) and changes them only through its commands
// (recolouring, removing). UI thread only.
#include <QAbstractTableModel>
#include <functional>
#include <unordered_map>
#include <string>
#include <vector>

#include "core/CarContainerList.h"

class SortListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  struct Column {
    std::string caption;
    int orientation = 0;  // 0 left, 1 right, 2 centre
  };
  explicit SortListModel(QObject* parent = nullptr);

  void SetColumns(std::vector<Column> columns);
  const std::vector<Column>& Columns() const { return columns_; }
  // All rows at once (one model reset); each row's text colour is the
  // function's for its vehicle until SetVehicleColour gives it another.
  using TextColourOf = std::function<COLORREF(const CarContainer&)>;
  void SetVehicles(CarContainerArray vehicles, TextColourOf textColour);
  void Clear();
  // Null outside the rows.
  CarContainerPtr Vehicle(int row) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }
  COLORREF TextColour(int row) const;
  // Every row of the vehicle gets the text colour.
  void SetVehicleColour(const CarContainer* vehicle, COLORREF colour);
  // Removes every row of the vehicle.
  void RemoveVehicle(const CarContainer* vehicle);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<Column> columns_;
  CarContainerArray rows_;
  TextColourOf textColour_;
  std::unordered_map<const CarContainer*, COLORREF> recoloured_;
};
