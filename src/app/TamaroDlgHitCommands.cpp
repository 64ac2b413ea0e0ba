// The main window's commands on hits: the menus of the two hit lists, their
// double clicks, the header clicks of the hit and agent lists, the stock,
// suppressed-ads and auctions windows, and the hit archive. The orders and
// the archive rules are in HitOrder.h and HitCommands.h; the windows and
// stores behind the commands are services (HitCommandServices).
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "agents/AgentFileCommands.h"
#include "agents/AgentListServices.h"
#include "app/AgentenTableController.h"
#include "app/HitListModel.h"
#include "app/HitOrder.h"
#include "app/HitReception.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "search/URLCreator.h"
#include "ui/FileDialogs.h"

namespace {

constexpr COLORREF kOpenedText = 0xFF0000;  // blue, as Windows colours are stored
constexpr COLORREF kWhite = 0xFFFFFF;
// Strictly above this count: 10 selected rows open without a question, 11 ask first. The number is
// also spelled out in the question's text, so change both together.
constexpr int kOpenQuestionAbove = 10;
// SelectList takes this in the same place where OnShowStock passes an agent's ID, so it must not
// collide with one.
constexpr const char* kSuppressedList = "sortlistsuppressed";

}  // namespace

// Needs the two hit lists and the agent list to exist already, as their signals are connected
// here. The open queue is made first because the timer handler and OpenVehicleInBrowser use it
// without a check.
void TamaroDlg::AttachHitCommands() {
  openQueue_ = std::make_unique<PacedOpenQueue>([this](const CarContainerPtr& hit) { OpenVehicle(hit); });
  // One opening per tick; a tick with nothing waiting ends the pacing, so the
  // next opening after a quiet period starts at once.
  AttachTimer(kOpenQueueTimer, [this] {
    // Three hits pushed together: the first opens at once, the first two ticks open the second and
    // third, and the third tick finds nothing waiting and stops the timer.
    if (openQueue_->Waiting() == 0) KillTimer(kOpenQueueTimer);
    else openQueue_->OpenNext();
  });

  AttachHitArchive();
  AttachAuctionsWindow();
  AttachCommand(ID_SHOW_SUPPRESSED, [this] { OnShowSuppressedAds(); });
  AttachCommand(ID_SHOW_STOCK, [this] { OnShowStock(); });
  AttachCommand(ID_AGENT_SHOWSTOCK, [this] { OnShowStock(); });
  AttachCommand(ID_HITLIST_OPENVEHICLE, [this] { OnHitListOpenVehicle(); });
  AttachCommand(ID_ZRLIST_OPENVEHICLE, [this] { OnZRListOpenVehicle(); });
  AttachCommand(ID_HITLIST_MARKSEEN, [this] { OnHitListMarkSeen(); });
  AttachCommand(ID_ZRLIST_MARKSEEN, [this] { OnZRListMarkSeen(); });
  AttachCommand(ID_HITLIST_SENDMAIL, [this] { OnHitListSendMail(); });
  AttachCommand(ID_ZRLIST_SENDMAIL, [this] { OnZRListSendMail(); });
  AttachCommand(ID_HITLIST_CALLSELLER, [this] { OnHitListCallSeller(); });
  AttachCommand(ID_ZRLIST_CALLSELLER, [this] { OnZRListCallSeller(); });
  AttachCommand(ID_HITLIST_DELETESELECTED, [this] { OnDeleteSelectedHits(); });
  AttachCommand(ID_ZRLIST_DELETESELECTED, [this] { OnDeleteSelectedHits(); });
  AttachCommand(ID_HITLIST_DELETEALL, [this] { OnDeleteAllHits(); });
  AttachCommand(ID_ZRLIST_DELETEALL, [this] { OnDeleteAllHits(); });
  AttachCommand(ID_HITLIST_SHOWAGENT, [this] { OnHitListShowAgent(); });
  AttachCommand(ID_ZRLIST_SHOWAGENT, [this] { OnZRListShowAgent(); });
  // The commands that hang on a service are attached there, so that a later change of the services
  // goes through the same code.
  SetHitCommandServices(hitServices_);

  connect(hitList_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { OnHitListDblClk(); });
  connect(resultGrid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { OnZRListDblClk(); });
  // A header emits sectionClicked only while its sections are clickable; without this the sorting
  // would never be reached.
  hitList_->header()->setSectionsClickable(true);
  connect(hitList_->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { OnHeaderItemClick(false, column); });
  agentList_->horizontalHeader()->setSectionsClickable(true);
  connect(agentList_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { OnHeaderItemClick(true, column); });
}

// May be called again whenever the services change: each call attaches all five commands anew,
// with an empty function for those whose service is null.
void TamaroDlg::SetHitCommandServices(const HitCommandServices& services) {
  // Stored before the commands are attached, because the handlers read this member when they run,
  // not the argument.
  hitServices_ = services;
  using Command = std::function<void()>;
  const auto when = [](bool on, Command c) { return on ? std::move(c) : Command(); };
  AttachCommand(ID_SHOW_AUCTIONS, when(services.auctions, [this] { ShowAuctionsDialog(nullptr); }));
  AttachCommand(IDC_AUCTIONSBUTTON, when(services.auctions, [this] { ShowAuctionsDialog(nullptr); }));
  AttachCommand(ID_ARCHIVE_SAVE, when(services.archiveStorage, [this] { OnSaveHitArchive(); }));
  AttachCommand(ID_ARCHIVE_LOAD, when(services.archiveStorage, [this] { OnLoadHitArchive(); }));
  AttachCommand(ID_ARCHIVE_SHOW, when(services.archiveWindow, [this] { OnShowHitArchive(); }));
}

// ---- Selections ----

std::vector<int> TamaroDlg::SelectedHitRows() const {
  std::vector<int> rows;
  if (const QItemSelectionModel* selection = hitList_->selectionModel())
    for (const QModelIndex& i : selection->selectedRows()) rows.push_back(i.row());
  // selectedRows() promises no row order. Callers take front() as the topmost row, and DeleteHits
  // places the new selection by it: rows picked as 7, 2, 5 come back as 2, 5, 7.
  std::sort(rows.begin(), rows.end());
  return rows;
}

CarContainerArray TamaroDlg::SelectedGridVehicles() const {
  CarContainerArray vehicles;
  resultModel_->GetSelectedVehicles(vehicles);
  return vehicles;
}

// ---- Helpers ----

void TamaroDlg::SetHitRowColor(int row, COLORREF colour) { hitModel_->SetRowTextColour(row, colour); }

// All openings by command or double click come through here, so that many vehicles at once are
// spread over time. A null vehicle is ignored.
void TamaroDlg::OpenVehicleInBrowser(const CarContainerPtr& vehicle) {
  if (!vehicle) return;
  // Queued before the timer is looked at: while the timer runs, a later tick picks the vehicle up
  // and nothing more is to be done here.
  openQueue_->Push(vehicle);
  // The first at once; the others one per tick of the queue's timer.
  if (HasTimer(kOpenQueueTimer)) return;
  // The tick handler stops the timer only on an empty queue, so without a timer the vehicle just
  // pushed is the one opened here. The timer then starts even for a single vehicle, which keeps
  // the next one at a distance.
  openQueue_->OpenNext();
  SetTimer(kOpenQueueTimer, PacedOpenQueue::kPeriodMs);
}

// Takes the topmost selected row only and colours just that row. Marking the hit in
// theHitContainer is not done here; the double click does it itself.
void TamaroDlg::OpenSelectedHit() {
  const std::vector<int> rows = SelectedHitRows();
  if (rows.empty()) return;
  SetHitRowColor(rows.front(), kOpenedText);
  if (const CarContainerPtr hit = hitModel_->Hit(rows.front())) OpenVehicleInBrowser(hit);
}

// Calls for the topmost selected row only, and does nothing when no calling service is set.
void TamaroDlg::CallSeller() {
  const std::vector<int> rows = SelectedHitRows();
  if (rows.empty() || !caller_) return;
  if (const CarContainerPtr hit = hitModel_->Hit(rows.front())) caller_->CallSellerOf(hit);
}

// An installed hook takes over the colouring entirely; the grid's model is coloured directly only
// without one, and then with the model's own colour constant.
void TamaroDlg::MarkGridVehicleOpened(const CarContainer& vehicle) {
  if (markVehicleOpened_) markVehicleOpened_(vehicle, kOpenedText);
  else resultModel_->SetVehicleColor(&vehicle, CZRListModel::kOpenedColour);
}

bool TamaroDlg::IsWithin90Seconds(const std::string& dateTime) {
  // The leading :: is needed: without it the name finds this member, which takes one argument, and
  // not the free function that is given the current time.
  return ::IsWithin90Seconds(dateTime, CalendarDateTime::Now());
}

// ---- Windows of other views ----

void TamaroDlg::OnShowSuppressedAds() {
  // The hit reception keeps these three counters. Only when all of them are zero does the message
  // replace the window.
  if (m_duplicateCount == 0 && m_zipCount == 0 && m_sparePartCount == 0) {
    ShowUserMessage("Es wurden keine unterdrückten Inserate unterdrückt.", GetProductName(), 0);
    return;
  }
  if (!sortList_) return;
  sortList_->FillSelectionCombo();
  sortList_->SelectList(kSuppressedList);
  sortList_->FillList();
  sortList_->ShowNormal();
}

void TamaroDlg::OnShowStock() {
  // The selected agent's ID, else that of the first agent in the table; with no agents at all the
  // key stays empty and is passed on like that.
  std::string key;
  if (const auto agent = GetSelectedAgent()) key = agent->ID;
  else if (const auto first = agentTable_->AgentAt(0)) key = first->ID;
  if (!sortList_) return;
  sortList_->SelectList(key);
  sortList_->FillList();
  sortList_->ShowNormal();
}

// The menu and the button pass null, which only brings up the window; with a vehicle its auction
// is shown as well.
void TamaroDlg::ShowAuctionsDialog(const CarContainer* vehicle) {
  if (!hitServices_.auctions) return;
  hitServices_.auctions->ShowNormal();
  if (vehicle) hitServices_.auctions->ShowVehicleAuction(*vehicle);
}

// ---- Open, mark, mail, call ----

void TamaroDlg::OnHitListOpenVehicle() {
  const std::vector<int> rows = SelectedHitRows();
  if (rows.empty()) return;
  // With the warnings switched off any number of vehicles opens without a question. Answering no
  // leaves every row untouched.
  if (theConfig.warnings && static_cast<int>(rows.size()) > kOpenQuestionAbove &&
      !AskQuestion("Fahrzeuge öffnen",
                   "Sie haben mehr als 10 Fahrzeuge zum Öffnen ausgewählt. Dieses könnte Ihren PC auslasten.\n\n"
                   "Möchten Sie alle ausgewählten Fahrzeuge öffnen?",
                   40))
    return;
  // The predicate tells OpeningOrder which rows have a hit behind them; the loop body takes the
  // hit without a null check of its own.
  for (int row : OpeningOrder(rows, [this](int r) { return hitModel_->Hit(r) != nullptr; })) {
    const CarContainerPtr hit = hitModel_->Hit(row);
    OpenVehicleInBrowser(hit);
    // Marked and coloured right away, though all but the first page may still be waiting in the
    // queue.
    theHitContainer.MarkSeen(hit.get(), kOpenedText);
    SetHitRowColor(row, kOpenedText);
  }
}

void TamaroDlg::OnZRListOpenVehicle() {
  const CarContainerPtr vehicle = resultModel_->GetSelectedVehicle();
  if (!vehicle) return;
  OpenVehicleInBrowser(vehicle);
  theHitContainer.MarkSeen(vehicle.get(), kOpenedText);
}

void TamaroDlg::OnHitListMarkSeen() {
  const std::vector<int> rows = SelectedHitRows();
  // From the bottom row upwards; rows without a hit are passed over and keep their colour.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const CarContainerPtr hit = hitModel_->Hit(*it);
    if (!hit) continue;
    hit->seen = 1;
    theHitContainer.MarkSeen(hit.get(), kOpenedText);
    SetHitRowColor(*it, kOpenedText);
  }
}

void TamaroDlg::OnZRListMarkSeen() {
  for (const CarContainerPtr& vehicle : SelectedGridVehicles()) {
    if (!vehicle) continue;
    theHitContainer.MarkSeen(vehicle.get(), kOpenedText);
    MarkGridVehicleOpened(*vehicle);
  }
}

void TamaroDlg::OnHitListSendMail() {
  // Checked before the selection, so a missing address is reported even when no row is selected. A
  // missing mailer or an empty selection ends silently.
  if (theConfig.emailadresse.empty()) {
    ShowUserMessage("Sie müssen eine E-Mail Adresse in den Optionen eintragen.", "Funktion nicht möglich", 20);
    return;
  }
  const std::vector<int> rows = SelectedHitRows();
  if (rows.empty() || !mailer_) return;
  if (const CarContainerPtr hit = hitModel_->Hit(rows.front())) mailer_->SendVehicleMail(hit, theConfig.emailadresse, MailTrigger::Command);
}

void TamaroDlg::OnZRListSendMail() {
  if (theConfig.emailadresse.empty()) {
    ShowUserMessage("Sie müssen eine E-Mail Adresse in den Optionen eintragen.", "Funktion nicht möglich!", 20);
    return;
  }
  const CarContainerPtr vehicle = resultModel_->GetSelectedVehicle();
  if (!vehicle || !mailer_) return;
  // The mail links the offer's own page, as the sort list's mail does.
  vehicle->detailurl = URLCreator().GetDetailUrl(vehicle.get());
  mailer_->SendVehicleMail(vehicle, theConfig.emailadresse, MailTrigger::Command);
}

void TamaroDlg::OnHitListCallSeller() {
  // The page is opened first and does not depend on the calling service; CallSeller then reads the
  // same selection again.
  OpenSelectedHit();
  CallSeller();
}

void TamaroDlg::OnZRListCallSeller() {
  const CarContainerPtr vehicle = resultModel_->GetSelectedVehicle();
  if (!vehicle) return;
  OpenVehicleInBrowser(vehicle);
  if (caller_) caller_->CallSellerOf(vehicle);
}

void TamaroDlg::OnHitListDblClk() {
  // The clicked index is not passed on by the connection, so the selection decides: with several
  // rows selected the topmost one is opened.
  const std::vector<int> rows = SelectedHitRows();
  if (rows.empty()) return;
  const CarContainerPtr hit = hitModel_->Hit(rows.front());
  if (!hit) return;
  SetHitRowColor(rows.front(), kOpenedText);
  theHitContainer.MarkSeen(hit.get(), kOpenedText);
  OpenSelectedHit();
  // Dialling straight from a double click is a setting; the menu's call command does it
  // regardless.
  if (theConfig.directdial) CallSeller();
}

void TamaroDlg::OnZRListDblClk() {
  const CarContainerPtr vehicle = resultModel_->GetSelectedVehicle();
  if (!vehicle) return;
  vehicle->seen = 1;
  resultModel_->SetVehicleColor(vehicle.get(), CZRListModel::kOpenedColour);
  OpenVehicleInBrowser(vehicle);
  if (theConfig.directdial && caller_) caller_->CallSellerOf(vehicle);
  theHitContainer.MarkSeen(vehicle.get(), kOpenedText);
}

// ---- Show the agent ----

void TamaroDlg::OnHitListShowAgent() {
  const std::vector<int> rows = SelectedHitRows();
  // Searched from the bottom: with rows 2, 5 and 7 selected and no hit in row 7, the agent of row
  // 5 is selected and the search ends.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (const CarContainerPtr hit = hitModel_->Hit(*it)) {
      SelectAgentById(hit->AgentID);
      return;
    }
}

void TamaroDlg::OnZRListShowAgent() {
  if (const CarContainerPtr vehicle = resultModel_->GetSelectedVehicle()) SelectAgentById(vehicle->AgentID);
}

// ---- Delete ----

void TamaroDlg::OnDeleteSelectedHits() {
  // The setting decides which list the command works on, whichever menu it came from. The count
  // must come from that same list, as it also picks singular or plural in the question.
  const bool multi = theConfig.showVehicleDetailList;
  const int selected = multi ? resultModel_->CountSelected() : static_cast<int>(SelectedHitRows().size());
  if (selected == 0) return;
  if (theConfig.warnings) {
    const bool one = selected == 1;
    if (!AskQuestion(one ? "Fahrzeug löschen" : "Fahrzeuge löschen",
                     one ? "Soll das markierte Fahrzeug gelöscht werden?"
                         : "Sollen die markierten Fahrzeuge gelöscht werden?",
                     0))
      return;
  }
  // The grid's model deletes its own selection; the single-line list goes through DeleteHits,
  // which also takes the records out of theHitContainer.
  if (multi) resultModel_->DeleteSelectedRows();
  else DeleteHits();
}

void TamaroDlg::OnDeleteAllHits() {
  // Ends early only when both lists are empty, since both are cleared below whichever one is in
  // use.
  if (resultModel_->GetCount() == 0 && hitModel_->rowCount() == 0) return;
  if (theConfig.warnings &&
      !AskQuestion("Fahrzeug löschen", "Sollen alle gefundenen Fahrzeuge gelöscht werden?", 0))
    return;
  // DeleteHits and DeleteSelectedRows work on the selection, so each list has to be fully selected
  // before its delete.
  SelectAllHits();
  DeleteHits();
  resultModel_->SelectAll();
  resultModel_->DeleteSelectedRows();
}

void TamaroDlg::DeleteHits() {
  const std::vector<int> selected = SelectedHitRows();
  // Nothing selected: nothing to delete, nothing to select.
  if (selected.empty()) return;
  std::vector<int> rows;
  for (int row : selected)
    if (hitModel_->Hit(row)) rows.push_back(row);
  // This array must live until RemoveSelection is done: it holds the records while only raw
  // pointers to them are passed.
  const CarContainerArray removed = hitModel_->RemoveRows(rows);
  std::vector<const CarContainer*> records;
  records.reserve(removed.size());
  for (const CarContainerPtr& r : removed) records.push_back(r.get());
  theHitContainer.RemoveSelection(records);

  // The row that moved up into the first deleted place, or none.
  QItemSelectionModel* selection = hitList_->selectionModel();
  selection->clearSelection();
  // With ten rows and 3, 4 and 7 deleted, row 3 is selected, which was row 5 before. With 8 and 9
  // deleted, eight rows remain, 8 is past the end, and nothing is selected.
  const int first = selected.front();
  if (first < hitModel_->rowCount()) {
    const QModelIndex at = hitModel_->index(first, 0);
    selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    hitList_->scrollTo(at);
  } else {
    // An invalid index with NoUpdate drops the current row without selecting another.
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  hitList_->setFocus();
}

// ---- Sorting ----

void TamaroDlg::OnHeaderItemClick(bool agentList, int column) {
  if (agentList) {
    SortAgents(column);
    return;
  }
  // One switch serves all columns: the first click sorts falling, the next rising, even if it
  // lands on a different column.
  const bool falling = hitSortSwitch_ == 0;
  hitModel_->SortByColumn(column, !falling);
  hitSortSwitch_ ^= 1;
}

// The sort parameter carries both column and direction. The cells are compared as the texts the
// list shows, and a falling order just turns the sign, so equal cells stay equal.
int TamaroDlg::CompareHitRows(const CarContainer& a, const CarContainer& b, int sortParameter) const {
  const HitSortParameter p = ReadHitSortParameter(sortParameter, hitModel_->columnCount());
  const int result = CompareHitCells(hitModel_->CellTextAt(a, p.column), hitModel_->CellTextAt(b, p.column));
  return p.falling ? -result : result;
}

void TamaroDlg::SortAgents(int column) {
  if (agentTable_->rowCount() <= 1) return;
  // A sort that reports false leaves the switch and the shown list as they were, so the next click
  // tries the same direction again.
  if (!SortAgentArray(m_Agents, column, agentSortSwitch_ == 1, theConfig.useDoubleCountingEX)) return;
  agentSortSwitch_ ^= 1;
  // The sort changed m_Agents in place; the new order is published before the list is redrawn.
  PublishAgents();
  RefreshAgentList();
}

// ---- Hit archive ----

void TamaroDlg::OnSaveHitArchive() { SaveHitArchive(); }
void TamaroDlg::OnLoadHitArchive() { LoadHitArchive(); }

CarContainerArray TamaroDlg::ShownHitRows() const {
  CarContainerArray rows;
  if (theConfig.showVehicleDetailList) {
    for (int row = 0; row < resultModel_->GetCount(); ++row)
      if (CarContainerPtr v = resultModel_->GetVehicle(row)) rows.push_back(std::move(v));
  } else {
    for (const CarContainerPtr& hit : hitModel_->Rows())
      if (hit) rows.push_back(hit);
  }
  return rows;
}

// True only if the export succeeded. False also stands for no hits, no current agent file, no
// storage or a cancelled dialog, none of which is reported here.
bool TamaroDlg::SaveHitArchive() {
  const std::string agentFile = agentFiles_->CurrentFile();
  // The hits of the list the dealer sees: the multi-line one or the single-line one.
  const CarContainerArray rows = ShownHitRows();
  if (rows.empty() || agentFile.empty() || !hitServices_.archiveStorage) return false;
  const std::string proposed = ProposedArchiveName(agentFile);
  std::string path;
  // Declining to replace a file brings the chooser up again with the same proposal; only an empty
  // path, meaning cancel, leaves without saving.
  for (;;) {
    path = archiveSaveChooser_ ? archiveSaveChooser_(proposed)
                               : ChooseSaveFile(this, kHitArchiveFilter, proposed, kHitArchiveSuffix);
    if (path.empty()) return false;
    // Before the existence test, so that the question is about the file really written and not the
    // name as typed.
    path = WithArchiveSuffix(path);
    // With the warnings off, an existing file is replaced without a question from here.
    if (!MayExist(ToFsPath(path)) || !theConfig.warnings) break;
    if (AskQuestion("Datei speichern", "Soll die bereits existierende Datei ersetzt werden?", 0)) break;
  }
  return hitServices_.archiveStorage->ExportHits(path, rows);
}

bool TamaroDlg::LoadHitArchive() {
  if (!hitServices_.archiveStorage) return false;
  const std::string preset = GetSuchparameterFolder() + "/*." + kHitArchiveSuffix;
  const std::string path =
      archiveOpenChooser_ ? archiveOpenChooser_(preset) : ChooseOpenFile(this, kHitArchiveFilter, preset);
  if (path.empty()) return false;
  // The rows stay in archiveRows_ after the window is filled, because OnShowHitArchive fills it
  // from them again on each showing.
  const bool read = hitServices_.archiveStorage->ImportHits(path, archiveRows_);
  // The window's rows never outlive the list they came from.
  if (hitServices_.archiveWindow) hitServices_.archiveWindow->FillList(archiveRows_);
  return read;
}

void TamaroDlg::OnShowHitArchive() {
  if (!hitServices_.archiveWindow) return;
  hitServices_.archiveWindow->FillList(archiveRows_);
  hitServices_.archiveWindow->ShowNormal();
}
