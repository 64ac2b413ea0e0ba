#pragma once
// The window layout kept from one run to the next in "viewconfig.xml" in the
// Config folder: the column widths of the main window's agent list and result
// grid, and the sizes and column widths of the auction window, the Parkdeck
// and the sort window "Bestandsverwaltung".
//
// The two lists of the main window are read from and written into the live
// controls (ColumnListView); ViewConfig keeps no copy of their widths. The
// values of the secondary windows live in theViewLayout, which those windows
// read when they open and write back when they close.
//
// Reading rules of the file: the groups are searched among the root's children
// from the first child each time, so they may stand in any order; inside a
// group each element is searched after the one found last, so elements must
// stand in the written order - one standing before the last one found, or
// missing, reads as an empty text and gets its load default. Values out of
// range get the load default as well.
//
// Saving: the end window saves the window layout together with the settings,
// before the agents (it calls Save right after the settings file).
//
// UI thread only.
#include <string>

// Values in pixels (window sizes are the outer window rectangle); the member
// initialisers are the defaults that the defaults operations set.
struct AuctionDialogValues {
  int WindowHeight = 500;
  int WindowWidth = 800;
};

struct AuctionListViewValues {
  int AuctionInventoryNumber = 110;
  int AuctionMakeModel = 200;
  int AuctionPrice = 80;
  int AuctionCategory = 100;
  int AuctionFirstRegistration = 40;
  int AuctionFuel = 80;
  int AuctionGear = 85;
  int AuctionMileage = 90;
  int AuctionPower = 90;
  int AuctionColor = 70;
  int AuctionStartTime = 120;
  int AuctionEndTime = 120;
};

struct ParkdeckDialogValues {
  int WindowHeight = 500;
  int WindowWidth = 800;
};

struct ParkdeckListViewValues {
  int Status = 80;  // "vorhanden" and "unbekannt" whole in the list font
  int Found = 120;
  int Refresh = 120;
  int Vehicle = 200;
  int Category = 100;
  int PriceCurrent = 95;
  int PriceOld = 95;
  int FirstRegistrationCurrent = 73;
  int FirstRegistrationOld = 73;
  int PowerCurrent = 73;
  int PowerOld = 73;
  int MileageCurrent = 100;
  int MileageOld = 100;
  int Color = 100;
  int Gearbox = 100;
  int Fuel = 100;
  int Zipcode = 100;
  int Distance = 100;
  int Phone = 100;
  int Note = 100;
  int Market = 100;
  int PricingPriceWidth = 95;
};

struct SortDialogValues {
  int WindowHeight = 500;
  int WindowWidth = 800;
  int ListSelection = 0;  // which of the sort window's two presentations shows (0 or 1)
};

struct ZRSortListViewValues {
  int Picture = 160;
  int Data = 850;
  int Phone = 170;
  int Portal = 130;
  int Einpreiser = 130;
};

struct ViewLayoutValues {
  AuctionDialogValues AuctionDialog;
  AuctionListViewValues AuctionListView;
  ParkdeckDialogValues ParkdeckDialog;
  ParkdeckListViewValues ParkdeckListView;
  SortDialogValues SortDialog;
  ZRSortListViewValues ZRSortListView;
};

// The program-wide values of the secondary windows.
extern ViewLayoutValues theViewLayout;

class ColumnListView;

class ViewConfig {
 public:
  static constexpr const char* kFileName = "viewconfig.xml";
  // Columns of the agent list and of the result grid that the file keeps.
  static constexpr int kAgentListColumns = 17;
  static constexpr int kResultGridColumns = 5;

  // Sets the path: Config folder + "/viewconfig.xml".
  ViewConfig();

  // The main window's agent list and result grid; set before Load or Save.
  // A list that is not set is neither read nor written.
  void SetAgentList(ColumnListView* list) { agentList_ = list; }
  void SetResultGrid(ColumnListView* grid) { resultGrid_ = grid; }

  const std::string& Path() const { return path_; }
  bool Exists() const;
  // Reads the file and applies it to the two lists and theViewLayout.
  void Load();
  // Writes the file. False (after a message to the dealer and a run-log line)
  // when it could not be written, *error (when given) says why; the old file
  // then stays as it was.
  bool Save(std::string* error = nullptr);

  static void SetAuctionDialogDefaults();
  static void SetAuctionListViewDefaults();
  static void SetParkdeckDialogDefaults();
  static void SetParkdeckListViewDefaults();
  static void SetSortDialogDefaults();
  static void SetSortListViewDefaults();  // the group has no values
  static void SetZRSortListViewDefaults();

  // Whether the last Load found a file it could not read or parse.
  bool LoadFailed() const { return loadFailed_; }

 private:
  std::string path_;
  ColumnListView* agentList_ = nullptr;
  ColumnListView* resultGrid_ = nullptr;
  bool loadFailed_ = false;
};
