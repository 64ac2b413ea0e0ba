// The agent list of the real main window: its table model, the commands of
// the list and its context menus, the agent dialogs by market key, the
// agent-file commands on the menu and at the end, and a screenshot.
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "UiTestHelpers.h"
#include "agents/AgentCommands.h"
#include "agents/AgentDialogFactory.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentListServices.h"
#include "agents/AgentTable.h"
#include "app/AgentenTableController.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/ColumnListView.h"
#include "core/CarContainerList.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "feeds/FilterImport.h"
#include "lookup/MESALookUpManager.h"
#include "lookup/ZipLocationManager.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class RecordingSortList : public SortListAccess {
 public:
  bool IsVisible() const override { return visible; }
  void SelectList(const std::string& id) override { selected.push_back(id); }
  void FillSelectionCombo() override { ++comboFills; }
  void FillList() override { ++listFills; }
  bool visible = false;
  std::vector<std::string> selected;
  int comboFills = 0, listFills = 0;
};

class AgentList : public ::testing::Test {
 protected:
  void SetUp() override {
    InitProductStrings();
    ASSERT_TRUE(CreateDataFolders());
    saved_ = {theConfig.warnings, theConfig.automaticColorAgents, theConfig.showVehicleDetailList};
    savedDoubleClick_ = theConfig.doppelklick;
    theConfig.warnings = false;
    theConfig.automaticColorAgents = false;
    theConfig.showVehicleDetailList = false;
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      std::lock_guard<std::mutex> guard(lock_);
      messages_.push_back(caption + "|" + text);
    });
    dlg_ = std::make_unique<TamaroDlg>();
    dlg_->SetSortList(&sortList_);
    dlg_->SetQuestionAnswer([this](const std::string& caption, const std::string& text) {
      questions_.push_back(caption + "|" + text);
      return answer_;
    });
    dlg_->SetUrlOpener([this](std::string url) { opened_.push_back(std::move(url)); });
    dlg_->SetAgentThreadStarter([this](const std::shared_ptr<suchparameter>& a) { started_.push_back(a->ID); });
  }
  void TearDown() override {
    dlg_.reset();
    SetUserMessageHandler({});
    theConfig.warnings = saved_[0];
    theConfig.automaticColorAgents = saved_[1];
    theConfig.showVehicleDetailList = saved_[2];
    theConfig.doppelklick = savedDoubleClick_;
    TerminateFlag().store(false);
  }

  std::shared_ptr<suchparameter> Add(const std::string& id, const std::string& key, int state = 0,
                                     unsigned char active = 1) {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Agentname = "Agent " + id;
    a->Boerse = key;
    a->state = state;
    a->Agentaktiv = active;
    dlg_->m_Agents.push_back(a);
    return a;
  }
  QTableView* View() const { return static_cast<QTableView*>(dlg_->Control(IDC_AGENTLIST)); }
  AgentenTableController& Model() const { return dlg_->AgentTable(); }
  void SelectRows(std::initializer_list<int> rows) {
    QItemSelectionModel* sel = View()->selectionModel();
    sel->clearSelection();
    for (int r : rows) sel->select(Model().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  void ShowWindow() {
    dlg_->resize(1280, 760);
    dlg_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.get()));
  }
  void ClickCell(int row, int column) {
    const QRect cell = View()->visualRect(Model().index(row, column));
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, cell.center());
  }
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> guard(lock_);
    return messages_;
  }

  ScopedDataDir data_;
  std::unique_ptr<TamaroDlg> dlg_;
  RecordingSortList sortList_;
  std::vector<std::string> questions_, opened_, started_;
  bool answer_ = true;
  std::array<bool, 3> saved_{};
  std::string savedDoubleClick_;
  std::mutex lock_;
  std::vector<std::string> messages_;
};

// ---- the table model ----------------------------------------------------------------

TEST_F(AgentList, HiddenAgentsGetNoRowAndTheFilterMatchesTexts) {
  Add("AAAAAAAAAA", "AutoScout24")->Marke = "bmw";
  Add("BBBBBBBBBB", "Mobile (PKW)")->visible = 0;
  Add("CCCCCCCCCC", "Mobile (PKW)")->Marke = "Audi";
  dlg_->RefreshAgentList();
  ASSERT_EQ(Model().rowCount(), 2);
  EXPECT_EQ(Model().AgentAt(1)->ID, "CCCCCCCCCC");
  Model().SetFilter(" BMW ");
  Model().Fill();
  ASSERT_EQ(Model().rowCount(), 1);
  EXPECT_EQ(Model().AgentAt(0)->ID, "AAAAAAAAAA");
}

TEST_F(AgentList, FillAndRefreshKeepTheSelectedRowOrNone) {
  for (const char* id : {"AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC"}) Add(id, "AutoScout24");
  dlg_->RefreshAgentList();
  EXPECT_EQ(Model().FirstSelectedRow(), -1);
  dlg_->RefreshAgentList();
  Model().Refresh();
  EXPECT_EQ(Model().FirstSelectedRow(), -1);
  SelectRows({1, 2});
  dlg_->RefreshAgentList();
  EXPECT_EQ(Model().FirstSelectedRow(), 1);
  EXPECT_EQ(Model().SelectedAgents().size(), 1u);
  dlg_->OnTimer(TamaroDlg::kAgentTableTimer);
  EXPECT_EQ(Model().FirstSelectedRow(), 1);
  // The selected index is kept even when its agent went.
  dlg_->m_Agents[0]->visible = 0;
  dlg_->RefreshAgentList();
  EXPECT_EQ(dlg_->GetSelectedAgent()->ID, "CCCCCCCCCC");
}

TEST_F(AgentList, RolesShowBoxColoursAndPictures) {
  auto a = Add("AAAAAAAAAA", "AutoScout24", 1, 1);
  a->Agentenfarbe = 0x0000FF;  // red in the low byte
  auto b = Add("BBBBBBBBBB", "AutoScout24", 4, 0);
  b->isHomeAgent = 1;
  dlg_->RefreshAgentList();
  EXPECT_EQ(Model().data(Model().index(0, kAgentColumnActive), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(Model().data(Model().index(1, kAgentColumnActive), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(Model().data(Model().index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(Model().data(Model().index(1, 0), Qt::BackgroundRole).isValid());
  EXPECT_EQ(Model().data(Model().index(0, kAgentColumnHits), Qt::BackgroundRole).value<QColor>(),
            QColor(0xFF, 0x3B, 0x30));
  EXPECT_EQ(Model().data(Model().index(1, kAgentColumnState), Qt::DisplayRole).toString(), QStringLiteral("angehalten"));
  EXPECT_FALSE(Model().data(Model().index(1, 0), Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_EQ(Model().headerData(15, Qt::Horizontal, Qt::DisplayRole).toString(), ToQString("Autobörse"));
  EXPECT_EQ(dlg_->AgentListControl().ColumnHeaderText(0), "Agentenname");
  EXPECT_EQ(dlg_->AgentListControl().ColumnWidth(15), 150);
}

// ---- commands --------------------------------------------------------------------------

TEST_F(AgentList, ClickingTheBoxOfARunningAgentSuspendsItAndAgainStartsIt) {
  theConfig.maxConcurrentSearchThreadCount = 0;  // "start" does not wait for the scheduler's limit
  auto a = Add("AAAAAAAAAA", "AutoScout24", 1, 1);
  a->newHits = 4;
  auto hit = std::make_shared<CarContainer>();
  hit->AgentID = "AAAAAAAAAA";
  theHitContainer.AddLimited(hit);
  ShowWindow();
  dlg_->RefreshAgentList();
  ClickCell(0, kAgentColumnActive);
  EXPECT_EQ(a->GetStateText(), "angehalten");
  EXPECT_EQ(a->Agentaktiv.load(), 0);
  EXPECT_EQ(a->command.load(), AgentCommand::Suspend);
  EXPECT_TRUE(started_.empty());
  ClickCell(0, kAgentColumnActive);
  EXPECT_EQ(a->Agentaktiv.load(), 1);
  EXPECT_EQ(a->command.load(), AgentCommand::None);
  EXPECT_EQ(a->newHits, 0);
  EXPECT_EQ(started_, std::vector<std::string>{"AAAAAAAAAA"});
  EXPECT_EQ(a->ownerWindow.load(), static_cast<HitTextReceiver*>(dlg_.get()));
  EXPECT_EQ(theHitContainer.GetArray().size(), 0u);
  EXPECT_EQ(sortList_.comboFills, 2);
  theConfig.maxConcurrentSearchThreadCount = 500;
}

TEST_F(AgentList, AnotherColumnChangesNoAgentButPointsTheSortList) {
  auto a = Add("AAAAAAAAAA", "AutoScout24", 3, 0);
  ShowWindow();
  dlg_->RefreshAgentList();
  ClickCell(0, 2);
  EXPECT_EQ(sortList_.selected, std::vector<std::string>{"AAAAAAAAAA"});
  EXPECT_EQ(a->Agentaktiv.load(), 0);
  // "Fehler!" with the box set by the click: nothing is sent.
  ClickCell(0, kAgentColumnActive);
  EXPECT_EQ(a->GetStateText(), "Fehler!");
  EXPECT_EQ(a->Agentaktiv.load(), 0);
  EXPECT_TRUE(started_.empty());
}

TEST_F(AgentList, SendAgentCommandNeedsAKnownIdAndCommand) {
  Add("AAAAAAAAAA", "AutoScout24", 1, 1);
  EXPECT_FALSE(dlg_->SendAgentCommand("ZZZZZZZZZZ", "break"));
  EXPECT_FALSE(dlg_->SendAgentCommand("AAAAAAAAAA", "stop"));
  EXPECT_EQ(dlg_->m_Agents[0]->state.load(), 1);
  EXPECT_TRUE(dlg_->SendAgentCommand("AAAAAAAAAA", "break"));
  EXPECT_EQ(dlg_->m_Agents[0]->command.load(), AgentCommand::Break);
}

TEST_F(AgentList, StartBuildsTheRequestDataAnewFromTheCriteria) {
  theConfig.maxConcurrentSearchThreadCount = 0;
  auto a = Add("AAAAAAAAAA", "Classic Driver", 0, 0);
  a->searchUrl = "https://stale.example/";
  EXPECT_TRUE(dlg_->SendAgentCommand("AAAAAAAAAA", "start"));
  EXPECT_THAT(a->searchUrl, ::testing::HasSubstr("classicdriver.com"));
  EXPECT_EQ(started_, std::vector<std::string>{"AAAAAAAAAA"});
  theConfig.maxConcurrentSearchThreadCount = 500;
}

TEST_F(AgentList, DeletingThreeAgentsAsksOnceAndLowersTheTotalsByTheirHits) {
  theConfig.warnings = true;
  int n = 0;
  // Agent n holds n hits of each kind in the stock: plain, duplicate, post
  // code, spare part.
  for (const char* id : {"AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC", "DDDDDDDDDD"}) {
    Add(id, "AutoScout24", 1, 1);
    ++n;
    for (const int suppression : {CarContainerSuppressionNone, CarContainerSuppressionDuplicate,
                                  CarContainerSuppressionZipFilter, CarContainerSuppressionSparePart})
      for (int k = 0; k < n; ++k) {
        auto v = std::make_shared<CarContainer>();
        v->AgentID = id;
        v->SuppressionType = suppression;
        theHitContainer.AddLimited(std::move(v));
      }
  }
  dlg_->m_hitTotal = 1000;
  dlg_->m_duplicateCount = 100;
  dlg_->m_zipCount = 200;
  dlg_->m_sparePartCount = 300;
  dlg_->RefreshAgentList();
  SelectRows({0, 1, 3});
  dlg_->OnCommand(ID_AGENT_DELETE);
  EXPECT_EQ(questions_, std::vector<std::string>{"Agenten löschen|Sollen die markierten Agenten gelöscht werden?"});
  // Agents 1, 2 and 4 leave with their hits: the totals are agent 3's.
  EXPECT_EQ(dlg_->m_hitTotal, 12);
  EXPECT_EQ(dlg_->m_duplicateCount, 3);
  EXPECT_EQ(dlg_->m_zipCount, 3);
  EXPECT_EQ(dlg_->m_sparePartCount, 3);
  theHitContainer.RemoveByAgent("CCCCCCCCCC", false);
  ASSERT_EQ(Model().rowCount(), 1);
  EXPECT_EQ(Model().AgentAt(0)->ID, "CCCCCCCCCC");
  EXPECT_EQ(dlg_->m_Agents.size(), 4u);
  EXPECT_EQ(dlg_->m_Agents[0]->command.load(), AgentCommand::Break);
  EXPECT_EQ(sortList_.selected.back(), "AAAAAAAAAA");
  EXPECT_EQ(sortList_.listFills, 1);
}

TEST_F(AgentList, NeinKeepsTheAgents) {
  theConfig.warnings = true;
  answer_ = false;
  Add("AAAAAAAAAA", "AutoScout24");
  dlg_->RefreshAgentList();
  SelectRows({0});
  dlg_->DeleteSelectedAgents(false);
  EXPECT_EQ(questions_, std::vector<std::string>{"Agent löschen|Soll der markierte Agent gelöscht werden?"});
  EXPECT_EQ(Model().rowCount(), 1);
}

TEST_F(AgentList, CopyThenCancelLeavesTheArrayAsItWas) {
  Add("AAAAAAAAAA", "AutoScout24")->Marke = "BMW";
  dlg_->RefreshAgentList();
  std::string shownId, shownName, shownMake;
  dlg_->AgentDialogs().Register("AutoScout24", [&](suchparameter* edited) {
    shownId = edited->ID;
    shownName = edited->Agentname;
    shownMake = edited->Marke;
    return AgentDialogResult{false, {}};
  });
  SelectRows({0});
  dlg_->OnCommand(ID_AGENT_COPY);
  EXPECT_EQ(shownMake, "BMW");
  EXPECT_EQ(shownName, "");
  EXPECT_EQ(shownId.size(), 10u);
  EXPECT_NE(shownId, "AAAAAAAAAA");
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  EXPECT_EQ(dlg_->m_Agents[0]->ID, "AAAAAAAAAA");
}

TEST_F(AgentList, CopyConfirmedPutsTheNewAgentOnTopSelected) {
  Add("AAAAAAAAAA", "AutoScout24");
  dlg_->RefreshAgentList();
  dlg_->AgentDialogs().Register("AutoScout24", [&](suchparameter* edited) {
    auto made = std::make_shared<suchparameter>(*edited);
    made->ID = "NEUNEUNEUN";
    dlg_->m_Agents.insert(dlg_->m_Agents.begin(), made);
    return AgentDialogResult{true, made->ID};
  });
  SelectRows({0});
  dlg_->OnCopyAgent();
  ASSERT_EQ(Model().rowCount(), 2);
  EXPECT_EQ(dlg_->GetSelectedAgent()->ID, "NEUNEUNEUN");
  EXPECT_EQ(Model().FirstSelectedRow(), 0);
}

TEST_F(AgentList, AllOnStartsOnlyClearBoxesAllOffBreaksOnlyActiveOnes) {
  Add("AAAAAAAAAA", "AutoScout24", 1, 1);
  Add("BBBBBBBBBB", "AutoScout24", 4, 0);
  dlg_->RefreshAgentList();
  dlg_->OnCommand(IDM_ACTIVATE_ALL_AGENTS);
  EXPECT_EQ(started_, std::vector<std::string>{"BBBBBBBBBB"});
  EXPECT_EQ(dlg_->m_Agents[0]->state.load(), 1);
  dlg_->m_Agents[1]->state = 1;
  dlg_->OnCommand(IDM_DEACTIVATE_ALL_AGENTS);
  for (const auto& a : dlg_->m_Agents) {
    EXPECT_EQ(a->Agentaktiv.load(), 0);
    EXPECT_EQ(a->command.load(), AgentCommand::Break);
  }
}

TEST_F(AgentList, ColoursAreLightAndRemovedAgain) {
  Add("AAAAAAAAAA", "AutoScout24");
  Add("BBBBBBBBBB", "AutoScout24")->visible = 0;
  dlg_->OnCommand(IDM_COLOR_AGENTS);
  for (const auto& a : dlg_->m_Agents)
    for (int shift : {0, 8, 16}) {
      const int c = (a->Agentenfarbe >> shift) & 0xFF;
      EXPECT_GE(c, 100);
      EXPECT_LE(c, 250);
    }
  dlg_->OnCommand(IDM_REMOVE_AGENT_COLORS);
  for (const auto& a : dlg_->m_Agents) EXPECT_EQ(a->Agentenfarbe, 0xFFFFFFu);
}

// ---- agent dialogs ---------------------------------------------------------------------

class AgentDialogs : public AgentList {
 protected:
  void SetUp() override {
    AgentList::SetUp();
    TheZipLocationManager().ParseLocations(
        "<r><LocationInformation country=\"DE\" zip=\"10115\" long=\"13.38\" lat=\"52.53\" city=\"Berlin\"/>"
        "<LocationInformation country=\"DE\" zip=\"1011\" long=\"13\" lat=\"52\" city=\"Falsch\"/></r>");
  }
  // A Mobile car dialog whose OK makes an agent with these values.
  void MobileDialogMakes(const std::string& zip, const std::string& country, COLORREF colour) {
    dlg_->AgentDialogs().Register("Mobile (PKW)", [this, zip, country, colour](suchparameter* edited) {
      ++dialogs_;
      if (edited) return AgentDialogResult{true, edited->ID};
      auto a = std::make_shared<suchparameter>();
      a->ID = "MOBILEPKWA";
      a->Boerse = "Mobile (PKW)";
      a->PLZ = zip;
      a->Land = country;
      a->Agentenfarbe = colour;
      dlg_->m_Agents.push_back(a);
      return AgentDialogResult{true, a->ID};
    });
  }
  int dialogs_ = 0;
};

TEST_F(AgentDialogs, AltMMakesAMobileAgentWithTheTownOfItsPostCode) {
  MobileDialogMakes("10115", "Deutschland", 0xFFFFFF);
  ShowWindow();
  QTest::keyClick(dlg_.get(), Qt::Key_M, Qt::AltModifier);
  ASSERT_EQ(dialogs_, 1);
  EXPECT_EQ(dlg_->m_Agents.back()->zipCity, "Berlin");
  EXPECT_EQ(dlg_->m_Agents.back()->Agentenfarbe, 0xFFFFFFu);  // automaticColorAgents off
  EXPECT_EQ(Model().rowCount(), 1);
}

TEST_F(AgentDialogs, FourDigitsOrAnotherCountryGiveNoTown) {
  for (const auto& [zip, country] : {std::pair<std::string, std::string>{"1011", "Deutschland"},
                                     std::pair<std::string, std::string>{"10115", "Österreich"}}) {
    dlg_->m_Agents.clear();
    MobileDialogMakes(zip, country, 0xFFFFFF);
    dlg_->CreateNewAgent("Mobile (PKW)");
    EXPECT_EQ(dlg_->m_Agents.back()->zipCity, "") << zip << " " << country;
  }
}

TEST_F(AgentDialogs, ColourOnlyOnCreateAndOnlyWithoutOne) {
  theConfig.automaticColorAgents = true;
  MobileDialogMakes("", "Deutschland", 0xFFFFFF);
  dlg_->CreateNewAgent("Mobile (PKW)");
  EXPECT_NE(dlg_->m_Agents.back()->Agentenfarbe, 0xFFFFFFu);
  dlg_->m_Agents.clear();
  MobileDialogMakes("", "Deutschland", 0x123456);
  dlg_->CreateNewAgent("Mobile (PKW)");
  EXPECT_EQ(dlg_->m_Agents.back()->Agentenfarbe, 0x123456u);
  // Editing never colours.
  auto edited = Add("EDITEDAGNT", "Mobile (PKW)");
  EXPECT_EQ(dlg_->EditAgent(*edited), "EDITEDAGNT");
  EXPECT_EQ(edited->Agentenfarbe, 0xFFFFFFu);
}

TEST_F(AgentDialogs, AutobildWritesTheErrorEntryAndShowsNoDialog) {
  TheLogger().SetWriteErrorLog(1);
  MobileDialogMakes("", "Deutschland", 0xFFFFFF);
  dlg_->OnCommand(ID_NEWAGENT_AUTOBILD);
  TheLogger().SetWriteErrorLog(0);
  EXPECT_EQ(dialogs_, 0);
  EXPECT_TRUE(dlg_->m_Agents.empty());
  const std::string log = ReadFileBytes(fs::path(GetLogsFolder()) / "errorlog.txt");
  EXPECT_NE(log.find("TamaroDlg::CreateNewAgent"), std::string::npos);
  EXPECT_NE(log.find("Neuer Agent kann nicht zugeordnet werden."), std::string::npos);
}

TEST_F(AgentDialogs, EditingAnUnknownKeyGivesNoIdRebuildsTheTableAndSaves) {
  const std::string file = (data_.path() / "edit.suchparameter").string();
  dlg_->AgentFiles().SetCurrentFile(file);
  auto a = Add("AAAAAAAAAA", "Autoscout (CH)");
  EXPECT_EQ(Model().rowCount(), 0);
  EXPECT_EQ(dlg_->EditAgent(*a), "");
  EXPECT_EQ(Model().rowCount(), 1);
  dlg_->AgentFiles().WaitForSaves();
  EXPECT_NE(ReadFileBytes(file).find("AAAAAAAAAA"), std::string::npos);
}

// ---- context menus and the result page --------------------------------------------------

struct AgentMenuCase {
  const char* key;
  int rows;
  const char* doubleClick;
  const char* defaultCaption;  // "" for none
  bool resultsEnabled;
  const char* editCaption;
};

// "Agent bearbeiten" and "Agent kopieren" are greyed for an agent whose
// market has no registered dialog, and come alive when it is registered.
TEST_F(AgentList, EditAndCopyNeedTheAgentsDialog) {
  dlg_->m_Agents.clear();
  Add("AAAAAAAAAA", "Caraworld (Wohnwagen)");
  dlg_->RefreshAgentList();
  SelectRows({0});
  struct Case {
    const char* name;
    bool registered;
    bool enabled;
  } cases[] = {{"no dialog", false, false}, {"dialog registered", true, true}};
  for (const Case& c : cases) {
    if (c.registered)
      dlg_->AgentDialogs().Register("Caraworld (Wohnwagen)", [](suchparameter*) { return AgentDialogResult{}; });
    ASSERT_TRUE(dlg_->ShowAgentContextMenu(QPoint(100, 100))) << c.name;
    for (int id : {ID_AGENT_EDIT, ID_AGENT_COPY})
      EXPECT_EQ(dlg_->CommandAction(id)->isEnabled(), c.enabled) << c.name << " " << id;
    EXPECT_TRUE(dlg_->CommandAction(ID_AGENT_DELETE)->isEnabled()) << c.name;
    dlg_->AgentListMenu()->close();
  }
}

TEST_F(AgentList, AgentContextMenuByKeySelectionAndSetting) {
  const AgentMenuCase cases[] = {
      {"Mobile (Wohn)", 1, "web", "Suchergebnisse im Browser öffnen", false, "Agent 'Agent AAAAAAAAAA' bearbeiten"},
      {"Mobile (PKW)", 2, "edit", "Agent bearbeiten", true, "Agent bearbeiten"},
      {"AutoScout24", 1, "bestand", "Bestandsverwaltung anzeigen", true, "Agent 'Agent AAAAAAAAAA' bearbeiten"},
      {"AutoScout24", 2, "", "", true, "Agent bearbeiten"},
  };
  for (const AgentMenuCase& c : cases) {
    dlg_->m_Agents.clear();
    Add("AAAAAAAAAA", c.key);
    Add("BBBBBBBBBB", c.key);
    theConfig.doppelklick = c.doubleClick;
    dlg_->RefreshAgentList();
    if (c.rows == 1) SelectRows({0});
    else SelectRows({0, 1});
    ASSERT_TRUE(dlg_->ShowAgentContextMenu(QPoint(100, 100))) << c.key;
    QMenu* menu = dlg_->AgentListMenu();
    QAction* def = menu->defaultAction();
    EXPECT_EQ(def ? FromQString(def->text()) : std::string(), c.defaultCaption) << c.key;
    EXPECT_EQ(dlg_->CommandAction(ID_AGENT_OPENRESULTS)->isEnabled(), c.resultsEnabled) << c.key;
    EXPECT_EQ(FromQString(dlg_->CommandAction(ID_AGENT_EDIT)->text()), c.editCaption) << c.key;
    menu->close();
  }
  SelectRows({});
  EXPECT_FALSE(dlg_->ShowAgentContextMenu(QPoint(100, 100)));
}

TEST_F(AgentList, HitMenusNeedAVehicle) {
  EXPECT_FALSE(dlg_->ShowHitContextMenu(QPoint(10, 10)));
  auto vehicle = std::make_shared<CarContainer>();
  vehicle->Autoname = "VW Golf";
  vehicle->Boerse = "AutoScout24";
  dlg_->SetSelectedHitSource([&](bool) { return vehicle; });
  ASSERT_TRUE(dlg_->ShowHitContextMenu(QPoint(10, 10)));
  EXPECT_EQ(FromQString(dlg_->CommandAction(ID_HITLIST_OPENVEHICLE)->text()), "'VW Golf' im Browser öffnen");
  EXPECT_FALSE(dlg_->CommandAction(ID_HITLIST_PRICING)->isEnabled());
  EXPECT_EQ(dlg_->HitListMenu()->defaultAction(), dlg_->CommandAction(ID_HITLIST_OPENVEHICLE));
  dlg_->HitListMenu()->close();
  vehicle->Boerse = "Mobile (PKW)";
  ASSERT_TRUE(dlg_->ShowZRListContextMenu(QPoint(10, 10)));
  EXPECT_EQ(FromQString(dlg_->CommandAction(ID_ZRLIST_OPENVEHICLE)->text()), "'VW Golf' im Browser öffnen");
  dlg_->ResultGridMenu()->close();
}

TEST_F(AgentList, OpenResultsEscapesTheAddressAndWarnsForInexactMobilePages) {
  auto a = Add("AAAAAAAAAA", "Mobile (PKW)");
  a->secondUrl = "https://suche/ergebnis?a=1|2&b=x y";
  a->searchUrl = "https://suche/api?a=1";
  dlg_->RefreshAgentList();
  SelectRows({0});
  theConfig.warnings = true;
  dlg_->OnCommand(ID_AGENT_OPENRESULTS);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://suche/ergebnis?a=1%7C2&b=x%20y"});
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], GetProductName() + "|" + kInexactResultsWarning);
  theConfig.warnings = false;
  dlg_->OnCommand(ID_AGENT_OPENRESULTS);
  EXPECT_EQ(opened_.size(), 2u);
  EXPECT_EQ(Messages().size(), 1u);
  // A double click with "web" opens the search address of a Mobile motorhome agent.
  a->Boerse = "Mobile (Wohn)";
  theConfig.doppelklick = "web";
  dlg_->OnAgentListDblClk();
  EXPECT_EQ(opened_.back(), "https://suche/api?a=1");
}

TEST_F(AgentList, ImportAppendsWithNewIds) {
  class OneAgentImport : public FilterImport {
   public:
    std::unique_ptr<AgentArray> Import() override {
      auto agents = std::make_unique<AgentArray>();
      auto a = std::make_shared<suchparameter>();
      a->ID = "AAAAAAAAAA";
      a->Boerse = "BCA";
      agents->push_back(a);
      return agents;
    }
  } import;
  // The window starts with the program's own import on the menu.
  EXPECT_TRUE(dlg_->CommandAction(ID_IMPORT_FALVOR_FILTER)->isEnabled());
  dlg_->SetFilterImport(&import);
  Add("AAAAAAAAAA", "AutoScout24");
  dlg_->OnCommand(ID_IMPORT_FALVOR_FILTER);
  ASSERT_EQ(Model().rowCount(), 2);
  EXPECT_NE(dlg_->m_Agents[1]->ID, "AAAAAAAAAA");
  dlg_->SetFilterImport(nullptr);
  EXPECT_FALSE(dlg_->CommandAction(ID_IMPORT_FALVOR_FILTER)->isEnabled());
}

// The filter-file import on the menu, its file dialog answered by the test.
TEST_F(AgentList, FilterFileImportThroughTheMenu) {
  std::string chosen;  // empty: the dealer cancels
  FalvorFilterImport import([&](const std::string&, const std::string&) { return chosen; }, theMesaLookup);
  dlg_->SetFilterImport(&import);
  Add("AAAAAAAAAA", "AutoScout24");

  dlg_->OnCommand(ID_IMPORT_FALVOR_FILTER);
  EXPECT_EQ(Messages(), std::vector<std::string>{GetProductName() + "|Filter konnten nicht importiert werden."});
  EXPECT_EQ(dlg_->m_Agents.size(), 1u);

  chosen = std::string(TAMARO_TEST_DATA) + "/feeds/falvor-filter.xml";
  dlg_->OnCommand(ID_IMPORT_FALVOR_FILTER);
  EXPECT_EQ(Messages().size(), 1u);
  ASSERT_EQ(Model().rowCount(), 3);
  const auto& agents = dlg_->m_Agents;
  EXPECT_TRUE(agents[1]->Agentname.ends_with("Golf Diesel für Hans")) << agents[1]->Agentname;
  EXPECT_EQ(agents[2]->Agentname, "_Überarbeiten_ Trabi-Sammlung");
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(agents[i]->Boerse, "BCA");
    EXPECT_EQ(agents[i]->ID.size(), 10u);
    EXPECT_NE(agents[i]->ID, agents[0]->ID);
  }
  EXPECT_NE(agents[1]->ID, agents[2]->ID);
  dlg_->SetFilterImport(nullptr);
}

// ---- agent files through the window -----------------------------------------------------

TEST_F(AgentList, FileCommandsAreOnTheMenuAndTheEndSavesTheLoadedFile) {
  // ("Fahrzeugsuche" items wait for their market's dialog: see the next test.)
  for (int id : std::initializer_list<int>{ID_FILE_LOAD, ID_FILE_ADD, ID_AGENT_EDIT, ID_AGENT_COPY,
                                           ID_AGENT_DELETE, ID_AGENT_OPENRESULTS, IDM_COLOR_AGENTS})
    EXPECT_TRUE(dlg_->CommandAction(id)->isEnabled()) << id;
  // The "Datei" menu as it opens: the save commands follow the shown agents.
  const auto openFileMenu = [&] {
    for (QObject* o : dlg_->CommandAction(ID_FILE_SAVE)->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(o)) emit menu->aboutToShow();
  };
  // "Speichern" and "Speichern unter" only with an agent to save.
  ASSERT_TRUE(dlg_->m_Agents.empty());
  openFileMenu();
  for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) EXPECT_FALSE(dlg_->CommandAction(id)->isEnabled()) << id;
  const fs::path file = data_.path() / "ende.suchparameter";
  {
    AgentArray agents;
    auto a = std::make_shared<suchparameter>();
    a->ID = "AAAAAAAAAA";
    a->Boerse = "AutoScout24";
    agents.push_back(a);
    AgentenManager writer(agents);
    WriteFileBytes(file, writer.SaveSearchParameterFile());
  }
  dlg_->SetAgentFileChooser([&](const std::string&) { return file.string(); });
  dlg_->OnCommand(ID_FILE_LOAD);
  ASSERT_EQ(Model().rowCount(), 1);
  EXPECT_EQ(FromQString(dlg_->windowTitle()), MainWindowTitle() + " [ende]");
  openFileMenu();
  for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS}) EXPECT_TRUE(dlg_->CommandAction(id)->isEnabled()) << id;
  dlg_->m_Agents[0]->Agentname = "Vor dem Ende";
  dlg_->LogOutAndTerminate();
  EXPECT_NE(ReadFileBytes(file).find("Vor dem Ende"), std::string::npos);
}

// No agent file loaded or saved in the run: the end writes the agents to the
// default file, unless a file lies there already (the run did not load it).
TEST_F(AgentList, TheEndWritesTheDefaultFileWhenNoneWasLoaded) {
  Add("AAAAAAAAAA", "AutoScout24");
  dlg_->LogOutAndTerminate();
  EXPECT_NE(ReadFileBytes(GetDefaultSuchparameterFile()).find("AAAAAAAAAA"), std::string::npos);
}

// ---- screenshot ----------------------------------------------------------------------------

TEST_F(AgentList, ScreenshotWithAgentsInEveryState) {
  const char* names[] = {"Neu angelegt", "Golf GTI", "3er Touring", "Fehlerhaft", "Sprinter", "Zu viele",
                         "Zu viele (weiter)", "Bad Request", "Überarbeiten"};
  const char* keys[] = {"AutoScout24", "Mobile (PKW)", "AutoScout24", "Classic Driver", "Mobile (LKW bis 7,5t)",
                        "Mobile (PKW)", "AutoScout24 (Moto)", "Caraworld (Wohn- und Reisemobile)", "AutoScout24"};
  for (int state = 0; state <= 8; ++state) {
    auto a = Add(std::string("SHOTAGENT") + char('0' + state), keys[state], state, state == 4 ? 0 : 1);
    a->Agentname = names[state];
    a->Marke = state % 2 ? "Volkswagen" : "BMW";
    a->genauPreisvon = 5000 + 2500 * state;
    a->Preisbis = "25000";
    a->EZvon = "2015";
    a->genaukwvon = state == 1 ? 75 : -1;
    a->kmbis = "150000";
    a->PLZ = state % 3 ? "10115" : "";
    a->zipCity = "Berlin";
    a->PLZUmkreis = state == 2 ? "kein" : "50";
    a->newHits = state;
    a->stockHits = 10 * state;
    a->DoSendEmail = state == 2;
    a->emailRecipient = state == 2 ? "verkauf@autohaus.de" : "";
    a->isHomeAgent = state == 5;
    if (state % 4 == 1) a->Agentenfarbe = 0xC8F0DC;
  }
  ShowWindow();
  dlg_->RefreshAgentList();
  SelectRows({3});
  // Wide enough for all eighteen columns.
  View()->resize(1880, 250);
  QTest::qWait(30);
  const QImage shot = View()->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("agent-list.png"))));
  EXPECT_EQ(Model().rowCount(), 9);
}

}  // namespace
