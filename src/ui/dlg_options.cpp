/*
 * Runs the options dialog: seven tabs of settings that are shown from the program's stores and
 * written back on OK. The constructor builds the controls and wires their signals, OnInitDialog
 * styles, places and fills them, and OnOK reads them back, saves and closes. Controls are not kept
 * as members for the most part; they are looked up by their number, so a number ties together
 * building, layout, loading and storing. The flag initialised_ holds back reactions to changes
 * made while the dialog fills itself. Picked colours and column resets take effect at once, while
 * the other settings wait for OK.
 */
#include "ui/dlg_options.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "config/ApplicationConfig.h"
#include "config/BrowserManagment.h"
#include "config/PageOpener.h"
#include "config/TableColumnsManagment.h"
#include "core/Product.h"
#include "core/SystemInfo.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/OptionTreeCtrl.h"
#include "ui/OptionTreeSettings.h"
#include "ui/OptionsDialogHost.h"
#include "ui/OptionsPages.h"
#include "ui/PickColour.h"
#include "ui/QtColour.h"
#include "ui/ScreenFit.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"
#include "ui/dlg_optionsExtended.h"

namespace {

// The three bytes are equal, so the blue-green-red order of a COLORREF makes no difference here.
constexpr COLORREF kHeadingGrey = 0xC8C8C8;
// Shown right after a column reset, and on OK when rows were moved.
constexpr const char* kColumnMessage =
    "Veränderungen an den Tabellenspalten werden erst nach einem Neustart des Programmes übernommen.";

// These values index pages_ and must stay in the order of the titles in BuildPages: kColumns is 4,
// and titles[4] is "Spalten".
enum Tab { kGeneral, kView, kBrowser, kPhone, kColumns, kRoute, kVersion };

// The four colour rows of "Darstellung".
struct ColourRow {
  // Control numbers of the check box, the small colour button and the coloured field beside it.
  int check, button, swatch;
  const char* label;
  // Pointers to members, so that one loop can load or store the same kind of setting for each row
  // of the table.
  bool ApplicationConfig::*flag;
  COLORREF ApplicationConfig::*colour;
};
// A row's index is also its index in swatches_ and the argument of OnColourClicked, and it sets
// the row's height on the page. A fifth row would need the loops that count to 4 and the size of
// swatches_ changed as well.
const ColourRow kColourRows[4] = {
    {1625, 1620, 1622, "Fahrzeuge von privaten Anbietern farbig markieren", &ApplicationConfig::markprivatesearch,
     &ApplicationConfig::privateColor},
    {1624, 1621, 1623, "Fahrzeuge aus Auktionen farbig markieren", &ApplicationConfig::markAuctionVehicles,
     &ApplicationConfig::auctionColor},
    {1627, 1628, 1626, "Geladene Fahrzeuge farbig markieren", &ApplicationConfig::markLoadedVehicles,
     &ApplicationConfig::loadedColor},
    {1630, 1631, 1629, "Unterdrücke Fahrzeuge farbig markieren", &ApplicationConfig::markSuppressedVehicles,
     &ApplicationConfig::suppressedColor},
};

// The five switches of "Telefon".
struct PhoneSwitch {
  int id;
  bool ApplicationConfig::*flag;
};
// ShowSettings and OnOK both walk this table, so a switch entered here is loaded and stored
// without further code. Its check box still has to be made in BuildPages and placed in
// LayoutControls.
const PhoneSwitch kPhoneSwitches[] = {{1490, &ApplicationConfig::Phoner},
                                      {1434, &ApplicationConfig::auslandsvorwahl},
                                      {1489, &ApplicationConfig::directdial},
                                      {1488, &ApplicationConfig::choosePhoneNumber},
                                      {1493, &ApplicationConfig::Skype}};

// The small colour button's picture: three colour dots on a palette.
QIcon PaletteIcon() {
  QPixmap pm(18, 18);
  // A new QPixmap has undefined content; without this fill the corners around the ellipse could
  // show garbage.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QColor(120, 100, 70));
  p.setBrush(QColor(235, 215, 175));
  p.drawEllipse(QRectF(1.5, 2.5, 15, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 40, 40));
  p.drawEllipse(QRectF(4, 5, 4, 4));
  p.setBrush(QColor(40, 150, 60));
  p.drawEllipse(QRectF(9.5, 4.5, 4, 4));
  p.setBrush(QColor(40, 80, 210));
  p.drawEllipse(QRectF(10, 9.5, 4, 4));
  return QIcon(pm);
}

QLineEdit* MakeEdit(QWidget* parent, int id) {
  auto* edit = new QLineEdit(parent);
  // The object name carries the number by which the field is found again, so a number may be used
  // once only within the dialog.
  edit->setObjectName(ControlName(id));
  return edit;
}

CButtonST* MakeButton(QWidget* parent, int id, const char* text) {
  auto* b = new CButtonST(ToQString(text), parent);
  b->setObjectName(ControlName(id));
  // Push buttons in a QDialog are auto-default from the start and would take the default mark from
  // OK when they get the focus.
  b->setAutoDefault(false);
  return b;
}

QTreeWidget* MakeList(QWidget* parent, int id, const QStringList& headers) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(ControlName(id));
  list->setColumnCount(headers.size());
  list->setHeaderLabels(headers);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
  // The background is a fixed grey, so the text is fixed to black too. With the desktop's own text
  // colour, a dark theme would put light text on the light grey.
  QPalette pal = list->palette();
  pal.setColor(QPalette::Base, ToQColor(ColorDialogGrey()));
  pal.setColor(QPalette::Text, Qt::black);
  list->setPalette(pal);
  // The section colour appears twice, as #EBEBEB in the sheet and as a QColor for choosing the
  // text colour that replaces %1. Change both together.
  list->header()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #EBEBEB; padding: 3px; "
                                               "border: none; border-bottom: 1px solid #B4B4B4;%1 }")
                                    .arg(SheetTextColour(QColor(0xEB, 0xEB, 0xEB), QPalette::ButtonText)));
  return list;
}

}  // namespace

// The host may be null: the column lists then stay empty, and the steps that need the main window
// are skipped.
dlg_options::dlg_options(OptionsDialogHost* host, QWidget* parent) : ColorDialog(parent), host_(host) {
  setWindowTitle(QStringLiteral("Optionen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(DluX(459), DluY(397));
  // The start size is also the smallest size, because LayoutControls uses many fixed coordinates
  // and nothing scrolls.
  setMinimumSize(DluX(459), DluY(397));

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(ControlName(1083));
  {
    // The tabs are drawn in the desktop's colours: their texts too, not the
    // dialog's text colour for its own grey.
    QPalette pal = tabs_->tabBar()->palette();
    // Each group is copied by itself, so that disabled tabs keep the desktop's paler text. Setting
    // the role without a group would give all three the same colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      pal.setColor(g, QPalette::WindowText, QApplication::palette().color(g, QPalette::WindowText));
    tabs_->tabBar()->setPalette(pal);
  }
  ok_ = MakeButton(this, IDOK, "OK");
  ok_->setDefault(true);
  cancel_ = MakeButton(this, IDCANCEL, "Abbrechen");
  defaults_ = MakeButton(this, 3, "Standardeinstellungen");
  connect(ok_, &QPushButton::clicked, this, &dlg_options::OnOK);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(defaults_, &QPushButton::clicked, this, &dlg_options::OnDefaultSettings);
  extendedButton_ = MakeButton(this, kExtendedSettings, "Erweiterte Einstellungen");
  routingButton_ = MakeButton(this, kShowServerRouting, "Server Routing anzeigen");
  connect(extendedButton_, &QPushButton::clicked, this, [this] { OnSysCommand(kExtendedSettings); });
  connect(routingButton_, &QPushButton::clicked, this, [this] { OnSysCommand(kShowServerRouting); });

  // Needs tabs_ to exist. The function objects below may be set afterwards, because the handlers
  // call them only when a control is used.
  BuildPages();

  // Everything that opens another window or program goes through these function objects. Each is
  // tested for being empty before it is called, so one can be replaced or cleared without touching
  // the handlers.
  message_ = [](const std::string& text) { ShowODMessageBox(text, "", 20); };
  chooseFile_ = [this] { return ChooseProgramFile(this); };
  pickColour_ = [this](COLORREF initial) { return PickColour(initial, this); };
  openUrl_ = [](const std::string& url) { StartOpenUrlThread(url); };
  runExtended_ = [](QWidget* parent) {
    dlg_optionsExtended extended(parent);
    extended.DoModal();
  };
}

dlg_options::~dlg_options() = default;

void dlg_options::BuildPages() {
  const char* titles[] = {"Allgemein", "Darstellung", "Browser", "Telefon", "Spalten", "Routenplanung",
                          "Versionsinfo"};
  for (int i = 0; i < 7; ++i) {
    // Made without a parent: addTab puts the page into the tab widget, which then owns it.
    pages_[i] = new QWidget;
    PaintBackground(pages_[i], ColorDialogGrey());
    tabs_->addTab(pages_[i], ToQString(titles[i]));
  }
  const QFont f = font();

  tree_ = new OptionTreeCtrl(pages_[kGeneral]);
  tree_->setObjectName(ControlName(1184));
  connect(tree_, &OptionTreeCtrl::OptionChanged, this, &dlg_options::OnOptionTreeNotify);

  // Darstellung
  for (int i = 0; i < 4; ++i) {
    const ColourRow& row = kColourRows[i];
    MakeSettingsCheck(pages_[kView], row.check, row.label, f);
    auto* button = MakeButton(pages_[kView], row.button, "");
    button->setToolTip(QStringLiteral("Farbe wählen"));
    // The row number is captured by value, since the loop variable is gone by the time the button
    // is clicked.
    connect(button, &QPushButton::clicked, this, [this, i] { OnColourClicked(i); });
    swatches_[i] = MakeSettingsLabel(pages_[kView], row.swatch, "", f);
    swatches_[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatches_[i]->setCursor(Qt::PointingHandCursor);
    // The handler for a click on the coloured field is in eventFilter, which recognises the field
    // by its pointer.
    swatches_[i]->installEventFilter(this);
  }

  // Browser
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes()) {
    // Every known browser gets a box here, offered or not. Which ones are visible is decided at
    // the opening, and hidden boxes still take part in loading and storing.
    QCheckBox* box = MakeSettingsCheck(pages_[kBrowser], b.id, b.label, f);
    const int id = b.id;
    connect(box, &QCheckBox::clicked, this, [this, id] { OnBrowserBoxClicked(id); });
  }
  MakeEdit(pages_[kBrowser], 1102);
  connect(MakeButton(pages_[kBrowser], 1492, "..."), &QPushButton::clicked, this, &dlg_options::OnChooseBrowser);
  MakeSettingsCheck(pages_[kBrowser], 1735,
                    std::string(kMobileMarketName) + " Händlerseite im Browser öffnen (Erfordert Neustart)", f);

  // Telefon
  QWidget* phone = pages_[kPhone];
  MakeSettingsLabel(phone, 1195, "Phoner", f);
  MakeSettingsCheck(phone, 1490, "Phoner verwenden", f);
  MakeSettingsLabel(phone, 1432, "Amtskennziffer", f);
  MakeEdit(phone, 1433);
  MakeSettingsCheck(phone, 1434, "Auslandsvorwahl 0049 verwenden", f);
  MakeSettingsLabel(phone, 1436, "Suffix", f);
  MakeEdit(phone, 1435);
  MakeSettingsLabel(phone, 1486, "Pfad zu Phoner", f);
  MakeEdit(phone, 1487);
  connect(MakeButton(phone, 1491, "..."), &QPushButton::clicked, this, &dlg_options::OnChoosePhoner);
  MakeSettingsCheck(phone, 1489, "Beim Öffnen von Inseraten auch wählen", f);
  MakeSettingsCheck(phone, 1488, "Bei mehreren Telefonnummern vor dem Wählen Auswahlfenster anzeigen", f);
  MakeSettingsLabel(phone, 1197, "Skype", f);
  MakeSettingsCheck(phone, 1493, "Skype", f);
  // At most one of the two softphones is on.
  connect(FindControl<QCheckBox>(phone, 1490), &QCheckBox::clicked, this,
          [phone] { FindControl<QCheckBox>(phone, 1493)->setChecked(false); });
  // The signal is clicked and not toggled: setChecked does not emit clicked, so the two handlers
  // cannot set each other off, and code that fills the page does not trigger them.
  connect(FindControl<QCheckBox>(phone, 1493), &QCheckBox::clicked, this,
          [phone] { FindControl<QCheckBox>(phone, 1490)->setChecked(false); });

  // Spalten
  QWidget* cols = pages_[kColumns];
  // The numbers 1275 and 1276 are also what ColumnList and ColumnRows take to tell the two lists
  // apart.
  hitColumns_ = MakeList(cols, 1275, {QStringLiteral("Spalten für gefundene Fahrzeuge")});
  sortColumns_ = MakeList(cols, 1276, {QStringLiteral("Spalten für die Bestandsverwaltung")});
  connect(MakeButton(cols, 4, "Vor"), &QPushButton::clicked, this, [this] { MoveColumnUp(hitColumns_); });
  connect(MakeButton(cols, 5, "Zurück"), &QPushButton::clicked, this, [this] { MoveColumnDown(hitColumns_); });
  connect(MakeButton(cols, 6, "Standard"), &QPushButton::clicked, this, &dlg_options::ResetHitColumns);
  connect(MakeButton(cols, 7, "Vor"), &QPushButton::clicked, this, [this] { MoveColumnUp(sortColumns_); });
  connect(MakeButton(cols, 8, "Zurück"), &QPushButton::clicked, this, [this] { MoveColumnDown(sortColumns_); });
  connect(MakeButton(cols, 9, "Standard"), &QPushButton::clicked, this, &dlg_options::ResetSortColumns);

  // Routenplanung
  QWidget* route = pages_[kRoute];
  MakeSettingsLabel(route, 1359, "Eigene Adresse", f);
  MakeSettingsLabel(route, 1362, "Straße", f);
  MakeEdit(route, 1360);
  MakeSettingsLabel(route, 1363, "PLZ", f);
  MakeEdit(route, 1365);
  MakeSettingsLabel(route, 1364, "Ort", f);
  MakeEdit(route, 1366);
  auto* note = MakeSettingsLabel(
      route, 1367, "Die Route wird nicht zur Zieladresse (Straße) sondern nur zum Zielort berechnet.", f);
  note->setWordWrap(true);
  connect(MakeButton(route, 1361, "testen"), &QPushButton::clicked, this, &dlg_options::OnTestRoute);

  // Versionsinfo
  versionList_ = MakeList(pages_[kVersion], 1160, {QStringLiteral("Name"), QStringLiteral("Wert")});
  versionList_->setColumnWidth(0, 200);
  versionList_->setColumnWidth(1, 210);
}

bool dlg_options::OnInitDialog() {
  // A second call for the same dialog changes nothing, so entries already made by the dealer are
  // not overwritten by the stored settings.
  if (initStarted_) return true;
  initStarted_ = true;
  initialised_ = false;
  routingRowsShown_ = false;
  SetBackgroundColour(ColorDialogGrey());
  setWindowIcon(QApplication::windowIcon());
  style_ = std::make_unique<DialogStyle>(this);
  // Three values occur: empty for untouched, "edit" after a row was moved, and "standart" after a
  // reset. Only "edit" makes OnOK store the columns.
  columnState_.clear();
  const QFont& arial = style_->GetArialFont();

  // Colours: the headings darker, every other label and check box in the dialog grey.
  for (CColorStatic* label : findChildren<CColorStatic*>()) {
    label->SetBkColor(ColorDialogGrey());
    label->SetTextColor(ColorBlack2());
  }
  // Has to follow the loop above, which has just given these three headings the common grey as
  // well. The same holds for the coloured fields further down.
  for (int id : {1195, 1197, 1359}) {
    auto* heading = FindControl<CColorStatic>(this, id);
    heading->SetBkColor(kHeadingGrey);
    heading->setFont(style_->GetBoldArialFont());
    heading->setIndent(6);
  }
  for (int i = 0; i < 4; ++i) {
    swatches_[i]->SetBkColor(theConfig.*kColourRows[i].colour);
    swatches_[i]->setText(QString());
  }
  QPalette treePal = tree_->palette();
  treePal.setColor(QPalette::Base, ToQColor(ColorDialogGrey()));
  KeepTextReadable(treePal, QPalette::Base, QPalette::Text);
  tree_->setPalette(treePal);

  // Buttons.
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  for (CButtonST* b : findChildren<CButtonST*>())
    if (b != ok_ && b != cancel_) b->ApplyStyle();
  // The small colour buttons show a palette (the plain theme has no picture).
  for (const ColourRow& row : kColourRows) {
    auto* button = FindControl<CButtonST>(this, row.button);
    button->setIcon(PaletteIcon());
    button->setIconSize(QSize(18, 18));
  }

  // Fonts (the headings keep their bold face).
  tabs_->setFont(arial);
  tree_->setFont(arial);
  for (QWidget* w : findChildren<QWidget*>()) {
    // The cast gives null for anything that is not a CButtonST, and neither ok_ nor cancel_ is
    // null, so exactly these two buttons are passed over and keep the font of their own styles.
    if (qobject_cast<CButtonST*>(w) == ok_ || qobject_cast<CButtonST*>(w) == cancel_) continue;
    const QString name = w->objectName();
    if (name == ControlName(1195) || name == ControlName(1197) || name == ControlName(1359)) continue;
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<CColorStatic*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QTreeWidget*>(w) || qobject_cast<QHeaderView*>(w) || qobject_cast<CButtonST*>(w))
      w->setFont(arial);
  }
  // Replaces the short text from BuildPages, here and in the next line.
  FindControl<QCheckBox>(this, 1490)->setText(ToQString("Phoner verwenden und mit " + GetProductName() + " starten."));
  FindControl<QCheckBox>(this, 1493)->setText(QStringLiteral("Mit Skype telefonieren"));

  // The option tree.
  OptionTreeModel model;
  BuildOptionTree(model);
  tree_->SetModel(model);

  // The browser page offers the browsers of this system (the detection at
  // start-up is waited for).
  offeredBrowserBoxes_.clear();
  const std::vector<InstalledBrowser> installed = theBrowserManagment.GetInstalledBrowsers();
  const std::string storedBrowser = theBrowserManagment.GetBrowser();
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes())
    if (BrowserChoiceOffered(b, installed, storedBrowser)) offeredBrowserBoxes_.push_back(b.id);

  // Comes after the offered boxes are collected, because the layout hides and stacks the browser
  // boxes by that list.
  LayoutControls();
  FillVersionInfo();
  // Follows FillVersionInfo, which empties the list first and would throw the routing rows away.
  // As initialised_ is still false, the rows are added without leaving the first tab.
  if (theConfig.config_writeSoapLog2) ShowServerRouting();
  FillColumnLists();
  tabs_->setCurrentIndex(kGeneral);
  // Runs before initialised_ is set, so a notice from the option tree during loading does not
  // start the sound rule.
  ShowSettings();

  // Enter anywhere confirms the dialog.
  installEventFilter(this);
  // Covers the widgets that exist now, so controls have to be made before this point. The coloured
  // fields already have this filter; Qt does not install it twice but only moves it to the front.
  // The menu made next gets none, and Enter there picks a menu entry.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  AddSystemMenuItems();

  initialised_ = true;
  return true;
}

void dlg_options::LayoutControls() {
  const int W = width(), H = height();
  tabs_->setGeometry(5, 10, W - 10, H - 45);
  // The bottom row is fixed to the lower edge: at a height of 600 it starts at 570, and the tabs
  // above end at 565.
  defaults_->setGeometry(5, H - 30, 145, 25);
  // The two extra commands right of it, each as wide as its text needs.
  int x = 5 + 145 + 5;
  // The first button starts at 155. With a text 120 wide it becomes 136 wide, and the second one
  // starts at 155 + 136 + 5 = 296.
  for (CButtonST* b : {extendedButton_, routingButton_}) {
    const int w = QFontMetrics(b->font()).horizontalAdvance(b->text()) + 16;
    b->setGeometry(x, H - 30, w, 25);
    x += w + 5;
  }
  cancel_->setGeometry(W - 6 - 95, H - 30, 95, 25);
  ok_->setGeometry(W - 6 - 95 - 5 - 95, H - 30, 95, 25);
  // Buttons grown to their texts (a bigger font) keep apart.
  MakeRoomInButtonRows(this);

  // The coordinates are the dialog's; the pages start below the tab row.
  const QPoint origin(5 + 1, 10 + tabs_->tabBar()->sizeHint().height() + 1);
  auto at = [&](int page, int id, int x, int y, int w, int h) {
    // A number that is not on the given page is passed over in silence, so a wrong page constant
    // shows up only as a control left in the page's corner.
    if (auto* c = FindControl<QWidget>(pages_[page], id)) c->setGeometry(x - origin.x(), y - origin.y(), w, h);
  };
  auto atWidget = [&](QWidget* c, int x, int y, int w, int h) {
    c->setGeometry(x - origin.x(), y - origin.y(), w, h);
  };

  atWidget(tree_, 20, 45, W - 40, H - 95);
  atWidget(versionList_, 20, 45, W - 40, H - 95);

  for (int i = 0; i < 4; ++i) {
    // The rows start at 45, 105, 165 and 225; button and coloured field stand 24 below the check
    // box of their row.
    const int y = 45 + 60 * i;
    at(kView, kColourRows[i].check, 20, y, i == 0 ? 320 : 300, 20);
    at(kView, kColourRows[i].button, 20, y + 24, 32, 27);
    at(kView, kColourRows[i].swatch, 60, y + 24, 60, 27);
  }

  // The offered boxes one below the other; the others are hidden.
  int y = 40;
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes()) {
    // Before the opening has chosen (never empty then), every box stands.
    const bool offered = offeredBrowserBoxes_.empty() || std::find(offeredBrowserBoxes_.begin(),
                                                                   offeredBrowserBoxes_.end(), b.id) !=
                                                             offeredBrowserBoxes_.end();
    // A hidden box keeps its check mark, and the next offered box moves up into its place.
    FindControl<QCheckBox>(this, b.id)->setVisible(offered);
    if (!offered) continue;
    at(kBrowser, b.id, 30, y, 400, 20);
    y += 20;
  }
  at(kBrowser, 1102, 30, 183, W - 110, 22);
  at(kBrowser, 1492, W - 75, 183, 30, 22);
  at(kBrowser, 1735, 30, 220, 480, 20);

  at(kPhone, 1195, 20, 45, W - 40, 24);
  at(kPhone, 1490, 30, 78, W - 60, 20);
  at(kPhone, 1432, 30, 108, 110, 22);
  at(kPhone, 1433, 145, 108, 55, 22);
  at(kPhone, 1434, 215, 108, 300, 22);
  at(kPhone, 1436, 30, 138, 110, 22);
  at(kPhone, 1435, 145, 138, 55, 22);
  at(kPhone, 1486, 30, 172, 200, 20);
  at(kPhone, 1487, 30, 193, W - 110, 22);
  at(kPhone, 1491, W - 75, 193, 30, 22);
  at(kPhone, 1489, 30, 228, W - 60, 20);
  at(kPhone, 1488, 30, 252, W - 60, 20);
  at(kPhone, 1197, 20, 292, W - 40, 24);
  at(kPhone, 1493, 30, 325, W - 60, 20);

  at(kColumns, 1275, 30, 40, 290, 260);
  at(kColumns, 1276, 30, 320, 290, 260);
  at(kColumns, 4, 350, 40, 80, 20);
  at(kColumns, 5, 350, 70, 80, 20);
  at(kColumns, 6, 350, 100, 80, 20);
  at(kColumns, 7, 350, 320, 80, 20);
  at(kColumns, 8, 350, 350, 80, 20);
  at(kColumns, 9, 350, 380, 80, 20);
  hitColumns_->setColumnWidth(0, 265);
  sortColumns_->setColumnWidth(0, 265);

  at(kRoute, 1359, 20, 42, W - 40, 24);
  at(kRoute, 1362, 30, 80, 200, 16);
  at(kRoute, 1360, 30, 97, W - 60, 22);
  at(kRoute, 1363, 30, 124, 80, 16);
  at(kRoute, 1365, 30, 141, 80, 22);
  at(kRoute, 1364, 120, 124, 200, 16);
  at(kRoute, 1366, 120, 141, W - 150, 22);
  at(kRoute, 1367, 30, 180, W - 140, 40);
  at(kRoute, 1361, W - 95, 183, 65, 25);
}

void dlg_options::resizeEvent(QResizeEvent* event) {
  ColorDialog::resizeEvent(event);
  // Before the opening there is nothing to arrange yet; OnInitDialog does the first layout itself.
  if (initStarted_) LayoutControls();
}

void dlg_options::FillVersionInfo() {
  // Also removes routing rows, so routingRowsShown_ has to be false again when this is called, as
  // it is in OnInitDialog.
  versionList_->clear();
  // The list passed to the constructor takes the item as its last row and owns it; nothing has to
  // be deleted here.
  for (const InfoRow& row : VersionInfoRows(theConfig))
    new QTreeWidgetItem(versionList_, {ToQString(row.first), ToQString(row.second)});
}

void dlg_options::ShowServerRouting() {
  // The rows are added once per opening. A second request only brings the tab to the front and
  // does not double them.
  if (!routingRowsShown_) {
    for (const InfoRow& row : ServerRoutingRows(theConfig.GetMarkets()))
      new QTreeWidgetItem(versionList_, {ToQString(row.first), ToQString(row.second)});
    routingRowsShown_ = true;
  }
  // The rows are on "Versionsinfo": the dealer sees them where they are.
  if (initialised_) tabs_->setCurrentWidget(pages_[kVersion]);
}

void dlg_options::FillColumnLists() {
  hitColumns_->clear();
  sortColumns_->clear();
  if (!host_) return;
  const TableColumnsManagment& columns = host_->TableColumns();
  for (const std::string& c : CurrentColumnCaptions(columns, TableColumnsManagment::kHitList))
    new QTreeWidgetItem(hitColumns_, {ToQString(c)});
  for (const std::string& c : CurrentColumnCaptions(columns, TableColumnsManagment::kSortList))
    new QTreeWidgetItem(sortColumns_, {ToQString(c)});
}

void dlg_options::ShowSettings() {
  tree_->Change([](OptionTreeModel& m) { ShowOptionTreeSettings(m, theConfig); });

  for (const ColourRow& row : kColourRows) FindControl<QCheckBox>(this, row.check)->setChecked(theConfig.*row.flag);

  // Zero means that no box belongs to the stored browser; then all boxes stay unchecked and the
  // path field stays disabled.
  const int box = BrowserChoiceBoxFor(theBrowserManagment.GetBrowser());
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes()) FindControl<QCheckBox>(this, b.id)->setChecked(false);
  FindControl<QLineEdit>(this, 1102)->setEnabled(false);
  // Goes through the click handler so that the path field is enabled under the same rule as for a
  // real click.
  if (box != 0) OnBrowserBoxClicked(box);
  FindControl<QLineEdit>(this, 1102)->setText(ToQString(theBrowserManagment.GetUserBrowserPath()));
  FindControl<QCheckBox>(this, 1735)->setChecked(theConfig.UseMobileDealerWebpages);

  FindControl<QLineEdit>(this, 1433)->setText(ToQString(theConfig.amtskennziffer));
  FindControl<QLineEdit>(this, 1435)->setText(ToQString(theConfig.phoneNumberPostfix));
  FindControl<QLineEdit>(this, 1487)->setText(ToQString(theConfig.PathToPhoner));
  for (const PhoneSwitch& s : kPhoneSwitches) FindControl<QCheckBox>(this, s.id)->setChecked(theConfig.*s.flag);

  // The address is read through ReadShared, and written through WriteShared in OnOK, because
  // another thread uses these texts.
  theConfig.ReadShared([this](const ApplicationConfig& c) {
    FindControl<QLineEdit>(this, 1360)->setText(ToQString(c.EigeneAdresseStrasse));
    FindControl<QLineEdit>(this, 1365)->setText(ToQString(c.EigeneAdressePLZ));
    FindControl<QLineEdit>(this, 1366)->setText(ToQString(c.EigeneAdresseStadt));
  });
}

bool dlg_options::IsOptionChecked(int id) const { return tree_->IsChecked(id); }

void dlg_options::SetOptionCheck(int id, bool flag) { tree_->SetCheck(id, flag); }

void dlg_options::OnOptionTreeNotify(int id, bool newState) {
  // Only changes after the opening count; loading the stored settings must not alter them by the
  // rule.
  if (!initialised_) return;
  tree_->Change([&](OptionTreeModel& m) { ApplySoundRule(m, id, newState); });
}

void dlg_options::OnDefaultSettings() {
  // Changes only what the dialog shows, so "Abbrechen" still drops it. The browser, both program
  // paths, the address and the colours themselves are left as they are.
  tree_->Change([](OptionTreeModel& m) { ApplyOptionTreeDefaults(m); });
  for (int id : {1489, 1488, 1490, 1493}) FindControl<QCheckBox>(this, id)->setChecked(false);
  FindControl<QLineEdit>(this, 1435)->clear();
  FindControl<QCheckBox>(this, 1625)->setChecked(true);
  FindControl<QCheckBox>(this, 1624)->setChecked(true);
  // The search pause and the first-round rule go back with OK, not before.
  defaultsPressed_ = true;
}

void dlg_options::OnOK() {
  // The message box further down runs its own event loop, and Enter can arrive again meanwhile.
  // Without this guard the settings would be stored twice.
  if (closing_) return;
  // Tested before closing_ is set and before anything is stored: after a refusal the dialog stays
  // open with the settings unchanged, and OK works again once the text is corrected.
  if (RefuseUnstorableText(this)) return;
  closing_ = true;

  // The option tree.
  StoreOptionTreeSettings(tree_->Model(), theConfig);
  if (host_) {
    host_->ShowBalloonButton(theConfig.ballon);
    host_->ShowSoundButton(theConfig.sound);
  }
  // Darstellung: the flags (the colours were stored when picked).
  for (const ColourRow& row : kColourRows) theConfig.*row.flag = FindControl<QCheckBox>(this, row.check)->isChecked();

  // Telefon.
  theConfig.amtskennziffer = TrimBlanks(FromQString(FindControl<QLineEdit>(this, 1433)->text()));
  theConfig.phoneNumberPostfix = TrimBlanks(FromQString(FindControl<QLineEdit>(this, 1435)->text()));
  theConfig.PathToPhoner = TrimBlanks(FromQString(FindControl<QLineEdit>(this, 1487)->text()));
  for (const PhoneSwitch& s : kPhoneSwitches) theConfig.*s.flag = FindControl<QCheckBox>(this, s.id)->isChecked();

  // Browser.
  std::vector<int> checked;
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes())
    if (FindControl<QCheckBox>(this, b.id)->isChecked()) checked.push_back(b.id);
  const std::string choice = BrowserChoiceFromBoxes(checked);
  // An empty choice leaves the stored browser in force instead of erasing it.
  if (!choice.empty()) theBrowserManagment.SetBrowser(choice);
  theBrowserManagment.SetUserBrowserPath(FromQString(FindControl<QLineEdit>(this, 1102)->text()));
  theConfig.UseMobileDealerWebpages = FindControl<QCheckBox>(this, 1735)->isChecked();

  // Routenplanung (texts the pricing request reads on its thread).
  const std::string street = FromQString(FindControl<QLineEdit>(this, 1360)->text());
  const std::string postCode = FromQString(FindControl<QLineEdit>(this, 1365)->text());
  const std::string town = FromQString(FindControl<QLineEdit>(this, 1366)->text());
  theConfig.WriteShared([&](ApplicationConfig& c) {
    c.EigeneAdresseStrasse = street;
    c.EigeneAdressePLZ = postCode;
    c.EigeneAdresseStadt = town;
  });

  // Comes after the option tree was stored, so these two values win over anything written before.
  if (defaultsPressed_) {
    theConfig.config_waitcycle = 0;
    theConfig.erste_runde = 1;
  }

  if (host_) host_->ApplyListStyles();
  // Every change to theConfig has to be made above this line, or it is missing from the saved
  // settings.
  theConfig.SaveAndLog();

  // After a reset the state is "standart", and the rows shown here are not stored over it.
  if (columnState_ == "edit") {
    if (message_) message_(kColumnMessage);
    StorePendingColumns();
  }
  accept();
}

// Buttons and context menu both end here, so the two ways always do the same. Other command
// numbers are ignored.
void dlg_options::OnSysCommand(int command) {
  if (command == kShowServerRouting) ShowServerRouting();
  else if (command == kExtendedSettings && runExtended_) runExtended_(this);
}

void dlg_options::AddSystemMenuItems() {
  // One menu per dialog; a second call would leave the first one behind as an unused child.
  if (systemMenu_) return;
  systemMenu_ = new QMenu(this);
  systemMenu_->addAction(QStringLiteral("Server Routing anzeigen"), this,
                         [this] { OnSysCommand(kShowServerRouting); });
  systemMenu_->addAction(QStringLiteral("Erweiterte Einstellungen"), this,
                         [this] { OnSysCommand(kExtendedSettings); });
}

void dlg_options::contextMenuEvent(QContextMenuEvent* event) {
  // Reached by right clicks that no child has handled. Text fields show their own editing menu, so
  // this one does not appear there.
  if (systemMenu_) systemMenu_->exec(event->globalPos());
}

bool dlg_options::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* target = qobject_cast<QWidget*>(watched);
    // Auto-repeat is left out so that an Enter key still held down from opening the dialog does
    // not confirm it at once. The window test leaves out widgets that belong to another window.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat() && target &&
        target->window() == this) {
      OnOK();
      // Ends the handling of the key. Otherwise the focused button or the default button would
      // react to it as well.
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < 4; ++i) {
      // Compares the pointer, so releases over other widgets go on to the base class. The mouse
      // button is not looked at.
      if (watched == swatches_[i]) {
        OnColourClicked(i);
        return true;
      }
    }
  }
  return ColorDialog::eventFilter(watched, event);
}

void dlg_options::OnColourClicked(int row) {
  // A reference into theConfig: the assignment below is the storing, and OnOK therefore deals only
  // with the flags.
  COLORREF& colour = theConfig.*kColourRows[row].colour;
  // The result is stored whatever it is, so pickColour_ has to return the colour it was given when
  // the dealer picks none.
  if (pickColour_) colour = pickColour_(colour);
  swatches_[row]->SetBkColor(colour);
}

void dlg_options::OnBrowserBoxClicked(int id) {
  // Makes the check boxes behave like radio buttons. All are cleared and the clicked one is set
  // again, so a second click on a checked box leaves it checked. setChecked emits no clicked
  // signal, so this does not call itself.
  for (const BrowserChoiceBox& b : BrowserChoiceBoxes()) FindControl<QCheckBox>(this, b.id)->setChecked(false);
  auto* path = FindControl<QLineEdit>(this, 1102);
  path->setEnabled(false);
  FindControl<QCheckBox>(this, id)->setChecked(true);
  // The path can be edited only for the dealer's own browser. Choosing another one disables the
  // field but keeps its text, which OnOK stores all the same.
  if (id == kBrowserUserBox) path->setEnabled(true);
}

void dlg_options::OnChooseBrowser() {
  const std::string file = chooseFile_ ? chooseFile_() : std::string();
  // An empty name means nothing was chosen: box and path stay as they were.
  if (file.empty()) return;
  // Picking a file also selects the box for the dealer's own browser, as a path alone would not
  // change the choice.
  OnBrowserBoxClicked(kBrowserUserBox);
  FindControl<QLineEdit>(this, 1102)->setText(ToQString(file));
}

void dlg_options::OnChoosePhoner() {
  const std::string file = chooseFile_ ? chooseFile_() : std::string();
  if (!file.empty()) FindControl<QLineEdit>(this, 1487)->setText(ToQString(file));
}

std::string dlg_options::ChooseProgramFile(QWidget* parent) {
  QFileDialog dlg(parent);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters({QStringLiteral("Programme (*.exe)"), QStringLiteral("All Files (*)")});
  // Programs here carry no ".exe": the dialog starts with every file shown.
  dlg.selectNameFilter(QStringLiteral("All Files (*)"));
  dlg.setDirectory(ToQString(GetModuleFolder()));
  dlg.setOption(QFileDialog::ReadOnly, false);
  // Cancelling and an empty selection both give an empty string, which the two "..." buttons take
  // as "change nothing".
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return FromQString(dlg.selectedFiles().first());
}

QTreeWidget* dlg_options::ColumnList(int listId) const {
  // Any other number gives null, and ColumnRows then returns an empty list.
  return listId == 1275 ? hitColumns_ : listId == 1276 ? sortColumns_ : nullptr;
}

std::vector<std::string> dlg_options::ColumnRows(int listId) const {
  std::vector<std::string> rows;
  if (const QTreeWidget* list = ColumnList(listId))
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(FromQString(list->topLevelItem(i)->text(0)));
  return rows;
}

void dlg_options::MoveColumn(QTreeWidget* list, int delta) {
  // Goes by the selected row and not by Qt's current item, which can exist without being selected.
  QTreeWidgetItem* current = list->selectedItems().isEmpty() ? nullptr : list->selectedItems().first();
  if (!current) return;
  const int row = list->indexOfTopLevelItem(current);
  std::vector<std::string> rows = ColumnRows(list == hitColumns_ ? 1275 : 1276);
  // Works on a copy of the captions and answers the new row, or a negative number when the move is
  // refused. The shown list is changed only after that.
  const int moved = MoveColumnRow(rows, row, delta);
  if (moved < 0) {
    list->setFocus();
    return;
  }
  // takeTopLevelItem removes the item without deleting it, and the insert counts rows after the
  // removal. Moving B in A B C D from row 1 to row 2 leaves A C D, and inserting at 2 gives A C B
  // D.
  QTreeWidgetItem* item = list->takeTopLevelItem(row);
  list->insertTopLevelItem(moved, item);
  list->clearSelection();
  // Taking the item out loses its selection. Setting it again lets the dealer press the same
  // button repeatedly to move one column on.
  item->setSelected(true);
  list->setCurrentItem(item);
  list->setFocus();
  // Set only after a real move, so a refused one causes neither the restart message nor any
  // storing on OK.
  columnState_ = "edit";
}

void dlg_options::MoveColumnUp(QTreeWidget* list) { MoveColumn(list, -1); }
void dlg_options::MoveColumnDown(QTreeWidget* list) { MoveColumn(list, +1); }

void dlg_options::ResetHitColumns() {
  if (!host_) return;
  // Works on the host's columns straight away and does not wait for OK.
  ResetPendingColumns(host_->TableColumns(), TableColumnsManagment::kHitList);
  // Leaves the "edit" state, so OK neither writes the rows still shown over the reset nor shows
  // the message again.
  columnState_ = "standart";
  if (message_) message_(kColumnMessage);
}

void dlg_options::ResetSortColumns() {
  if (!host_) return;
  // The same as ResetHitColumns, for the columns of the stock list.
  ResetPendingColumns(host_->TableColumns(), TableColumnsManagment::kSortList);
  columnState_ = "standart";
  if (message_) message_(kColumnMessage);
}

void dlg_options::StorePendingColumns() {
  // The call below needs its leading "::" to reach the free function; without it the name would
  // mean this method, which takes no arguments. Both lists are handed over, even when rows were
  // moved in only one.
  if (!host_) return;
  ::StorePendingColumns(host_->TableColumns(), ColumnRows(1275), host_->HitListControl(), ColumnRows(1276),
                        host_->SortListControl());
}

void dlg_options::OnTestRoute() {
  // Uses the address as typed, not the stored one, so it can be tried out before OK.
  const std::string url = RouteTestUrl(FromQString(FindControl<QLineEdit>(this, 1360)->text()),
                                       FromQString(FindControl<QLineEdit>(this, 1365)->text()),
                                       FromQString(FindControl<QLineEdit>(this, 1366)->text()));
  if (openUrl_) openUrl_(url);
}

