// The main window's agent list and agent commands: the list as a table view
// over AgentenTableController, the commands of the list and its context
// menu, the agent dialogs by market key, the agent-file commands, and the
// hit lists' context menus. The rules live in agents/ (AgentCommands.h,
// AgentFileCommands.h, AgentTable.h); these methods connect them to the
// window. UI thread only.
#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QTableView>
#include <QTreeWidget>

#include <filesystem>

#include "agents/AgentCommands.h"
#include "agents/AgentDialogFactory.h"
#include "app/CommandServices.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentListServices.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "agents/AgentTable.h"
#include "app/AgentenTableController.h"
#include "app/ColumnViews.h"
#include "app/HitListModel.h"
#include "app/HitReception.h"
#include "app/MainArtwork.h"
#include "app/MainListHint.h"
#include "app/MainListSheet.h"
#include "app/TamaroAgentDialogHost.h"
#include "app/ShutdownSignals.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/PageOpener.h"
#include "core/AgentFilePaths.h"
#include "core/AgentIdentity.h"
#include "core/CarContainerList.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "auctions/dialogs/AuctionDialogs.h"
#include "dialogs/autoscout/MarketAgentDialogs.h"
#include "dialogs/autoscout/dlg_autoscout.h"
#include "dialogs/mobile/dlg_PKWmaster.h"
#include "dialogs/mobile/dlg_mobile.h"
#include "dialogs/mobile_trucks/dlg_mobile_lkwbis7.h"
#include "dialogs/truckscout/TruckscoutDialogRegistration.h"
#include "dialogs/truckscout/dlg_trucksNL.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/FilterImport.h"
#include "lookup/MESALookUpManager.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/TextCodec.h"
#include "ui/CaptionSizeHeader.h"
#include "ui/DialogStyle.h"
#include "ui/FileDialogs.h"
#include "ui/ODMessageBox.h"

// What the agent-file commands ask of the window.
class TamaroAgentFileHost final : public AgentFileHost {
 public:
  TamaroAgentFileHost(TamaroDlg& dlg, const TamaroDlg::AgentFileChooser& open,
                      const TamaroDlg::AgentFileChooser& save)
      : dlg_(dlg), open_(open), save_(save) {}
  std::string ChooseAgentFileToOpen(const std::string& initial) override {
    return open_ ? open_(initial) : ChooseOpenFile(&dlg_, kAgentFileDialogFilter, initial);
  }
  std::string ChooseAgentFileToSave(const std::string& initial) override {
    return save_ ? save_(initial) : ChooseSaveFile(&dlg_, kAgentFileDialogFilter, initial, kAgentFileExtension);
  }
  bool AskYesNo(const std::string& caption, const std::string& text, int extraHeight) override {
    return dlg_.AskQuestion(caption, text, extraHeight);
  }
  void UpdateTitle(const std::string& fileTitle) override { dlg_.UpdateTitle(fileTitle); }
  void RefreshAgentList() override { dlg_.RefreshAgentList(); }
  void AgentsChanged() override { dlg_.PublishAgents(); }
  bool SaveStoredVehicles(const std::string& agentFile) override { return dlg_.SaveStoredVehicles(agentFile); }
  void LeaveAgentFile() override { dlg_.LeaveAgentFile(); }
  void EnterAgentFile(const std::string& agentFile) override { dlg_.EnterAgentFile(agentFile); }
  void StoredVehiclesMoveTo(const std::string& agentFile) override { dlg_.StoredVehiclesMoveTo(agentFile); }

 private:
  TamaroDlg& dlg_;
  const TamaroDlg::AgentFileChooser& open_;
  const TamaroDlg::AgentFileChooser& save_;
};

namespace {

// The agent list: a table that shows a hint while it has no rows.
class HintTable : public QTableView {
 public:
  HintTable(QWidget* parent, QString hint) : QTableView(parent), hint_(std::move(hint)) {
    CaptionSizeHeader::InstallOn(this);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab leaves the list for the quick filter; the arrows move inside.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    setStyleSheet(MainListSheet("QTableView"));
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QTableView::paintEvent(e);
    QFont hintFont(QStringLiteral("Arial"));
    hintFont.setPointSizeF(9.5);
    PaintEmptyListHint(*this, hint_, &hintFont);
  }

 private:
  QString hint_;
};

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The action of a context menu's item; nullptr when the menu lacks it.
QAction* MenuAction(QMenu* menu, int id) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

// The menu items, separators left out, in order.
QList<QAction*> MenuItems(QMenu* menu) {
  QList<QAction*> items;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) items << a;
  return items;
}

}  // namespace

// ---- Building ----------------------------------------------------------------------

void TamaroDlg::BuildAgentList() {
  auto* table = new HintTable(client_, ToQString(kAgentListHint));
  table->setProperty("controlId", IDC_AGENTLIST);
  agentList_ = table;
  agentTable_ = std::make_unique<AgentenTableController>(m_Agents);
  agentTable_->SetView(agentList_);
  agentTable_->SetImages({AgentRowIcon(0), AgentRowIcon(1), AgentRowIcon(2), AgentRowIcon(3)});
  // The font before the columns: the header measures its captions once.
  agentList_->setFont(style_->GetArialFont());
  agentTable_->InitColumns();
  agentColumnsView_ = std::make_unique<TableColumnView>(agentList_);
  agentDialogs_ = std::make_unique<AgentDialogFactory>();
  // A market's commands come alive when its dialog is registered.
  agentDialogs_->SetOnChange([this] { RefreshCommandStates(); });
  agentDialogHost_ = std::make_unique<TamaroAgentDialogHost>(*this);
  // Every agent dialog registers its runner for its market keys here.
  RegisterMobilePassengerDialogs(*agentDialogs_, *agentDialogHost_, this);
  RegisterMobileTruckDialogs(*agentDialogs_, *agentDialogHost_, this);
  RegisterTruckscoutDialogs(*agentDialogs_, *agentDialogHost_, this);
  RegisterMarketAgentDialogs(*agentDialogs_, *agentDialogHost_, this);
  RegisterAutoscout24Dialogs(*agentDialogs_, *agentDialogHost_, this);
  RegisterPkwMasterDialog(*agentDialogs_, *agentDialogHost_, this);
  RegisterTrucksNlDialog(*agentDialogs_, *agentDialogHost_, this);
  RegisterAuctionDialogs(*agentDialogs_, *agentDialogHost_, this);
  agentFileHost_ = std::make_unique<TamaroAgentFileHost>(*this, chooseAgentFile_, chooseSaveFile_);
  agentFiles_ = std::make_unique<AgentFileCommands>(m_Agents, m_AgentenManager, *agentFileHost_);
  // A SIGTERM or SIGINT stops the load of a large file (the program ends).
  agentFiles_->SetLoadStop([this] { return pendingSignal_ != 0 || ShutdownSignals::Arrived(); });

  connect(agentList_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { OnAgentListClick(i); });
  connect(agentList_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { OnAgentListDblClk(); });
  auto contextOf = [this](QAbstractScrollArea* list) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { OnContextMenu(list->viewport()->mapToGlobal(pos)); });
  };
  contextOf(agentList_);
  // Del and Backspace delete, Ctrl+A selects every agent while the list has the focus.
  for (QKeySequence key : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}) {
    auto* shortcut = new QShortcut(key, agentList_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { DeleteSelectedAgents(false); });
  }
  auto* selectAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), agentList_, nullptr, nullptr,
                                  Qt::WidgetShortcut);
  connect(selectAll, &QShortcut::activated, this, [this] { agentTable_->SelectAll(); });
}

void TamaroDlg::AttachAgentCommands() {
  for (QAbstractScrollArea* list : {static_cast<QAbstractScrollArea*>(hitList_),
                                    static_cast<QAbstractScrollArea*>(resultGrid_)}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { OnContextMenu(list->viewport()->mapToGlobal(pos)); });
  }
  std::size_t count = 0;
  const NewAgentCommand* commands = NewAgentCommands(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!commands[i].marketKey) continue;
    const std::string key = commands[i].marketKey;
    AttachCommand(commands[i].command, [this, key] { CreateNewAgent(key); });
  }
  AttachCommand(ID_AGENT_EDIT, [this] { OnEditAgent(); });
  AttachCommand(ID_AGENT_OPENRESULTS, [this] { OnOpenAgentResults(); });
  AttachCommand(ID_AGENT_COPY, [this] { OnCopyAgent(); });
  AttachCommand(ID_AGENT_DELETE, [this] { OnDeleteAgent(); });
  AttachCommand(ID_FILE_LOAD, [this] { OnFileLoadSearchParameters(); });
  AttachCommand(ID_FILE_LOAD_OLD, [this] { OnFileLoadSearchParameters(); });
  AttachCommand(ID_FILE_ADD, [this] { OnFileAddSearchParameters(); });
  AttachCommand(ID_FILE_SAVE, [this] { OnFileSaveSearchParameters(); });
  AttachCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveSearchParametersAs(); });
  AttachCommand(ID_FILE_SAVE_AS_OLD, [this] { OnFileSaveSearchParametersAs(); });
  AttachCommand(IDM_ACTIVATE_ALL_AGENTS, [this] { SetAllAgentsActive(true); });
  AttachCommand(IDM_DEACTIVATE_ALL_AGENTS, [this] { SetAllAgentsActive(false); });
  AttachCommand(IDM_COLOR_AGENTS, [this] { ColorAllAgents(); });
  AttachCommand(IDM_REMOVE_AGENT_COLORS, [this] { RemoveAgentColors(); });
  // Timer 102 (armed by the start-up, every 15 s) refreshes the changing columns.
  AttachTimer(kAgentTableTimer, [this] { agentTable_->Refresh(); });
  // Alt+A and Alt+M open the AutoScout24 and Mobile car dialogs, F2 saves.
  // The two dialog keys work only while their market's dialog is registered.
  for (const auto& [key, marketKey] : {std::pair{Qt::ALT | Qt::Key_A, "AutoScout24"},
                                       std::pair{Qt::ALT | Qt::Key_M, "Mobile (PKW)"}}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    const std::string market = marketKey;
    connect(shortcut, &QShortcut::activated, this, [this, market] { CreateNewAgent(market); });
    newAgentKeys_.emplace_back(shortcut, market);
  }
  auto* save = new QShortcut(QKeySequence(Qt::Key_F2), this);
  // The key does what the greyed menu entry would: nothing without a shown agent.
  connect(save, &QShortcut::activated, this, [this] {
    if (CommandServiceReady(ID_FILE_SAVE, InstalledCommandServices())) OnFileSaveSearchParameters();
  });
  RefreshCommandStates();
  // Command 40237: agents from a sibling product's filter file, chosen in the
  // system's file dialog, named as the Mobile reference data names makes.
  falvorImport_ = std::make_unique<FalvorFilterImport>(
      [this](const std::string& filter, const std::string& initial) { return ChooseOpenFile(this, filter, initial); },
      theMesaLookup);
  SetFilterImport(falvorImport_.get());
}

const ColumnListView& TamaroDlg::AgentListControl() const { return *agentColumnsView_; }

void TamaroDlg::SetFilterImport(FilterImport* import) {
  filterImport_ = import;
  // The menu entry works only with an import to run.
  AttachCommand(ID_IMPORT_FALVOR_FILTER, import ? std::function<void()>([this] { OnImportFalvorFilter(); })
                                                : std::function<void()>());
}

void TamaroDlg::SetAgentRequestHook(AgentenManager::RequestHook hook) {
  agentRequestHook_ = hook;
  m_AgentenManager.SetRequestHook(hook);
  agentFiles_->SetRequestHook(std::move(hook));
}

bool TamaroDlg::AskQuestion(const std::string& caption, const std::string& text, int extraHeight) {
  if (answerQuestion_) return answerQuestion_(caption, text);
  ODQuestionBox box(this);
  box.caption = caption;
  box.text = text;
  box.extraHeight = extraHeight;
  box.SetButtonTexts("Ja", "Nein");
  return box.DoModal() == IDOK;
}

// ---- The list ----------------------------------------------------------------------

void TamaroDlg::RefreshAgentList() { agentTable_->Fill(); }

void TamaroDlg::PublishAgents() {
  m_AgentenManager.AgentsChanged();
  PublishAgentSnapshot(m_Agents);
}

std::shared_ptr<suchparameter> TamaroDlg::GetSelectedAgent() const {
  return agentTable_->AgentAt(agentTable_->FirstSelectedRow());
}

void TamaroDlg::SelectAgentById(const std::string& agentId) {
  QItemSelectionModel* sel = agentList_->selectionModel();
  sel->clearSelection();
  int first = -1;
  for (int row = 0; row < agentTable_->rowCount(); ++row) {
    const auto a = agentTable_->AgentAt(row);
    if (!a || a->ID != agentId) continue;
    sel->select(agentTable_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (first < 0) first = row;
  }
  if (first >= 0) {
    sel->setCurrentIndex(agentTable_->index(first, 0), QItemSelectionModel::NoUpdate);
    agentList_->scrollTo(agentTable_->index(first, 0));
  }
  agentList_->setFocus();
  ShowSelectedAgentInSortList();
}

void TamaroDlg::ShowSelectedAgentInSortList() {
  if (!sortList_ || !sortList_->IsVisible()) return;
  if (const auto a = GetSelectedAgent()) ShowAgentInSortList(a->ID);
}

void TamaroDlg::ShowAgentInSortList(const std::string& agentId) {
  if (!sortList_ || !sortList_->IsVisible()) return;
  sortList_->SelectList(agentId);
  sortList_->FillList();
}

// ---- Commands ------------------------------------------------------------------------

bool TamaroDlg::SendAgentCommand(std::string agentId, std::string command) {
  if (!IsAgentCommand(command)) return false;
  suchparameter* agent = m_AgentenManager.FindAgent(agentId);
  if (!agent) return false;
  if (command != kAgentStart) {
    const bool applied = ApplyAgentCommand(*agent, command);
    PublishAgents();
    return applied;
  }
  agent->ownerWindow = this;
  // The agent's vehicles leave the hit container and its counters are
  // cleared: the window's totals follow the stock, so that the vehicles the
  // new run brings again are counted once.
  ApplyAgentCommand(*agent, command);
  theHitContainer.RemoveByAgent(agentId, false);
  CountTotalsFromStock();
  // The request data are built anew from the criteria before the start.
  DeriveAgentRequest(*agent);
  // At once, whatever the thread maximum; a thread that still idles after
  // "suspend" takes up its search again (the command text is cleared) and
  // the scheduler's starter wakes it instead of starting a second one.
  for (const auto& a : m_Agents)
    if (a.get() == agent) {
      StartNewAgentThread(a);
      break;
    }
  PublishAgents();
  return true;
}

void TamaroDlg::OnAgentListClick(const QModelIndex& index) {
  const auto agent = GetSelectedAgent();
  if (!agent) return;
  const std::string id = agent->ID;
  const std::string state = agent->GetStateText();
  if (sortList_) {
    sortList_->SelectList(id);
    ShowSelectedAgentInSortList();
  }
  if (index.column() != kAgentColumnActive) return;
  // The click toggles the box; the command follows the agent's state.
  const bool boxSet = agent->Agentaktiv.load() == 0;
  const std::string command = ActiveBoxCommand(state, boxSet);
  if (!command.empty()) SendAgentCommand(id, command);
  if (sortList_) sortList_->FillSelectionCombo();
  agentTable_->Refresh();
}

void TamaroDlg::OnDeleteAgent() { DeleteSelectedAgents(false); }

void TamaroDlg::DeleteSelectedAgents(bool skipQuestion) {
  const auto selected = agentTable_->SelectedAgents();
  if (selected.empty()) return;
  if (theConfig.warnings && !skipQuestion) {
    const bool one = selected.size() == 1;
    if (!AskQuestion(one ? "Agent löschen" : "Agenten löschen",
                     one ? "Soll der markierte Agent gelöscht werden?"
                         : "Sollen die markierten Agenten gelöscht werden?",
                     0))
      return;
  }
  std::string lastId;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    const std::string id = (*it)->ID;
    lastId = id;
    suchparameter* agent = m_AgentenManager.FindAgent(id);
    if (!agent) continue;
    SendAgentCommand(id, kAgentBreak);
    agent->visible = 0;
    agent->Agentaktiv = 0;
    RemoveAgentHits(id);
  }
  CountTotalsFromStock();
  PublishAgents();
  // The deletion is in the file at once, not only at the end.
  SaveSearchParametersAsync();
  RefreshAgentList();
  UpdateFilterStatusText();
  if (sortList_) {
    sortList_->SelectList(lastId);
    sortList_->FillList();
  }
}

void TamaroDlg::OnCopyAgent() {
  const auto source = GetSelectedAgent();
  if (!source) return;
  // The copy only carries the criteria into the dialog; its OK makes the new agent.
  auto copy = std::make_shared<suchparameter>(*source);
  copy->Reset();
  copy->ID = m_AgentenManager.NewAgentId();
  copy->Agentname.clear();
  const std::string id = EditAgent(*copy);
  if (id.empty()) return;
  RefreshAgentList();
  SelectAgentById(id);
}

void TamaroDlg::SetAllAgentsActive(bool on) {
  for (int row = 0; row < agentTable_->rowCount(); ++row) {
    const auto agent = agentTable_->AgentAt(row);
    if (!agent) continue;
    if (on) {
      if (agent->Agentaktiv.load() == 0) SendAgentCommand(agent->ID, kAgentStart);
    } else if (suchparameter* a = m_AgentenManager.FindAgent(agent->ID); a && a->Agentaktiv.load() == 1) {
      a->Agentaktiv = 0;
      SendAgentCommand(a->ID, kAgentBreak);
    }
  }
  PublishAgents();
  SaveSearchParametersAsync();
  RefreshAgentList();
}

void TamaroDlg::ColorAllAgents() {
  int index = 0;
  for (const auto& a : m_Agents)
    if (a) a->Agentenfarbe = RandomAgentColour(index++);
  PublishAgents();
  RefreshAgentList();
}

void TamaroDlg::RemoveAgentColors() {
  for (const auto& a : m_Agents)
    if (a) a->Agentenfarbe = 0xFFFFFF;
  PublishAgents();
  RefreshAgentList();
}

void TamaroDlg::DeriveAgentRequest(suchparameter& agent) {
  agent.DropDeferredRequest();
  if (agentRequestHook_) agentRequestHook_(agent);
  else CreateSearchUrl(agent);
}

void TamaroDlg::StartNewAgentThread(const std::shared_ptr<suchparameter>& agent) {
  if (startAgentThread_) startAgentThread_(agent);
  else StartAgentThread(agent);
}

bool TamaroDlg::RemoveAgentHits(const std::string& agentId) {
  // Out of the hit container and out of both visible hit lists, so no row of
  // the old agent stays beside the new agent's.
  std::vector<int> rows;
  for (int row = 0; row < hitModel_->rowCount(); ++row)
    if (const CarContainerPtr hit = hitModel_->Hit(row); hit && hit->AgentID == agentId) rows.push_back(row);
  hitModel_->RemoveRows(std::move(rows));
  for (int row = resultModel_->GetCount() - 1; row >= 0; --row)
    if (const CarContainerPtr v = resultModel_->GetVehicle(row); v && v->AgentID == agentId)
      resultModel_->DeleteRows(row, row + 1);
  return theHitContainer.RemoveByAgent(agentId, false);
}

// ---- Agent dialogs ---------------------------------------------------------------------

void TamaroDlg::CreateNewAgent(std::string marketKey) {
  // A key without a dialog runs none and counts as confirmed.
  AgentDialogResult result{true, {}};
  if (agentDialogs_->HasDialog(marketKey)) result = agentDialogs_->Run(marketKey, nullptr);
  if (!result.confirmed) return;
  // The dialog's OK has changed the array, whatever follows.
  PublishAgents();
  // The car master files two agents; every other dialog one.
  std::vector<std::string> ids = result.newAgentIds;
  if (ids.empty()) ids.push_back(result.newAgentId);
  bool completed = false;
  for (const std::string& id : ids) {
    suchparameter* agent = id.empty() ? nullptr : m_AgentenManager.FindAgent(id);
    if (!agent) {
      TheLogger().LogError("TamaroDlg::CreateNewAgent", "Neuer Agent kann nicht zugeordnet werden.", "");
      continue;
    }
    CheckAgentMailLimit(*agent);
    if (theConfig.automaticColorAgents && agent->Agentenfarbe == 0xFFFFFF) agent->Agentenfarbe = RandomAgentColour(0);
    CompleteAgentTown(*agent);
    TheLogger().Log("Agent angelegt für " + (ids.size() > 1 ? agent->Boerse : marketKey));
    completed = true;
  }
  if (!completed) return;
  PublishAgents();
  if (sortList_) sortList_->FillSelectionCombo();
  // One background save for every agent the dialog filed.
  SaveSearchParametersAsync();
  TheLogger().Log("Agenten gespeichert");
  RefreshAgentList();
}

std::string TamaroDlg::EditAgent(suchparameter& agent) {
  std::string id;
  if (agent.Boerse != "PKWMaster" && agentDialogs_->HasDialog(agent.Boerse)) {
    id = agentDialogs_->Run(agent.Boerse, &agent).newAgentId;
    // The edited record carries the new agent's id, or "000" when replaced.
    if (sortList_) sortList_->SelectList(agent.ID);
    ShowAgentInSortList(agent.ID);
  }
  if (!id.empty())
    if (suchparameter* edited = m_AgentenManager.FindAgent(id)) {
      CheckAgentMailLimit(*edited);
      CompleteAgentTown(*edited);
    }
  PublishAgents();
  agentTable_->Fill();
  SaveSearchParametersAsync();
  return id;
}

void TamaroDlg::EditSelectedAgent() {
  const auto agent = GetSelectedAgent();
  if (agent && !agent->ID.empty()) EditAgent(*agent);
}

void TamaroDlg::OnEditAgent() { EditSelectedAgent(); }

// ---- Agent files -----------------------------------------------------------------------

bool TamaroDlg::LoadSearchParameters(std::string path, bool adding) {
  return agentFiles_->LoadSearchParameters(std::move(path), adding);
}
void TamaroDlg::OnFileLoadSearchParameters() { agentFiles_->OnFileLoadSearchParameters(); }
void TamaroDlg::OnFileAddSearchParameters() { agentFiles_->OnFileAddSearchParameters(); }
void TamaroDlg::OnFileSaveSearchParameters() { agentFiles_->OnFileSaveSearchParameters(); }
void TamaroDlg::OnFileSaveSearchParametersAs() { agentFiles_->OnFileSaveSearchParametersAs(); }
void TamaroDlg::SaveSearchParameters(std::string path, bool withDialog) {
  agentFiles_->SaveSearchParameters(std::move(path), withDialog);
}
void TamaroDlg::SaveSearchParametersAsync() { agentFiles_->SaveSearchParametersAsync(); }
void TamaroDlg::SaveRecentFile() { agentFiles_->SaveRecentFile(); }

// ---- The stored vehicles of the current agent file ---------------------------------------


void TamaroDlg::ReadStoredVehicles(const std::string& agentFile) {
  if (!theConfig.loadvehiclesonstartup || !services_.vehicleStore || agentFile.empty()) return;
  TheLogger().Log("Beginne Fahrzeuge zu laden");
  SetStartupText("Lade Fahrzeuge");
  const std::string path = AgentFileCompanionPath(agentFile, kVehicleFileSuffix);
  VehicleLoadCounts counts;
  if (!path.empty()) {
    if (services_.vehicleStore->LoadVehicles(path, counts)) {
      storedVehiclesFile_ = path;
      if (vehicleFileNotLoaded_ == path) vehicleFileNotLoaded_.clear();
    } else {
      vehicleFileNotLoaded_ = path;
    }
  } else {
    counts.complete = true;  // no file to read
  }
  AddLoadedVehicleCounts(counts);
  SetStartupText("Fahrzeuge zuordnen");
  RefreshAgentList();
  TheLogger().Log(counts.complete ? "Fahrzeuge geladen" : "Fahrzeuge nicht vollständig geladen");
}

void TamaroDlg::AddLoadedVehicleCounts(const VehicleLoadCounts& counts) {
  m_loadedVehicles += counts.loaded;
  // What the load took in is what the stock now holds of it (the container
  // may have dropped some to stay within its limit).
  CountTotalsFromStock();
  if (counts.removed > 0) {
    const std::string said = "Die Trefferliste fasst " + std::to_string(theHitContainer.GetMaxHits()) +
                             " Fahrzeuge: beim Laden wurden " + std::to_string(counts.removed) +
                             " ältere Treffer entfernt";
    TheLogger().Log(said);
    ShowStatusMessage(said);
  }
}

void TamaroDlg::CountTotalsFromStock() {
  const AgentTotals t = StockTotals(theHitContainer.GetArray(), [this](const std::string& id) {
    return m_AgentenManager.FindAgent(id) != nullptr;
  });
  m_hitTotal = t.hits;
  m_duplicateCount = t.duplicates;
  m_zipCount = t.zip;
  m_sparePartCount = t.spareParts;
}

bool TamaroDlg::MayWriteStoredVehicles(const std::string& path) const {
  if (path.empty()) return false;
  if (path == vehicleFileNotLoaded_ || (path != storedVehiclesFile_ && MayExist(ToFsPath(path)))) {
    TheLogger().Log("Fahrzeuge nicht gespeichert: die Datei wurde nicht geladen: " + path);
    return false;
  }
  return true;
}

bool TamaroDlg::SaveStoredVehicles(const std::string& agentFile) {
  if (!theConfig.loadvehiclesonstartup || !services_.vehicleStore) return true;
  const std::string path = AgentFileCompanionPath(agentFile, kVehicleFileSuffix);
  // Nothing found and no file yet: no empty file beside every agent file.
  if (theHitContainer.GetCount() == 0 && !path.empty() && !MayExist(ToFsPath(path))) return true;
  // A file kept from being written over is no failure of the save.
  if (!MayWriteStoredVehicles(path)) return true;
  return services_.vehicleStore->SaveVehicles(path);
}

void TamaroDlg::LeaveAgentFile() {
  // As a deletion of every agent: the hits leave the container and both hit
  // lists (rows still waiting to be shown first), the counters lose what the
  // agents had.
  FlushHitDisplay();
  for (const auto& agent : m_Agents) {
    if (!agent || agent->IsRetired()) continue;
    RemoveAgentHits(agent->ID);
  }
  CountTotalsFromStock();
  m_loadedVehicles = 0;
  // The next file's vehicles meet the run afresh, as at a start with that
  // file: keys of vehicles that left would turn them away as duplicates.
  if (reception_) {
    reception_->DuplicateKeys().clear();
    reception_->PartnerSpiderKeys().clear();
  }
  storedVehiclesFile_.clear();
}

void TamaroDlg::EnterAgentFile(const std::string& agentFile) {
  // The start reads them in its own stage, after the agent file.
  if (inStartStage_) return;
  ReadStoredVehicles(agentFile);
  UpdateFilterStatusText();
  if (sortList_) {
    sortList_->FillSelectionCombo();
    sortList_->FillList();
  }
}

void TamaroDlg::StoredVehiclesMoveTo(const std::string& agentFile) {
  if (!theConfig.loadvehiclesonstartup || !services_.vehicleStore) return;
  const std::string path = AgentFileCompanionPath(agentFile, kVehicleFileSuffix);
  if (path.empty()) return;
  if (MayExist(ToFsPath(path))) {
    // The file holds vehicles of its own; those of the agents now saved
    // there join the container (known ones are not taken twice), so the
    // file is never written with less than it held for them.
    VehicleLoadCounts counts;
    if (!services_.vehicleStore->LoadVehicles(path, counts)) {
      vehicleFileNotLoaded_ = path;
      return;
    }
    AddLoadedVehicleCounts(counts);
    RefreshAgentList();
  }
  storedVehiclesFile_ = path;
  if (vehicleFileNotLoaded_ == path) vehicleFileNotLoaded_.clear();
  services_.vehicleStore->SaveVehicles(path);
}

// ---- Context menus, double click, result page, import -----------------------------------

void TamaroDlg::OnContextMenu(const QPoint& globalPos) {
  if (GlobalRect(agentList_).contains(globalPos)) ShowAgentContextMenu(globalPos);
  else if (GlobalRect(hitList_).contains(globalPos) && !theConfig.showVehicleDetailList) ShowHitContextMenu(globalPos);
  else if (GlobalRect(resultGrid_).contains(globalPos) && theConfig.showVehicleDetailList)
    ShowZRListContextMenu(globalPos);
}

bool TamaroDlg::ShowAgentContextMenu(const QPoint& globalPos) {
  const auto agent = GetSelectedAgent();
  if (!agent) return false;
  const AgentMenuState state = AgentContextMenuState(
      *agent, static_cast<int>(agentTable_->SelectedAgents().size()), theConfig.doppelklick);
  if (QAction* edit = MenuAction(agentListMenu_, ID_AGENT_EDIT)) edit->setText(ToQString(state.editCaption));
  RefreshCommandStates();
  const QList<QAction*> items = MenuItems(agentListMenu_);
  agentListMenu_->setDefaultAction(state.defaultItem >= 0 && state.defaultItem < items.size()
                                       ? items[state.defaultItem]
                                       : nullptr);
  if (!state.openResultsEnabled)
    if (QAction* results = MenuAction(agentListMenu_, ID_AGENT_OPENRESULTS)) results->setEnabled(false);
  if (!AgentDialogCommandReady(agent->Boerse, InstalledCommandServices()))
    for (int id : {ID_AGENT_EDIT, ID_AGENT_COPY})
      if (QAction* a = MenuAction(agentListMenu_, id)) a->setEnabled(false);
  agentListMenu_->popup(globalPos);
  return true;
}

bool TamaroDlg::ShowHitContextMenu(const QPoint& globalPos) {
  return ShowVehicleMenu(hitListMenu_, false, ID_HITLIST_OPENVEHICLE, ID_HITLIST_PRICING, globalPos);
}

bool TamaroDlg::ShowZRListContextMenu(const QPoint& globalPos) {
  return ShowVehicleMenu(resultGridMenu_, true, ID_ZRLIST_OPENVEHICLE, ID_ZRLIST_PRICING, globalPos);
}

// Menus 221 and 504 for the selected vehicle: the caption of the first item
// (set before the menu look is made), the first item the default, pricing
// only for Mobile cars.
bool TamaroDlg::ShowVehicleMenu(QMenu* menu, bool multiLine, int openId, int pricingId, const QPoint& globalPos) {
  const auto vehicle = selectedHit_ ? selectedHit_(multiLine) : nullptr;
  if (!vehicle) return false;
  const HitMenuState state = HitContextMenuState(*vehicle);
  if (QAction* open = MenuAction(menu, openId)) open->setText(ToQString(state.openCaption));
  RefreshCommandStates();
  const QList<QAction*> items = MenuItems(menu);
  menu->setDefaultAction(items.isEmpty() ? nullptr : items.front());
  if (!state.pricingEnabled)
    if (QAction* pricing = MenuAction(menu, pricingId)) pricing->setEnabled(false);
  menu->popup(globalPos);
  return true;
}

void TamaroDlg::OnAgentListDblClk() {
  const std::string& action = theConfig.doppelklick;
  if (action == "edit") EditSelectedAgent();
  else if (action == "web") OnOpenAgentResults();
  else if (action == "bestand") OnCommand(ID_AGENT_SHOWSTOCK);
}

void TamaroDlg::OnOpenAgentResults() {
  const auto selected = GetSelectedAgent();
  if (!selected || selected->ID.empty()) return;
  suchparameter* agent = m_AgentenManager.FindAgent(selected->ID);
  if (!agent) return;
  agent->EnsureRequest();
  const AgentResultsTarget target = AgentResultsAddress(*agent, diagnosticMode_);
  if (openUrl_) openUrl_(target.url);
  else StartOpenUrlThread(target.url);
  if (target.warn && theConfig.warnings) ShowUserMessage(kInexactResultsWarning, GetProductName(), 30);
}

void TamaroDlg::OnImportFalvorFilter() {
  if (!filterImport_) return;
  std::unique_ptr<AgentArray> imported = filterImport_->Import();
  if (!imported || imported->empty()) return;
  // New ids for all; the scheduler starts the active ones.
  m_AgentenManager.CopyAgents(imported.get());
  PublishAgents();
  agentTable_->Fill();
}
