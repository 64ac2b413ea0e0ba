#pragma once
// The columns of the two result lists of the main window: the hit list (list
// number 0) and the list of the sort window "Bestandsverwaltung" (list number
// 1). Their order, captions, alignments and widths come from here and are kept
// in "tablesconfig.xml" in the Config folder.
//
// The main window loads the layout once before it creates its list columns and
// saves it once as it closes, after copying the current widths of both list
// controls in with SetColumnWidth. The options dialog puts a reordered layout
// into the pending lists; Save writes it and the next start shows it. The
// current lists never change after Load except in their widths.
//
// File layout (one element per line, CR LF):
//   <TablesConfig Version="1.1" Erstellt="...">
//     <Hits><Column><Name>Preis</Name><Orientation>1</Orientation><Width>80</Width></Column>...</Hits>
//     <Sort>...</Sort>
//   </TablesConfig>
// The reader finds Hits and Sort in any order and the three children of a
// Column in any order; a missing child reads as an empty text. Anything but 16
// hit-list and 17 sort-list columns gives the default layout.
//
// UI thread only.
#include <string>
#include <vector>

class ColumnListView;

class TableColumnContainer {
 public:
  TableColumnContainer() = default;
  TableColumnContainer(std::string caption, int orientation, int width);
  virtual ~TableColumnContainer() = default;

  int orientation = 0;  // list-view column format: 0 left, 1 right, 2 centred
  std::string caption;  // header text and the column's identity (exact comparison)
  int width = 0;        // pixels
};

class TableColumnsManagment {
 public:
  static constexpr const char* kFileName = "tablesconfig.xml";
  static constexpr int kHitList = 0;
  static constexpr int kSortList = 1;
  static constexpr int kHitColumnCount = 16;
  static constexpr int kSortColumnCount = 17;

  TableColumnsManagment() = default;
  virtual ~TableColumnsManagment() = default;

  // Config folder + "/tablesconfig.xml".
  static std::string FilePath();

  // Fills the two current lists from the file, or with the default columns
  // when there is no usable layout in it. A file that exists but cannot be read
  // or parsed is reported, and the next Save keeps it aside before writing.
  void Load();
  // Writes the file: each group from its pending list when that holds columns,
  // else from the current list. The lists are not changed. False (after a
  // message to the dealer) when the file could not be written; the old file
  // then stays as it was.
  bool Save();
  // Appends the default columns to the two current lists.
  void CreateDefaultColumns();

  // List 0 selects the hit list, any other number the sort list. An index
  // outside 0..count-1 throws std::invalid_argument.
  int GetColumnCount(int list) const;
  std::string GetColumnName(int list, int index) const;
  int GetColumnOrientation(int list, int index) const;
  int GetColumnWidth(int list, int index) const;
  // List 0 or 1 (any other number does nothing); the index as above.
  void SetColumnWidth(int list, int index, int width);

  // The index of the first column of list 0 or 1 whose caption equals the text
  // exactly. When there is none (or the list number is neither 0 nor 1) the
  // dealer is told "Spaltenbezeichnung <caption> nicht in Auflistung" and the
  // result is -1: callers must check it before using it as an index.
  int FindColumn(int list, const std::string& caption) const;
  // The orientation of the column with that caption; 0 (left) when there is none.
  int GetColumnOrientationByName(int list, const std::string& caption) const;

  // The text as a decimal number (leading digits, 0 when there are none);
  // anything but 0, 1 and 2 gives 0.
  static int ParseColumnOrientation(const std::string& text);
  // The text as a decimal number; below 0 or above 1000 gives 100.
  static int ParseColumnWidth(const std::string& text);
  // The width the default columns give the column with this caption; -1 for
  // a caption that is none of them. A stored width equal to it was never set
  // by the dealer, so the windows may fit such a column to its content.
  static int BuiltInColumnWidth(const std::string& caption);
  // The width of the list control's first column whose header text equals the
  // caption exactly (case-sensitive); 100 when no column does.
  static int GetColumnWidthByCaption(const ColumnListView& list, const std::string& caption);

  // The pending lists of the options dialog (list 0 or 1; any other number
  // does nothing or gives 0). The dialog empties a list and appends the
  // columns in display order.
  void ClearPendingColumns(int list);
  void AddPendingColumn(int list, const std::string& caption, int orientation, int width);
  int GetPendingColumnCount(int list) const;
  const std::vector<TableColumnContainer>& PendingColumns(int list) const;

  // Whether the last Load found a file it could not read or parse.
  bool LoadFailed() const { return loadFailed_; }
  // Whether the current lists are the default columns (no Load yet, or the
  // last one found no usable layout) rather than the dealer's stored ones.
  bool DefaultLayout() const { return defaultLayout_; }

 private:
  std::vector<TableColumnContainer>& Current(int list) { return list == kHitList ? hits_ : sort_; }
  const std::vector<TableColumnContainer>& Current(int list) const { return list == kHitList ? hits_ : sort_; }
  const TableColumnContainer& At(int list, int index) const;

  std::vector<TableColumnContainer> hits_;
  std::vector<TableColumnContainer> pendingHits_;
  std::vector<TableColumnContainer> sort_;
  std::vector<TableColumnContainer> pendingSort_;
  bool loadFailed_ = false;
  bool defaultLayout_ = true;
};
