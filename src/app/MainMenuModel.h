#pragma once
// The menus of the main window as plain data: the menu bar, the commands that
// Windows kept in the window's system menu (here a visible menu of their own)
// and the three context menus. The window builds its widgets from this; each
// command carries its id, and the handlers attach to the ids.
#include <string>
#include <vector>

// Commands of the menu bar and the context menus.
enum MainCommand {
  ID_FILE_SAVE_AS_OLD = 1082,
  ID_FILE_LOAD_OLD = 1083,
  ID_NEWAGENT_AUTOSCOUT = 40001,
  ID_AGENT_OPENRESULTS = 40004,
  ID_OPTIONS = 40005,
  ID_AGENT_DELETE = 40006,
  ID_FILE_EXIT = 40009,
  ID_HOMEPAGE = 40017,
  ID_SHOW_STOCK = 40025,
  ID_AGENT_SHOWSTOCK = 40027,
  ID_NEWAGENT_MOBILE = 40029,
  ID_AGENT_EDIT = 40031,
  ID_NEWAGENT_AUTOSCOUT_MOTO = 40035,
  ID_NEWAGENT_MOBILE_LKW_OVER7500 = 40041,
  ID_FILE_SAVE = 40042,
  ID_NEWAGENT_TRUCKSCOUT_WOHN = 40044,
  ID_HITLIST_SENDMAIL = 40065,
  ID_HITLIST_DELETESELECTED = 40067,
  ID_HIDE_WINDOW = 40069,
  ID_NEWAGENT_MOBILE_WOHN = 40073,
  ID_NEWAGENT_AUTOSCOUT_CH = 40076,
  ID_NEWAGENT_MOBILE_MOTORRAD = 40089,
  ID_NEWAGENT_AUTOBILD = 40090,
  ID_NEWAGENT_MOBILE_ANHAENGER = 40091,
  ID_NEWAGENT_MOBILE_AUFLIEGER = 40092,
  ID_NEWAGENT_MOBILE_SZM = 40093,
  ID_NEWAGENT_MOBILE_LKW_UPTO7500 = 40094,
  ID_NEWAGENT_TRUCKSCOUT_LKW = 40096,
  ID_NEWAGENT_TRUCKSCOUT_TRANSPORTER = 40097,
  ID_NEWAGENT_TRUCKSCOUT_SZM = 40098,
  ID_NEWAGENT_TRUCKSCOUT_ANHAENGER = 40099,
  ID_NEWAGENT_TRUCKSCOUT_AUFLIEGER = 40100,
  ID_NEWAGENT_MOBILE_BAUMASCHINEN = 40102,
  ID_ABOUT = 40103,
  ID_HITLIST_DELETEALL = 40104,
  ID_NEWAGENT_CARAWORLD_WOHNWAGEN = 40107,
  ID_NEWAGENT_CARAWORLD_REISEMOBILE = 40108,
  ID_UNUSED = 40110,
  ID_NEWAGENT_MOBILE_ALLELKW = 40114,
  ID_AGENT_COPY = 40116,
  ID_NEWAGENT_AUTOANZEIGEN_PKW = 40118,
  ID_NEWAGENT_AUTOANZEIGEN_MOTORRAD = 40120,
  ID_NEWAGENT_AUTOANZEIGEN_WOHN = 40121,
  ID_ARCHIVE_SAVE = 40124,
  ID_ARCHIVE_LOAD = 40125,
  ID_ARCHIVE_SHOW = 40126,
  ID_ADDITIONAL_FILTERS = 40127,
  ID_HITLIST_CALLSELLER = 40130,
  ID_HITLIST_SHOWAGENT = 40136,
  ID_HITLIST_OPENVEHICLE = 40137,
  ID_NEWAGENT_MOBILE_BUSSE = 40139,
  ID_NEWAGENT_TRUCKSCOUT_BUSSE = 40140,
  ID_NEWAGENT_TRUCKSCOUT_BAUMASCHINEN = 40144,
  ID_EXPORT_CSV = 40149,
  ID_EXPORT_HTML = 40150,
  ID_NEWAGENT_TRUCKSNL = 40151,
  ID_HITLIST_ROUTE = 40153,
  ID_NEWAGENT_CLASSICDRIVER = 40164,
  ID_HITLIST_PARK = 40165,
  ID_SHOW_PARKDECK = 40166,
  ID_UPDATE_PARKDECK = 40168,
  ID_PARTNER_WEBSITE = 40169,
  ID_EMPTY_PARKDECK = 40170,
  ID_HITLIST_MARKSEEN = 40172,
  ID_NEWAGENT_PKWMASTER = 40173,
  ID_PHONER_HOMEPAGE = 40181,
  ID_PLUGIN_MANAGER = 40188,
  ID_FULLSCREEN = 40189,
  ID_MINIMIZE_TO_TRAY = 40190,
  ID_MAIL_CONFIG = 40193,
  ID_SHOW_SUPPRESSED = 40194,
  ID_FILE_ADD = 40196,
  ID_PROXY_CONFIG = 40197,
  ID_HITLIST_CREATEOFFER = 40198,
  ID_ZRLIST_OPENVEHICLE = 40211,
  ID_ZRLIST_MARKSEEN = 40212,
  ID_ZRLIST_SENDMAIL = 40213,
  ID_ZRLIST_CALLSELLER = 40214,
  ID_ZRLIST_ROUTE = 40215,
  ID_ZRLIST_PARK = 40216,
  ID_ZRLIST_CREATEOFFER = 40217,
  ID_ZRLIST_DELETESELECTED = 40218,
  ID_ZRLIST_DELETEALL = 40219,
  ID_ZRLIST_SHOWAGENT = 40220,
  ID_REMOTE_SUPPORT = 40221,
  ID_SEND_SEARCHPARAMETERS = 40223,
  ID_SEND_ERRORLOGS = 40224,
  ID_OPEN_DATADIR = 40225,
  ID_CONTRACT_CONFIG = 40226,
  ID_ZRLIST_CREATECONTRACT = 40227,
  ID_HITLIST_CREATECONTRACT = 40228,
  ID_SHOW_AUCTIONS = 40230,
  ID_NEWAGENT_BCA = 40231,
  ID_IMPORT_FALVOR_FILTER = 40237,
  ID_NEWAGENT_EASYAUTOSALE = 40238,
  ID_HITLIST_PRICING = 40241,
  ID_ZRLIST_PRICING = 40243,
  ID_FILE_LOAD = 57601,
  ID_FILE_SAVE_AS = 57603,
};

// Commands Windows kept in the system menu.
enum SystemCommand {
  IDM_ABOUTBOX = 16,
  IDM_TESTSOUND = 109,
  IDM_RESETVIEW = 113,
  IDM_ACTIVATE_ALL_AGENTS = 116,
  IDM_DEACTIVATE_ALL_AGENTS = 126,
  IDM_COLOR_AGENTS = 127,
  IDM_BCA_LIVESEARCH = 128,
  IDM_AUCTIONFILTER_ON = 41000,
  IDM_AUCTIONFILTER_OFF = 41001,
  IDM_REMOVE_AGENT_COLORS = 41002,
};

// One item: a command (id > 0), a popup (children) or a separator. A text may
// carry the shown shortcut after a tab ("Suchparameter speichern\tF2").
struct MenuEntry {
  std::string text;  // Windows-1252
  int id = 0;
  bool separator = false;
  std::vector<MenuEntry> children;

  bool IsPopup() const { return !separator && id == 0; }
  bool operator==(const MenuEntry&) const = default;
  static MenuEntry Command(std::string text, int id) { return {std::move(text), id, false, {}}; }
  static MenuEntry Popup(std::string text, std::vector<MenuEntry> children) {
    return {std::move(text), 0, false, std::move(children)};
  }
  static MenuEntry Separator() { return {{}, 0, true, {}}; }
};
using MenuModel = std::vector<MenuEntry>;

// The menu bar as its resource holds it.
MenuModel BuildMainMenu();
// What the window does to it as it opens: the Autoanzeigen and TrucksNL
// entries go, and three entries get their shown texts.
void PrepareMainMenu(MenuModel& menu);
// Without the auction source, "Auktionen anzeigen..." and "BCA Autoauktionen" go.
void ApplyAuctionMenuItems(MenuModel& menu, bool filterBcaVehicles);
// The menu "System": the system-menu commands, "Info über " + window title first.
MenuEntry BuildSystemMenu(const std::string& windowTitle);
// Context menus of the agent list, the single-line hit list and the result grid.
MenuModel BuildAgentListContextMenu();
MenuModel BuildHitListContextMenu();
MenuModel BuildResultGridContextMenu();

// The first command with the id, searched depth first; nullptr when none.
const MenuEntry* FindMenuCommand(const MenuModel& menu, int id);
// Removes every command with the id; true when one was found.
bool RemoveMenuCommand(MenuModel& menu, int id);
// The text shown for a command: the part before a tab.
std::string MenuItemCaption(const MenuEntry& entry);
// The shortcut shown after the tab; empty when none.
std::string MenuItemShortcut(const MenuEntry& entry);
