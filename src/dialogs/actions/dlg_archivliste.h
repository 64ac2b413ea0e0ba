#pragma once
// dlg_archivliste: the window "Trefferarchiv" that lists the vehicles of the
// main window's archive list (the last hit archive loaded), newest of the
// file first. A click on a heading sorts (actions/HitArchiveView.h; one
// direction switch for every column), a double click opens the vehicle and
// turns its row blue, Del or Backspace deletes the marked rows (asking first
// when "warnings" is on), Ctrl+A marks every row, Enter does not close it.
//
// The main window creates it hidden with itself and shows it with the
// command "Trefferarchiv anzeigen..." after FillList; it refills it whenever
// the archive list changes. Each row holds its vehicle (shared with the
// archive list), so a row never points at a freed record; a delete removes
// exactly the row's vehicle from the archive list. OK and the close box hide
// it. UI thread only; the archive list is the main window's (not owned).
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "actions/HitArchiveFile.h"
#include "ui/ColorDialog.h"

class CButtonST;
class DialogStyle;

class dlg_archivliste : public ColorDialog, public HitArchiveWindow {
  Q_OBJECT
 public:
  // Opens the vehicle's page (the main window: detail URL and browser).
  using Opener = std::function<void(const CarContainerPtr& vehicle)>;
  // The question with "Ja" and "Nein"; true for "Ja". The default shows ODQuestionBox.
  using Question = std::function<bool(const std::string& caption, const std::string& text)>;

  explicit dlg_archivliste(CarContainerArray& archive, QWidget* parent = nullptr);
  ~dlg_archivliste() override;

  bool OnInitDialog() override;
  void SetOpener(Opener opener) { opener_ = std::move(opener); }
  void SetQuestion(Question question) { question_ = std::move(question); }

  // ---- HitArchiveWindow ----
  // Every row anew, the last vehicle of the list at the top.
  void FillList(const CarContainerArray& hits) override;
  void ShowNormal() override;

  void OnHeaderItemClick(int column);
  void OnDblclkList();
  void DeleteSelected();
  void SelectAll();
  // The large font of the dialog style, or the normal one.
  void SetListStyle(bool large);

  // ---- For the tests ----
  QTreeWidget* List() const { return list_; }
  CButtonST* OkButton() const { return ok_; }
  int RowCount() const;
  CarContainerPtr RowVehicle(int row) const;
  std::string CellText(int row, int column) const;
  COLORREF CellColour(int row, int column) const;
  std::vector<int> MarkedRows() const;
  void MarkRows(const std::vector<int>& rows);
  bool SortSwitch() const { return sortSwitch_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  void AddRowAtTop(const CarContainerPtr& vehicle);
  void ColourRow(int row, COLORREF text);
  // Keys of the list and the window; true when consumed.
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

  CarContainerArray& archive_;
  QTreeWidget* list_ = nullptr;
  CButtonST* ok_ = nullptr;
  std::unique_ptr<DialogStyle> style_;
  std::vector<CarContainerPtr> rows_;  // row data, in row order
  Opener opener_;
  Question question_;
  bool sortSwitch_ = false;
  bool initialised_ = false;
};
