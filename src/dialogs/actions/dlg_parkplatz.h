#pragma once
// dlg_parkplatz: the Parkdeck window ("Parkplatz"). One row per active
// entry, newest first, with the current and the earlier price, first
// registration, power and mileage side by side (columns and colours:
// actions/ParkdeckView.h); the counter line; the buttons "Aktualisieren"
// (the update run over every entry), "gelöschte entfernen" and "OK"; the
// progress bar of an update run; the context menu of the marked rows.
// The list, its header sort, empty-list hint and keys are the vehicle list
// control it shares with the archive window (VehicleListCtrl.h).
//
// The main window creates it hidden at start-up, shows it with its Parkdeck
// command and refills it after parking; it is hidden, never destroyed, until
// the main window ends. It acts on the main window's ParkdeckList and
// ParkdeckUpdateRun (neither owned) and asks the rest of the program through
// ParkdeckWindowHost. A command saves the Parkdeck once when it changed it;
// while an update run is active the list stays empty and a save waits for
// the run's end.
//
// UI thread only.
#include <memory>
#include <string>
#include <vector>

#include "actions/ParkdeckList.h"
#include "actions/ParkdeckUpdateRun.h"
#include "actions/VehicleActionNeighbours.h"
#include "dialogs/actions/ParkdeckWindowHost.h"
#include "dialogs/actions/VehicleListCtrl.h"
#include "ui/ColorDialog.h"

class CButtonST;
class CColorStatic;
class QMenu;
class QProgressBar;

class dlg_parkplatz : public ColorDialog, public ParkdeckWindow {
  Q_OBJECT
 public:
  // The context menu's commands.
  enum Command {
    ID_OPEN_IN_BROWSER = 40138,
    ID_UPDATE_SELECTED = 40184,
    ID_EDIT_NOTE = 40222,
    ID_SEND_MAIL = 40061,
    ID_CALL_SELLER = 40131,
    ID_SHOW_ROUTE = 40154,
    ID_CREATE_OFFER = 40200,
    ID_DELETE_SELECTED = 40046,
    ID_DELETE_ALL = 40105,
  };
  // Edits a note; the default runs dlg_Note. Empty result: cancelled.
  using NoteEditor = std::function<bool(const std::string& vehicleName, std::string& note)>;

  dlg_parkplatz(ParkdeckList& list, ParkdeckUpdateRun& run, ParkdeckWindowHost& host, QWidget* parent = nullptr);
  ~dlg_parkplatz() override;

  bool OnInitDialog() override;

  // ---- ParkdeckWindow ----
  void FillList() override;
  void Show() override;
  void UpdateAll() override;
  void EmptyParkdeck() override;

  // ---- Commands ----
  void OnOpenInBrowser();
  void OnUpdateSelected();
  void OnEditNote();
  void OnSendMail();
  void OnCallSeller();
  void OnShowRoute();
  void OnCreateOffer();
  void OnDeleteSelected();
  void OnDeleteAll();
  void OnBnClickedRemoveDeleted();
  void OnDblclkList(int row);
  void SelectAll();
  void FocusList();
  // A header click: toggles the direction (shared by every column) and sorts.
  void OnHeaderItemClick(int column);
  // The update run's messages.
  void OnUpdateProgress(const std::string& text);
  void OnUpdateFinished();
  // Stores the column widths and the window size into the view settings and hides.
  void OnClose();
  // The list's letters: large (Arial 14 pt) or normal, as the options'
  // large-letters choice says; the main window passes it on at start-up and
  // after every change.
  void SetListStyle(bool largeLetters);

  void SetNoteEditor(NoteEditor editor) { noteEditor_ = std::move(editor); }
  // The context menu as it opens now (its actions carry the command as data).
  std::unique_ptr<QMenu> BuildContextMenu();

  // ---- For the tests ----
  VehicleListCtrl* List() const { return list_; }
  int RowCount() const;
  ParkdeckCarContainerPtr RowEntry(int row) const;
  std::string CellText(int row, int column) const;
  COLORREF CellColour(int row, int column) const;
  COLORREF CellBackground(int row, int column) const;
  std::string CounterText() const;
  QProgressBar* Progress() const { return progress_; }
  CButtonST* UpdateButton() const { return update_; }
  CButtonST* RemoveDeletedButton() const { return removeDeleted_; }
  CButtonST* OkButton() const { return ok_; }
  // The marked rows, lowest first.
  std::vector<int> MarkedRows() const;
  void MarkRows(const std::vector<int>& rows);
  // The direction the next header click sorts in (the first one rises).
  static bool SortDescending();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Layout();
  void UpdateTitle();
  // The opened colour for every cell but a red or green change.
  void ColourRow(int row, COLORREF colour);
  void OpenRow(int row);
  // Saves now, or at the run's end while a run is active.
  void SaveParkdeck();
  void StartRun(const std::vector<ParkdeckCarContainerPtr>& entries);
  ParkdeckCarContainerPtr FirstMarked() const;
  void ApplyStoredWidths();
  void StoreWidths();

  ParkdeckList& parkdeck_;
  ParkdeckUpdateRun& run_;
  ParkdeckWindowHost& host_;
  VehicleListCtrl* list_ = nullptr;
  CColorStatic* counter_ = nullptr;
  QProgressBar* progress_ = nullptr;
  CButtonST* update_ = nullptr;
  CButtonST* removeDeleted_ = nullptr;
  CButtonST* ok_ = nullptr;
  NoteEditor noteEditor_;
  bool initialised_ = false;
  bool largeLetters_ = false;
  bool saveAfterRun_ = false;
};
