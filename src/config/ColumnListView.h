#pragma once
// What the layout files need of a list control of the main window (the hit
// list, the sort list, the agent list, the result grid): its column headers and
// widths. The window layer adapts its widgets to it; tests use a plain record.
#include <string>

class ColumnListView {
 public:
  virtual ~ColumnListView() = default;
  virtual int ColumnCount() const = 0;
  // The header text of the column (Windows-1252); empty outside 0..count-1.
  virtual std::string ColumnHeaderText(int column) const = 0;
  // The current width in pixels; 0 outside 0..count-1.
  virtual int ColumnWidth(int column) const = 0;
  // Sets the width of an existing column; columns outside 0..count-1 are ignored.
  virtual void SetColumnWidth(int column, int width) = 0;
};
