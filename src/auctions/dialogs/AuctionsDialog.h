#pragma once
// AuctionsDialog: the window "Auktionen". A combo box with a multi-column
// popup chooses a BCA auction (or the entry "easyautosale"); the list below
// shows its vehicles in twelve columns, fetching an auction's vehicles the
// first time it is chosen. A search field (polled every 1.5 s) narrows the
// list, a header click sorts it (one direction switch for all columns), a
// double click or the context menu opens a vehicle's page, and the context
// menu parks the vehicle in the Parkdeck. The texts, columns and the combo's
// rows are auction_view's (auctions/AuctionVehicleList.h).
//
// The main window creates it hidden at start-up with itself as parent, hands
// it the BCA auction client (AuctionCatalog) when BCA loading is on, and
// shows it from "Auktionen anzeigen...", the auctions button and a hit's
// auction link. Closing only hides it.
//
// Threads: UI thread, except the two delegate calls, which come on the
// auction client's workers: they only post their result to the window (the
// window object guards the post: a result that arrives after the window is
// gone is dropped) and return. The destructor takes the window off the
// client (SetDelegate(nullptr) waits for a call under way). The vehicles are
// shared records (the client's or the easyautosale live search's); the window
// keeps them while it shows them.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "auctions/AuctionCatalog.h"
#include "auctions/AuctionVehicleList.h"
#include "ui/ColorDialog.h"

class CButtonST;
class CColorStatic;
class DialogStyle;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// What the window asks of the main window.
class AuctionsDialogHost {
 public:
  virtual ~AuctionsDialogHost() = default;
  // A copy of the vehicle into the Parkdeck.
  virtual void ParkVehicle(const CarContainer& vehicle) = 0;
  // The vehicle is opened: the main window marks it where it shows it.
  virtual void MarkVehicleOpened(const CarContainer& vehicle) = 0;
  // Opens an http(s) address in the dealer's browser.
  virtual void OpenUrl(const std::string& url) = 0;
  // The last easyautosale live search reached none of its feeds.
  virtual bool EasyautosaleLoadFailed() const { return false; }
};

// The rows of the vehicle list: each row's vehicle, its keys (read once) and
// its text colour.
class AuctionVehicleModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The vehicles that pass the search, in the given order; the rows' count.
  int Fill(const CarContainerArray& vehicles, const std::string& preparedSearch);
  void Clear();
  // Stable, by the column's keys; descending when `negated`.
  void Sort(int column, bool negated);
  CarContainerPtr Vehicle(int row) const;
  COLORREF TextColour(int row) const;
  void SetTextColour(int row, COLORREF colour);

 private:
  struct Row {
    CarContainerPtr vehicle;
    auction_view::RowKeys keys;
    COLORREF colour = 0;
  };
  std::vector<Row> rows_;
};

class AuctionsDialog : public ColorDialog, public BCAAuctionsManagerDelegate {
 public:
  AuctionsDialog(AuctionsDialogHost* host, QWidget* parent);
  ~AuctionsDialog() override;

  bool OnInitDialog() override;
  // The BCA client (not owned; null: no auctions, the loads do nothing).
  void SetAuctionManager(AuctionCatalog* catalog) { catalog_ = catalog; }
  AuctionCatalog* AuctionManager() const { return catalog_; }
  // The search field's poll (1500 ms).
  void SetSearchPollInterval(int milliseconds);

  // ---- What the main window calls ----
  // Starts a load of the auction list (also the reload button).
  void LoadAuctions();
  // Selects the auction's entry (the key equal to its id), shows what the
  // client holds of it and, with a vehicle, selects that vehicle's row.
  void ShowAuction(const std::optional<BCAAuction>& auction, const CarContainer* vehicle);
  // Shown in its normal state, raised. The easyautosale entry's count stays
  // as the combo's last filling (at an auction-list result) left it.
  void ShowNormal();
  void ApplyListStyle(bool large);
  void ApplyColumnWidths();
  void StoreColumnWidths();
  void StoreWindowSize();

  // ---- BCAAuctionsManagerDelegate (worker threads: posted to the window) ----
  void VehiclesLoaded(const std::string& auctionId, std::optional<CarContainerArray> vehicles) override;
  void AuctionsLoaded(std::optional<BCAAuctionList> auctions) override;

  // ---- Handlers ----
  void OnCbnSelchangeAuction();
  void OnHdnItemclickList(int column);
  void OnNMDblclkList();
  void OnOpenInBrowser();
  void OnParkVehicle();
  void CheckSearchText();
  // The context menu for the selected vehicle at a screen point inside the
  // list; null (nothing shown) elsewhere or without a selection. The menu is
  // the window's and stays until the next one.
  QMenu* OnContextMenu(const QPoint& globalPos, bool show = true);

  // ---- For the tests and the main window ----
  QComboBox* AuctionCombo() const { return combo_; }
  QTableView* VehicleList() const { return list_; }
  QLineEdit* SearchEdit() const { return search_; }
  QPushButton* ReloadButton() const { return reload_; }
  CButtonST* OkButton() const { return ok_; }
  CColorStatic* CounterLabel() const { return counter_; }
  QLabel* SearchPicture() const { return picture_; }
  AuctionVehicleModel& Model() { return model_; }
  const std::string& InfoText() const { return infoText_; }
  std::string Counter() const;
  bool SortNegated() const { return sortNegated_; }
  bool LoadingAuctions() const { return loadingAuctions_; }
  bool LoadingVehicles() const { return loadingVehicles_; }
  // The key (column 0) of the selected entry, trimmed.
  std::string GetSelectedAuctionText() const;
  CarContainerPtr GetSelectedVehicle() const;
  // Chooses a combo entry as the dealer does (selection-change handling).
  void ChooseEntry(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ArrangeControls();
  void RestoreWindowSize();
  void FillAuctionCombo();
  void SetInfoText(const std::string& text);
  int ShowVehicles(const CarContainerArray& vehicles);
  void SetCounter(int rows);
  void SelectVehicle(const CarContainer& vehicle);
  void LoadAuctionVehicles(const std::string& auctionId);
  void OpenVehicle(int row);
  void OnShowWindow();
  void ApplyVehiclesLoaded(const std::string& auctionId, std::optional<CarContainerArray> vehicles);
  void ApplyAuctionsLoaded(std::optional<BCAAuctionList> auctions);

  AuctionsDialogHost* host_;
  AuctionCatalog* catalog_ = nullptr;
  QComboBox* combo_ = nullptr;
  QPushButton* reload_ = nullptr;
  CButtonST* ok_ = nullptr;
  QTableView* list_ = nullptr;
  CColorStatic* counter_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLabel* picture_ = nullptr;
  QMenu* menu_ = nullptr;
  std::unique_ptr<DialogStyle> style_;
  AuctionVehicleModel model_;
  QTimer searchTimer_;
  bool loadingVehicles_ = false;
  bool loadingAuctions_ = false;
  bool initialised_ = false;
  bool sortNegated_ = false;
  std::string searchText_;      // prepared (trimmed, lower case)
  std::string lastSearchText_;  // the field's text at the last check
  std::string infoText_;
};
