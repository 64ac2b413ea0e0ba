/*
 * Shows the active Parkdeck entries as a sortable list and carries out the commands on its marked
 * rows, leaving browser, mail, phone, route and offer to ParkdeckWindowHost. Commands that change
 * entries do so in parkdeck_, bring the list and counter up to date and go through SaveParkdeck.
 * While run_ is busy the list stays empty and saving is put off: StartRun clears the rows,
 * FillList adds none, and OnUpdateFinished refills and saves. Set-up happens once, on the first
 * call that needs it. Closing only stores the layout and hides the window, so its state outlives a
 * close.
 */
#include "dialogs/actions/dlg_parkplatz.h"


#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <algorithm>

#include "actions/ParkdeckView.h"
#include "config/ApplicationConfig.h"
#include "config/ViewConfig.h"
#include "core/ColourScheme.h"
#include "dialogs/actions/dlg_Note.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/QtColour.h"
#include "ui/ScreenFit.h"
#include "ui/UiThread.h"

namespace pv = parkdeck_view;

namespace {

// One direction for every column, as the header clicks toggle it, for the
// whole program (UI thread).
vehicle_list::SortSwitch gSortSwitch;

// A COLORREF has blue in its high byte: 0xBE8D5B is red 0x5B, green 0x8D and blue 0xBE.
constexpr COLORREF kProgressColour = 0xBE8D5B;
constexpr COLORREF kProgressBackground = 0xD2D2D2;
// Tested with "more than": 10 rows open without a question, 11 ask. The question's text names the
// 10 as well and has to change with it.
constexpr int kOpenManyLimit = 10;

// The command travels as the menu action's data and comes back in the switch of the constructor's
// menu handler. BuildContextMenu knows a separator by its null text, not by the 0.
struct MenuItem {
  int command;
  const char* text;
};
// The context menu in its order; 0 is the separator.
constexpr MenuItem kMenu[] = {
    {dlg_parkplatz::ID_OPEN_IN_BROWSER, "Fahrzeug im Browser öffnen"},
    {dlg_parkplatz::ID_UPDATE_SELECTED, "Markierte Fahrzeuge aktualisieren"},
    {dlg_parkplatz::ID_EDIT_NOTE, "Notiz bearbeiten"},
    {dlg_parkplatz::ID_SEND_MAIL, "Als eMail versenden"},
    {dlg_parkplatz::ID_CALL_SELLER, "Anbieter anrufen"},
    {dlg_parkplatz::ID_SHOW_ROUTE, "Route anzeigen"},
    {dlg_parkplatz::ID_CREATE_OFFER, "Angebot erstellen"},
    {0, nullptr},
    {dlg_parkplatz::ID_DELETE_SELECTED, "Aus Parkplatz entfernen"},
    {dlg_parkplatz::ID_DELETE_ALL, "Parkplatz leeren"},
};

// %1 is the background, used for the border too, %2 the filled part, and %3 a text colour rule
// made for that background.
QString ProgressStyle() {
  const QColor bar = ToQColor(kProgressColour), back = ToQColor(kProgressBackground);
  return QStringLiteral("QProgressBar { background: %1; border: 1px solid %1; text-align: center;%3 }"
                        "QProgressBar::chunk { background: %2; }")
      .arg(back.name(), bar.name(), SheetTextColour(back, QPalette::Text));
}

}  // namespace

// Keeps references to the list, the run and the host, so all three must outlive the window.
// Columns, fonts and rows come later, in OnInitDialog.
dlg_parkplatz::dlg_parkplatz(ParkdeckList& list, ParkdeckUpdateRun& run, ParkdeckWindowHost& host, QWidget* parent)
    : ColorDialog(parent), parkdeck_(list), run_(run), host_(host) {
  setWindowTitle(QStringLiteral("Parkplatz"));
  setModal(false);
  list_ = new VehicleListCtrl(this);
  list_->setObjectName(QStringLiteral("parkdeckList"));  // control 1370
  counter_ = new CColorStatic(this);
  counter_->setObjectName(QStringLiteral("vehicleCounter"));  // control 1421 "Fahrzeugzähler"
  progress_ = new QProgressBar(this);
  update_ = new CButtonST(QStringLiteral("Aktualisieren"), this);
  removeDeleted_ = new CButtonST(ToQString("gelöschte entfernen"), this);
  ok_ = new CButtonST(QStringLiteral("OK"), this);
  for (CButtonST* b : {update_, removeDeleted_, ok_}) b->setAutoDefault(false);
  connect(update_, &QPushButton::clicked, this, [this] { UpdateAll(); });
  connect(removeDeleted_, &QPushButton::clicked, this, [this] { OnBnClickedRemoveDeleted(); });
  connect(ok_, &QPushButton::clicked, this, [this] { OnClose(); });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The callbacks go by position: delete, open, mark all, refill. They call the same methods as
  // the menu and the buttons, so the same questions are asked.
  list_->SetKeys({[this] { OnDeleteSelected(); }, [this] { OnOpenInBrowser(); }, [this] { SelectAll(); },
                  [this] { FillList(); }});
  list_->SetSorting(&gSortSwitch, [this](int column, bool descending) {
    return pv::ColumnSortOrder(list_->Records<ParkdeckCarContainer>(), column, descending);
  });
  connect(list_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int) { OnDblclkList(list_->indexOfTopLevelItem(item)); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Without a marked row there is no menu, not even for the commands that need no row, such as
    // emptying the list.
    if (!FirstMarked()) return;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    // The action returned belongs to the menu, so the menu has to live until its data is read.
    // Null means the menu was dismissed.
    QAction* chosen = menu->exec(list_->viewport()->mapToGlobal(at));
    if (!chosen) return;
    switch (chosen->data().toInt()) {
      case ID_OPEN_IN_BROWSER: OnOpenInBrowser(); break;
      case ID_UPDATE_SELECTED: OnUpdateSelected(); break;
      case ID_EDIT_NOTE: OnEditNote(); break;
      case ID_SEND_MAIL: OnSendMail(); break;
      case ID_CALL_SELLER: OnCallSeller(); break;
      case ID_SHOW_ROUTE: OnShowRoute(); break;
      case ID_CREATE_OFFER: OnCreateOffer(); break;
      case ID_DELETE_SELECTED: OnDeleteSelected(); break;
      case ID_DELETE_ALL: OnDeleteAll(); break;
      default: break;
    }
  });
}

dlg_parkplatz::~dlg_parkplatz() = default;

bool dlg_parkplatz::OnInitDialog() {
  if (initialised_) return true;
  // Set before the work, not after it: FillList below calls OnInitDialog while the flag is down,
  // and the two would call each other without end.
  initialised_ = true;
  SetBackgroundColour(ColorDialogGrey());
  ok_->ApplyOkStyle();
  update_->ApplyStyle();
  removeDeleted_->ApplyStyle();
  counter_->SetBkColor(ColorDialogGrey());
  // The columns have to exist before FillList adds rows and ApplyStoredWidths measures the
  // captions.
  list_->SetColumns(vehicle_list::HeadingsOf(pv::kColumns));
  list_->setToolTip(QString());
  const DialogStyle style(this);
  list_->SetEmptyText(pv::kEmptyText, style.GetArialFont());
  for (QWidget* w : std::initializer_list<QWidget*>{counter_, update_, removeDeleted_, ok_})
    w->setFont(style.GetArialFont());
  // SetListStyle may have run before the set-up; it then left only this flag behind.
  list_->setFont(largeLetters_ ? style.GetLargeArialFont() : style.GetArialFont());
  progress_->setStyleSheet(ProgressStyle());
  progress_->setTextVisible(true);
  progress_->setFormat(QStringLiteral("bitte warten"));
  progress_->hide();
  const ParkdeckDialogValues& size = theViewLayout.ParkdeckDialog;
  // A stored size of zero or less counts as none and gives 800 x 500.
  resize(size.WindowWidth > 0 ? size.WindowWidth : 800, size.WindowHeight > 0 ? size.WindowHeight : 500);
  // Comes after the resize because it uses the window's own size: at 800 x 500 the inner centre is
  // (399, 249), so a parent centred on (600, 400) puts the window at (201, 151).
  if (QWidget* p = parentWidget()) move(p->geometry().center() - rect().center());
  Layout();
  FillList();
  ApplyStoredWidths();
  return true;
}

void dlg_parkplatz::ApplyStoredWidths() {
  const ParkdeckListViewValues& widths = theViewLayout.ParkdeckListView;
  // A default-made set of values, kept to tell an untouched width from a stored one.
  const ParkdeckListViewValues builtIn;
  const QFontMetrics cells(list_->font());
  constexpr int kCellMargins = 12;
  for (int i = 0; i < pv::kColumnCount; ++i) {
    const pv::Column& column = pv::kColumns[static_cast<std::size_t>(i)];
    int width = widths.*column.width;
    // Still the built-in width: the dealer never resized the column, which
    // then shows its caption and a usual long cell whole. His widths stand.
    if (width == builtIn.*column.width) {
      const int caption = list_->header()->sectionSizeHint(i);
      const int typical = cells.horizontalAdvance(ToQString(column.typical)) + kCellMargins;
      // With a built-in width of 60, a caption of 75 and a usual cell of 90, the column gets 90 +
      // 12 = 102.
      width = std::max({width, caption, typical});
    }
    list_->setColumnWidth(i, width);
  }
}

// Takes the widths on screen, those widened by ApplyStoredWidths included. Such a width no longer
// equals the built-in one and comes back unchanged at the next set-up.
void dlg_parkplatz::StoreWidths() {
  ParkdeckListViewValues& widths = theViewLayout.ParkdeckListView;
  for (int i = 0; i < pv::kColumnCount; ++i) widths.*pv::kColumns[static_cast<std::size_t>(i)].width = list_->columnWidth(i);
  theViewLayout.ParkdeckDialog.WindowWidth = frameGeometry().width();
  theViewLayout.ParkdeckDialog.WindowHeight = frameGeometry().height();
}

// Places the children by fixed distances from the edges. At a height of 500 the list ends at 465
// and the buttons start at 471.
void dlg_parkplatz::Layout() {
  const int w = width(), h = height();
  list_->setGeometry(4, 4, w - 8, h - 39);
  update_->setGeometry(6, h - 29, 90, 23);
  removeDeleted_->setGeometry(101, h - 29, 140, 23);
  ok_->setGeometry(w - 96, h - 29, 90, 23);
  // Buttons grown to their texts (a bigger font) keep apart.
  MakeRoomInButtonRows(this);
  // Below a width of 375 the difference turns negative; the counter then gets no width at all.
  counter_->setGeometry(280, h - 26, std::max(0, w - 375), 17);
  // Lies over the list, with 120 pixels free on both sides; OnUpdateProgress raises it above the
  // rows.
  progress_->setGeometry(120, 75, std::max(0, w - 240), 30);
}

void dlg_parkplatz::resizeEvent(QResizeEvent* event) {
  ColorDialog::resizeEvent(event);
  if (list_) Layout();
}

// ---- Filling ----

void dlg_parkplatz::FillList() {
  // On the first call the set-up fills the list itself and this call fills it again; clearing
  // first keeps the rows from doubling.
  if (!initialised_) OnInitDialog();
  list_->ClearRows();
  if (!run_.IsRunning()) {
    // Newest first.
    const std::vector<ParkdeckCarContainerPtr> active = parkdeck_.ActiveEntries();
    for (auto it = active.rbegin(); it != active.rend(); ++it) list_->AddRow(*it, pv::RowCells(**it), false);
  }
  UpdateTitle();
}

// Counts come from parkdeck_ and not from the rows, so they hold during a run too, when the list
// is empty.
void dlg_parkplatz::UpdateTitle() {
  counter_->setText(ToQString(
      pv::CounterText(parkdeck_.GetActiveCount(), parkdeck_.CountMobile(), parkdeck_.CountAutoScout24())));
}

void dlg_parkplatz::Show() {
  if (!initialised_) OnInitDialog();
  show();
  // show() alone would leave a window that is already open behind the others.
  raise();
  activateWindow();
}

// During a run the wish is only noted. OnUpdateFinished saves in any case, so nothing changed
// meanwhile has to be saved by the caller again.
void dlg_parkplatz::SaveParkdeck() {
  if (run_.IsRunning()) {
    saveAfterRun_ = true;
    return;
  }
  parkdeck_.Save();
}

// ---- Rows ----

int dlg_parkplatz::RowCount() const { return list_->RowCount(); }

ParkdeckCarContainerPtr dlg_parkplatz::RowEntry(int row) const { return list_->Record<ParkdeckCarContainer>(row); }

std::string dlg_parkplatz::CellText(int row, int column) const { return list_->CellText(row, column); }

COLORREF dlg_parkplatz::CellColour(int row, int column) const { return list_->CellColour(row, column); }

COLORREF dlg_parkplatz::CellBackground(int row, int column) const { return list_->CellBackground(row, column); }

std::string dlg_parkplatz::CounterText() const { return FromQString(counter_->text()); }

std::vector<int> dlg_parkplatz::MarkedRows() const { return list_->MarkedRows(); }

void dlg_parkplatz::MarkRows(const std::vector<int>& rows) { list_->MarkRows(rows); }

// Null when nothing is marked, which the commands take as nothing to do.
ParkdeckCarContainerPtr dlg_parkplatz::FirstMarked() const {
  const std::vector<int> rows = MarkedRows();
  return rows.empty() ? nullptr : RowEntry(rows.front());
}

void dlg_parkplatz::ColourRow(int row, COLORREF colour) { list_->ColourRow(row, colour, pv::KeepsItsColour); }

void dlg_parkplatz::OpenRow(int row) {
  ParkdeckCarContainerPtr e = RowEntry(row);
  if (e) host_.OpenVehicle(e->vehicle);
}

// ---- Commands ----

void dlg_parkplatz::OnDblclkList(int row) {
  const ParkdeckCarContainerPtr e = RowEntry(row);
  if (!e) return;
  ColourRow(row, pv::kOpenedColour);
  host_.SetParkdeckVehicleColor(e->Key(), pv::kOpenedColour);
  // The call to the seller goes out before the vehicle is opened, and only if both the setting and
  // the host allow it.
  if (theConfig.directdial && host_.CanCallSeller()) host_.CallSeller(e->vehicle);
  OpenRow(row);
}

void dlg_parkplatz::OnOpenInBrowser() {
  const std::vector<int> rows = MarkedRows();
  if (rows.empty()) return;
  if (theConfig.warnings && static_cast<int>(rows.size()) > kOpenManyLimit &&
      !host_.Ask("Fahrzeuge öffnen",
                 "Sie haben mehr als 10 Fahrzeuge zum Öffnen ausgewählt. Dieses könnte Ihren PC auslasten.\n\n"
                 "Möchten Sie alle ausgewählten Fahrzeuge öffnen?",
                 40))
    return;
  // Goes from the bottom mark to the top one, so the topmost marked vehicle is opened last.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    ColourRow(*it, pv::kOpenedColour);
    OpenRow(*it);
  }
}

void dlg_parkplatz::OnEditNote() {
  const std::vector<int> rows = MarkedRows();
  if (rows.empty()) return;
  // Takes the last marked row, unlike the commands built on FirstMarked.
  const ParkdeckCarContainerPtr e = RowEntry(rows.back());
  if (!e) return;
  // Works on a copy, so a cancelled edit leaves the entry as it was.
  std::string note = e->Note;
  bool ok = false;
  // A noteEditor_ that is set replaces the dialog under the same terms: it changes the note in
  // place and returns true to accept it.
  if (noteEditor_) {
    ok = noteEditor_(e->Autoname, note);
  } else {
    dlg_Note dialog(e->Autoname, note, this);
    ok = dialog.DoModal() == IDOK;
    if (ok) note = dialog.Note();
  }
  if (!ok) return;
  e->Note = note;
  FillList();
  SaveParkdeck();
}

void dlg_parkplatz::OnSendMail() {
  const ParkdeckCarContainerPtr e = FirstMarked();
  // A missing mail service ends the command silently, while a missing address is something the
  // user can mend and gets a message.
  if (!e || !host_.CanSendMail()) return;
  const std::string address = theConfig.GetText(&ApplicationConfig::emailadresse);
  if (address.empty()) {
    host_.ShowMessage("Sie müssen eine E-Mail Adresse in den Optionen eintragen.", "Funktion nicht möglich!", 20);
    return;
  }
  host_.SendMail(e->vehicle, address);
}

void dlg_parkplatz::OnCallSeller() {
  const std::vector<int> rows = MarkedRows();
  if (rows.empty() || !RowEntry(rows.front()) || !host_.CanCallSeller()) return;
  host_.CallSeller(RowEntry(rows.front())->vehicle);
  OpenRow(rows.front());
}

void dlg_parkplatz::OnShowRoute() {
  if (const ParkdeckCarContainerPtr e = FirstMarked()) host_.ShowRoute(e->vehicle.Ort.str());
}

void dlg_parkplatz::OnCreateOffer() {
  const ParkdeckCarContainerPtr e = FirstMarked();
  if (e && host_.CanCreateOffer()) host_.CreateOffer(e->vehicle);
}

void dlg_parkplatz::OnDeleteSelected() {
  const std::vector<int> rows = MarkedRows();
  if (rows.empty()) return;
  if (theConfig.warnings) {
    const vehicle_list::Question q = vehicle_list::DeleteQuestion(rows.size());
    if (!host_.Ask(q.caption, q.text, 0)) return;
  }
  // Relies on MarkedRows giving ascending rows: front() is then the topmost one, and the loop
  // below removes from the bottom. With rows 2 and 5 marked, removing 2 first would make row 5
  // into row 4.
  const int first = rows.front();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (const auto e = std::static_pointer_cast<ParkdeckCarContainer>(list_->RemoveRow(*it))) parkdeck_.Remove(e->Key());
  SaveParkdeck();
  UpdateTitle();
  // The mark goes to the row that moved up into the gap. Deleting row 7 of rows 0 to 7 gives
  // min(7, 6) = 6; an emptied list gives -1 and no mark.
  const int select = std::min(first, RowCount() - 1);
  if (select >= 0) {
    MarkRows({select});
    list_->setCurrentItem(list_->topLevelItem(select));
  }
}

void dlg_parkplatz::EmptyParkdeck() {
  // With warnings switched off the list is emptied without a question.
  if (theConfig.warnings && !host_.Ask("Parkplatz leeren", "Sollen alle Fahrzeuge gelöscht werden?", 0)) return;
  parkdeck_.RemoveAll();
  FillList();
  SaveParkdeck();
}

void dlg_parkplatz::OnDeleteAll() { EmptyParkdeck(); }

void dlg_parkplatz::OnBnClickedRemoveDeleted() {
  if (theConfig.warnings && parkdeck_.GetCount() > 0 &&
      !host_.Ask("Fahrzeuge löschen", "Möchten Sie alle gelöschten Fahrzeuge entfernen?", 40))
    return;
  // Spares the save when no entry was gone; the list is refilled either way.
  bool removed = false;
  for (const ParkdeckCarContainerPtr& e : parkdeck_.ActiveEntries()) {
    if (e->Status != ParkdeckCarContainer::kGone) continue;
    parkdeck_.Remove(e->Key());
    removed = true;
  }
  FillList();
  if (removed) SaveParkdeck();
}

void dlg_parkplatz::SelectAll() { list_->MarkAll(); }

void dlg_parkplatz::FocusList() { list_->setFocus(); }

std::unique_ptr<QMenu> dlg_parkplatz::BuildContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  // The menu is built anew for each click, so the caption and the greyed commands match the marks
  // and the host's services at that moment.
  const ParkdeckCarContainerPtr first = FirstMarked();
  for (const MenuItem& item : kMenu) {
    if (!item.text) {
      menu->addSeparator();
      continue;
    }
    std::string text = item.text;
    // Names just the first marked vehicle, although the command opens all marked rows.
    if (item.command == ID_OPEN_IN_BROWSER && first) text = "'" + first->Autoname + "' im Browser öffnen";
    QAction* action = menu->addAction(ToQString(text));
    action->setData(item.command);
    if (item.command == ID_OPEN_IN_BROWSER) {
      QFont bold = action->font();
      bold.setBold(true);
      action->setFont(bold);
      menu->setDefaultAction(action);
    }
    // A command whose service is missing is greyed.
    if ((item.command == ID_SEND_MAIL && !host_.CanSendMail()) ||
        (item.command == ID_CALL_SELLER && !host_.CanCallSeller()) ||
        (item.command == ID_CREATE_OFFER && !host_.CanCreateOffer()))
      action->setEnabled(false);
  }
  return menu;
}

// ---- Sorting ----

bool dlg_parkplatz::SortDescending() { return gSortSwitch.On(); }

void dlg_parkplatz::OnHeaderItemClick(int column) {
  // The click sorts in the direction of the switch and turns it for the next one.
  list_->HeaderClick(column);
}

// ---- The update run ----

void dlg_parkplatz::StartRun(const std::vector<ParkdeckCarContainerPtr>& entries) {
  list_->ClearRows();
  // The list is empty while the run goes, not the Parkdeck: no empty-list hint.
  list_->SetEmptyText("", DialogStyle(this).GetArialFont());
  // Both callbacks hold this window and touch its widgets, so the window must outlive the run and
  // the run must call them on the UI thread.
  ParkdeckUpdateRun::Listener listener;
  listener.progress = [this](const std::string& text) { OnUpdateProgress(text); };
  listener.finished = [this] { OnUpdateFinished(); };
  run_.Start(entries, std::move(listener));
}

void dlg_parkplatz::UpdateAll() {
  if (!initialised_) OnInitDialog();
  // The AutoScout24 limit is checked before everything else. The refusal is used without a test,
  // so RefuseAll must refuse every count above kMaxAutoScout24All.
  if (parkdeck_.CountAutoScout24() > ParkdeckUpdateRun::kMaxAutoScout24All) {
    const auto refusal = run_.RefuseAll(parkdeck_.CountAutoScout24());
    host_.ShowMessage(refusal->text, refusal->caption, refusal->extraHeight);
    return;
  }
  if (parkdeck_.GetCount() == 0) return;
  // The count has passed already, so 0 asks only for the other reasons to refuse.
  if (const auto refusal = run_.RefuseAll(0)) {
    host_.ShowMessage(refusal->text, refusal->caption, refusal->extraHeight);
    return;
  }
  StartRun(parkdeck_.Snapshot());
}

void dlg_parkplatz::OnUpdateSelected() {
  const std::vector<int> rows = MarkedRows();
  if (rows.empty()) return;
  // Collected before StartRun clears the rows; the shared pointers keep the entries alive without
  // them.
  std::vector<ParkdeckCarContainerPtr> marked;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (ParkdeckCarContainerPtr e = RowEntry(*it)) marked.push_back(std::move(e));
  if (marked.empty()) return;
  if (const auto refusal = run_.RefuseSelected(marked)) {
    host_.ShowMessage(refusal->text, refusal->caption, refusal->extraHeight);
    return;
  }
  StartRun(marked);
}

// A text that is no progress report is ignored. Otherwise 0 of 0 means busy without a known
// length, a position from 0 up moves the bar, and -1 hides it.
void dlg_parkplatz::OnUpdateProgress(const std::string& text) {
  int pos = 0, total = 0;
  if (!ParkdeckUpdateRun::ReadProgressText(text, pos, total)) return;
  progress_->show();
  progress_->raise();
  if (pos == 0 && total == 0) {
    progress_->setFormat(QStringLiteral("Bitte warten ..."));
    // An empty range is Qt's sign for a bar that moves without showing a share.
    progress_->setRange(0, 0);
  } else if (pos >= 0) {
    // Positions count from 0, so the range ends at total - 1: 3 of 10 sets 3 in the range 0 to 9,
    // and a 10 is held at 9, while the text shows the number as reported.
    progress_->setRange(0, std::max(0, total - 1));
    progress_->setValue(std::min(pos, std::max(0, total - 1)));
    progress_->setFormat(QString::number(pos) + QStringLiteral(" von ") + QString::number(total));
  }
  if (pos == -1) progress_->hide();
}

// FillList adds rows only if run_.IsRunning() is already false, so the run has to end its busy
// state before it reports this.
void dlg_parkplatz::OnUpdateFinished() {
  progress_->hide();
  list_->SetEmptyText(pv::kEmptyText, DialogStyle(this).GetArialFont());
  FillList();
  saveAfterRun_ = false;
  parkdeck_.Save();
}

// ---- Keys and closing ----

void dlg_parkplatz::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the window; Escape hides it as OK does.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Qt's own handling of Escape would reject the dialog and skip StoreWidths.
    OnClose();
    return;
  }
  ColorDialog::keyPressEvent(event);
}

// Nothing here stops a running update; its callbacks go on working on the hidden window.
void dlg_parkplatz::OnClose() {
  StoreWidths();
  hide();
}

void dlg_parkplatz::closeEvent(QCloseEvent* event) {
  OnClose();
  // Ignoring the event keeps Qt from closing the window itself; it is hidden by now and Show can
  // bring it back.
  event->ignore();
}

// Changes only the letters. Column widths stay as they are, since ApplyStoredWidths measures with
// the list's font at set-up alone.
void dlg_parkplatz::SetListStyle(bool largeLetters) {
  largeLetters_ = largeLetters;
  if (!initialised_) return;  // the set-up takes it
  const DialogStyle style(this);
  list_->setFont(largeLetters ? style.GetLargeArialFont() : style.GetArialFont());
  list_->viewport()->update();
}
