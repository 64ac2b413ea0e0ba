#pragma once
// dlg_archivliste: the window "Trefferarchiv" that lists the vehicles of the
// main window's archive list (the last hit archive loaded), newest of the
// file first. A click on a heading sorts (actions/HitArchiveView.h; one
// direction switch for every column), a double click opens the vehicle and
// turns its row blue, Del or Backspace deletes the marked rows (asking first
// when "warnings" is on), Ctrl+A marks every row, Enter does not close it.
// The list, its header sort, empty-list hint and keys are the vehicle list
// control it shares with the Parkdeck window (VehicleListCtrl.h).
//
// The main window creates it hidden with itself and shows it with the
// command "Trefferarchiv anzeigen..." after FillList; it refills it whenever
// the archive list changes. Each row holds its vehicle (shared with the
// archive list), so a row never points at a freed record; a delete removes
// exactly the row's vehicle from the archive list. OK and the close box hide
// it. UI thread only; the archive list is the main window's (not owned).
#include <functional>
#include <string>
#include <vector>

#include "actions/HitArchiveFile.h"
#include "actions/VehicleListModel.h"
#include "dialogs/actions/VehicleListCtrl.h"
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
  VehicleListCtrl* List() const { return list_; }
  CButtonST* OkButton() const { return ok_; }
  int RowCount() const;
  CarContainerPtr RowVehicle(int row) const;
  std::string CellText(int row, int column) const;
  COLORREF CellColour(int row, int column) const;
  std::vector<int> MarkedRows() const;
  void MarkRows(const std::vector<int>& rows);
  bool SortSwitch() const { return sortSwitch_.On(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Layout();

  CarContainerArray& archive_;
  VehicleListCtrl* list_ = nullptr;
  CButtonST* ok_ = nullptr;
  std::unique_ptr<DialogStyle> style_;
  Opener opener_;
  Question question_;
  // The direction switch of every heading, off at first, not kept.
  vehicle_list::SortSwitch sortSwitch_;
  bool initialised_ = false;
};
