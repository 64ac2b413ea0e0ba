#pragma once
// dlg_sortlist: the sort list window "Bestandsverwaltung", a modeless window
// of the main window in which the dealer looks at the vehicles of the hit
// container (all, new, stock, suppressed or one agent's), filters them by a
// search text and ranges, sorts them and shows them in a single-line list or
// in a multi-line list (CZRListCtrl with its own CZRListModel).
//
// The rules (selection, filter, sort, counter, combos, layout) live in
// SortListBuilder.h; this class holds the controls, reads them into the
// current SortListFilter and shows what the builder returns. Its commands
// (context menu, keys, double clicks, links, drag and drop, delete, export;
// dlg_sortlistCommands.cpp) reuse the main window's hit commands through
// SortListHost.
//
// Lifetime: the main window makes it when it first shows it (or is asked
// for it) and keeps it until it ends; closing (OK, Cancel, the close box)
// only hides it after writing its size, display mode and multi-line column
// widths into theViewLayout, which the main window saves to viewconfig.xml
// at exit. The single-line column widths go into the column layout (the
// sort list group) as the dealer drags them.
//
// UI thread only; the hit container is read while the lists are built.
#include <QDialog>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agents/AgentListServices.h"
#include "app/SortListBuilder.h"
#include "core/CarContainerList.h"

class CZRListCtrl;
class CZRListModel;
class DialogStyle;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStandardItemModel;
class QTimer;
class QTableView;
class SortListHost;
class SortListModel;
class TableColumnsManagment;

class dlg_sortlist : public QDialog, public SortListAccess {
  Q_OBJECT

 public:
  // The MIME type of a drag of sort-list vehicles.
  static constexpr const char* kDragMimeType = "application/x-kolibra-tamaro-sortlist";
  static constexpr int kSearchPollMs = 1500;  // timer 164

  dlg_sortlist(SortListHost& host, TableColumnsManagment& columns, QWidget* parent = nullptr);
  ~dlg_sortlist() override;

  // Set-up: columns, view values, combos, menu, layout and window size.
  void OnInitDialog();
  // Runs the set-up unless it ran (the main window makes the window before
  // it loads the layout files; the set-up waits for the first showing).
  void EnsureSetUp() {
    if (!initialised_) OnInitDialog();
  }
  bool IsSetUp() const { return initialised_; }

  // ---- What the main window and the agent commands call ----
  bool IsVisible() const override { return isVisible(); }
  // The list keys become the one key; the selection combo follows.
  void SelectList(const std::string& key) override;
  void FillSelectionCombo() override;
  // Rebuilds the visible list and the counter from the hit container.
  void FillList() override;
  // The builder's rows into the visible list and its counter (FillList's
  // second half).
  void ShowVehicles(SortListShown shown);
  void FocusList();
  void ApplyListStyle(bool largeFont);
  // The single-line columns from the column layout's sort list group.
  void InitColumns();
  void OnResetView() {}
  // The five multi-line widths from theViewLayout.
  void RestoreColumnWidths();
  // With the default column layout, the single-line list's columns widen to
  // their captions and usual cells (the default widths were made for a
  // smaller font); the dealer's stored widths stand.
  void FitDefaultColumnWidths();
  // Shows the window in its normal state (the main window's commands).
  void ShowNormal() override;

  // ---- Handlers of the controls ----
  void OnSelectionComboChange(int row);
  void OnSortComboChange(int row);
  void OnRangeFilterChange();
  void OnHeaderItemClick(int column);
  void OnRefresh();
  void OnToggleDisplayMode();
  void OnToggleSortDirection();
  void OnResetFilters();
  void OnToggleExtendedFilter();
  // Reads the filter controls into a new current filter; refills when it
  // differs from the one before.
  void ApplyFilterControls();
  // Timer 164: a changed search text goes into the filter and refills.
  void PollSearchText();
  void LayoutControls();
  void ShowExtendedFilter();
  // OK, Cancel and the close box: view values out, window hidden.
  void OnClose();

  // ---- Commands (dlg_sortlistCommands.cpp) ----
  CarContainerPtr GetSelectedVehicle() const;
  // The vehicles of the selected rows, from the last row to the first.
  CarContainerArray GetMarkedVehicles() const;
  CarContainerPtr GetVehicleAtRow(int row) const;
  int GetSelectedCount() const;
  int GetRowCount() const;
  // Menu 210 at the screen point: only over one of the two lists and with a
  // selected vehicle; returns the menu shown, else null.
  QMenu* OnContextMenu(const QPoint& globalPos);
  void OnContextOpenInBrowser();
  void OnListDblClk();
  void OnZRListDblClk();
  void OnMarkSeen();
  void OnCopyToHitList();
  void OnContextSendEmail();
  void OnCallSeller();
  void OnRoute();
  void OnPark();
  void OnCreateOffer();
  void OnCreateContract();
  void OnPricing();
  void ShowHitInfo();
  // Message 0x5b0 of the multi-line list; always 0.
  long OnZRListAction(int action, int row);
  void OnDeleteSelection();
  void OnDeleteAll();
  void SelectAll();
  void OnExportCsv();
  void OnExportHtml();
  void SetRowColor(const CarContainer* vehicle, COLORREF colour);
  void RemoveVehicleRow(const CarContainer* vehicle);
  void PriceVehicle(const CarContainerPtr& vehicle);
  void OpenPricingPage(const CarContainerPtr& vehicle);
  // Drag and drop: a drag of the marked vehicles starts from either list;
  // a widget made a drop target takes it under its name ("Treffer" or
  // "Parkdeck"), which runs the copy or the park command.
  void OnBeginDrag();
  void AcceptDropsOn(QWidget* target, const std::string& targetName);
  void OnDrop(const std::string& targetName);

  // ---- State for the main window and tests ----
  QWidget* Control(int id) const;
  QTableView* SingleList() const { return singleList_; }
  CZRListCtrl* MultiList() const { return multiList_; }
  SortListModel* SingleModel() const { return singleModel_.get(); }
  CZRListModel* MultiModel() const { return multiModel_.get(); }
  SortListBuilder& Builder() { return builder_; }
  const SortListFilter& CurrentFilter() const { return *filter_; }
  const std::vector<std::string>& ListKeys() const { return keys_; }
  int DisplayMode() const { return displayMode_; }
  std::string CounterText() const;
  QMenu* ContextMenu() const { return contextMenu_; }
  QAction* MenuAction(int id) const;
  bool Dragging() const { return dragging_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void FillRangeCombos();
  void UpdateDisplayModeButton();
  void UpdateSortDirectionButton();
  void SelectSortComboEntry();
  void RestoreWindowSize();
  void SaveWindowSize();
  void SaveColumnWidths();
  void SetCounterText(const std::string& text);
  void SetSingleListFont(const QFont& font);
  bool HandleKey(QKeyEvent* key);
  // The visible list's view.
  QWidget* VisibleList() const;
  std::vector<int> SelectedRows() const;

  SortListHost& host_;
  TableColumnsManagment& columns_;
  SortListBuilder builder_;
  std::unique_ptr<SortListFilter> filter_;
  std::vector<std::string> keys_;
  int displayMode_ = 0;
  std::string lastSearchText_;
  std::unique_ptr<DialogStyle> style_;

  // Drag state.
  bool dragging_ = false;
  QPoint dragStart_;
  bool pressed_ = false;

  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  std::map<int, QPointer<QWidget>> controls_;
  QComboBox* selectionCombo_ = nullptr;
  QStandardItemModel* selectionModel_ = nullptr;
  QComboBox* sortCombo_ = nullptr;
  QLineEdit* searchEdit_ = nullptr;
  std::array<QComboBox*, 10> rangeCombos_{};
  QLabel* counter_ = nullptr;
  QPushButton* displayButton_ = nullptr;
  QPushButton* directionButton_ = nullptr;
  QTableView* singleList_ = nullptr;
  CZRListCtrl* multiList_ = nullptr;
  QWidget* singleViewport_ = nullptr;  // the lists' viewports, for the event filter
  QWidget* multiViewport_ = nullptr;
  std::unique_ptr<SortListModel> singleModel_;
  std::unique_ptr<CZRListModel> multiModel_;
  QTimer* searchTimer_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  QAction* extendedFilterAction_ = nullptr;
  std::map<int, QAction*> menuActions_;
  bool initialised_ = false;
  bool filling_ = false;  // combo refills raise no change handlers
};
