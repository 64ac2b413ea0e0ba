#pragma once
// "Optionen": most of the settings on seven tabs. "Allgemein" holds the
// option tree; "Darstellung" the colour marking of hit rows, "Browser" the
// browser choice, "Telefon" the dialling, "Spalten" the order of the result
// list columns, "Routenplanung" the dealer's own address and "Versionsinfo"
// version and system information.
//
// The dialog shows theConfig when it opens and writes everything back only
// on OK, then saves the settings file. Cancel stores nothing, except what
// acts at once: a colour picked on "Darstellung" is stored in theConfig at
// once, and "Standard" on "Spalten" fills the main window's pending column
// list at once. Enter anywhere in the dialog confirms it.
//
// The window manager's system menu cannot take entries, so the two extra
// commands ("Server Routing anzeigen", "Erweiterte Einstellungen") are in the
// dialog's context menu, and - since a right click on the background is found
// by nobody - also buttons beside "Standardeinstellungen".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ColourScheme.h"
#include "ui/ColorDialog.h"

class CButtonST;
class CColorStatic;
class DialogStyle;
class OptionTreeCtrl;
class OptionsDialogHost;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTreeWidget;

class dlg_options : public ColorDialog {
  Q_OBJECT
 public:
  static constexpr int kShowServerRouting = 136;
  static constexpr int kExtendedSettings = 135;

  // The host is the main window (not owned; may be nullptr, then the column
  // tab stays empty and OK touches no window).
  explicit dlg_options(OptionsDialogHost* host, QWidget* parent = nullptr);
  ~dlg_options() override;

  // Builds and fills the dialog; runs once (DoModal and the first show call it).
  bool OnInitDialog() override;
  // Writes everything back, saves and closes with OK (once).
  void OnOK();
  // "Standardeinstellungen".
  void OnDefaultSettings();
  // The dialog's extra commands: 136 shows the server routing rows, 135 runs
  // the extended settings dialog.
  void OnSysCommand(int command);
  // The sound rule, after the dealer changed an item of the tree.
  void OnOptionTreeNotify(int id, bool newState);
  bool IsOptionChecked(int id) const;
  void SetOptionCheck(int id, bool flag);
  // "Spalten": the selected row of list 1275 or 1276 one place up or down;
  // the defaults into the pending hit or sort list.
  void MoveColumnUp(QTreeWidget* list);
  void MoveColumnDown(QTreeWidget* list);
  void ResetHitColumns();
  void ResetSortColumns();
  void StorePendingColumns();
  // "Versionsinfo": appends the server routing rows, once, and shows that page.
  void ShowServerRouting();
  // Builds the menu of the two extra commands ("Server Routing anzeigen"
  // 136, "Erweiterte Einstellungen" 135), shown on a right click.
  void AddSystemMenuItems();
  QMenu* SystemMenu() const { return systemMenu_; }
  // "testen" on "Routenplanung".
  void OnTestRoute();

  OptionTreeCtrl* Tree() const { return tree_; }
  QTabWidget* Tabs() const { return tabs_; }
  const std::string& ColumnState() const { return columnState_; }
  // The captions of list 1275 or 1276 as shown.
  std::vector<std::string> ColumnRows(int listId) const;

  // Hooks for what leaves the dialog; each has a sound default.
  using MessageSink = std::function<void(const std::string& text)>;           // ShowODMessageBox
  using FileChooser = std::function<std::string()>;                         // ChooseProgramFile
  using ColourPicker = std::function<COLORREF(COLORREF initial)>;           // PickColour
  using UrlOpener = std::function<void(const std::string& url)>;            // the chosen browser
  using ModalRunner = std::function<void(QWidget* parent)>;                 // dlg_optionsExtended
  void SetMessageSink(MessageSink f) { message_ = std::move(f); }
  void SetFileChooser(FileChooser f) { chooseFile_ = std::move(f); }
  void SetColourPicker(ColourPicker f) { pickColour_ = std::move(f); }
  void SetUrlOpener(UrlOpener f) { openUrl_ = std::move(f); }
  void SetExtendedSettingsRunner(ModalRunner f) { runExtended_ = std::move(f); }

  // The system's file dialog for a program; empty when cancelled.
  static std::string ChooseProgramFile(QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildPages();
  void LayoutControls();
  void ShowSettings();
  void FillVersionInfo();
  void FillColumnLists();
  void OnBrowserBoxClicked(int id);
  void OnChooseBrowser();
  void OnChoosePhoner();
  void OnColourClicked(int row);
  void MoveColumn(QTreeWidget* list, int delta);
  QTreeWidget* ColumnList(int listId) const;

  OptionsDialogHost* host_;
  bool initialised_ = false;       // OnInitDialog has run to its end
  bool initStarted_ = false;
  bool routingRowsShown_ = false;
  // The browser boxes the page offers (BrowserChoiceOffered), set at opening.
  std::vector<int> offeredBrowserBoxes_;
  bool closing_ = false;           // OK is running or has run
  bool defaultsPressed_ = false;   // "Standardeinstellungen" was pressed
  std::string columnState_;        // "", "edit" or "standart"
  std::unique_ptr<DialogStyle> style_;

  QTabWidget* tabs_;
  QWidget* pages_[7];
  OptionTreeCtrl* tree_;
  QTreeWidget* versionList_;
  QTreeWidget* hitColumns_;
  QTreeWidget* sortColumns_;
  CButtonST* ok_;
  CButtonST* cancel_;
  CButtonST* defaults_;
  CButtonST* extendedButton_;  // "Erweiterte Einstellungen", command 135
  CButtonST* routingButton_;   // "Server Routing anzeigen", command 136
  CColorStatic* swatches_[4];
  QMenu* systemMenu_ = nullptr;

  MessageSink message_;
  FileChooser chooseFile_;
  ColourPicker pickColour_;
  UrlOpener openUrl_;
  ModalRunner runExtended_;
};
