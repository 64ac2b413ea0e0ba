// Hits through the real main window: workers hand them over, the window files
// them into the container and both hit lists, the end lets waiting workers
// go, deleting an agent takes its hits along, and stock hits stay out of the
// global duplicate set.
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "app/BallonDlg.h"
#include "app/HitListModel.h"
#include "app/TamaroAgentDialogHost.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "core/HitText.h"
#include "dialogs/common/AgentOkTransaction.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListModel.h"
#include "SettingsDialogFixture.h"

namespace {

std::string NewHit(const std::string& agentId, const std::string& id, const std::string& price = "9999") {
  std::string text;
  AppendHitElement(text, "treffer", "neu");
  AppendHitElement(text, "autoname", "Opel Astra " + id);
  AppendHitElement(text, "autopreis", price);
  AppendHitElement(text, "autoboerse", "AutoScout24");
  AppendHitElement(text, "autoid", id);
  AppendHitElement(text, "autourlid", id);
  AppendHitElement(text, "agentid", agentId);
  return text;
}

// A hit of the given kind ("neu" or "bestand") for a named vehicle.
std::string KindHit(const std::string& kind, const std::string& agentId, const std::string& id,
                    const std::string& name) {
  std::string text;
  AppendHitElement(text, "treffer", kind);
  AppendHitElement(text, "autoname", name);
  AppendHitElement(text, "autopreis", "9999");
  AppendHitElement(text, "autoboerse", "AutoScout24");
  AppendHitElement(text, "autoid", id);
  AppendHitElement(text, "autourlid", id);
  AppendHitElement(text, "agentid", agentId);
  return text;
}

std::size_t HitsOf(const std::string& agentId) {
  const auto& hits = theHitContainer.GetArray();
  return static_cast<std::size_t>(
      std::count_if(hits.begin(), hits.end(), [&](const auto& h) { return h && h->AgentID == agentId; }));
}

class MainWindowHits : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    TerminateFlag().store(false);
  }
  void TearDown() override {
    TerminateFlag().store(false);
    SettingsDialogTest::TearDown();
  }
  static std::shared_ptr<suchparameter> AddAgent(TamaroDlg& dlg, const std::string& id) {
    auto agent = std::make_shared<suchparameter>();
    agent->ID = id;
    agent->Boerse = "AutoScout24";
    dlg.m_Agents.push_back(agent);
    return agent;
  }
};

TEST_F(MainWindowHits, FourWorkersDeliverFiftyHitsEach) {
  theConfig.fillBothVehicleLists2 = true;
  theConfig.supress.IsActive = true;
  TamaroDlg dlg;
  std::vector<std::shared_ptr<suchparameter>> agents;
  for (int w = 0; w < 4; ++w) agents.push_back(AddAgent(dlg, "WORKER" + std::to_string(w)));
  const std::size_t before = theHitContainer.GetCount();

  constexpr int kWorkers = 4, kHits = 50;
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      for (int i = 0; i < kHits; ++i) {
        const std::string id = std::to_string(w) + "-" + std::to_string(i);
        dlg.OnHitText(NewHit("WORKER" + std::to_string(w), id, std::to_string(1000 + w * 100 + i)));
      }
      ++finished;
    });
  // The UI thread runs its event loop meanwhile, as the program does.
  while (finished.load() < kWorkers) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  for (std::thread& t : workers) t.join();
  // The lists show them together a moment later.
  EXPECT_LT(dlg.HitModel()->rowCount(), kWorkers * kHits);
  dlg.FlushHitDisplay();

  EXPECT_EQ(dlg.m_hitTotal, kWorkers * kHits);
  EXPECT_EQ(dlg.m_newHitCount, kWorkers * kHits);
  EXPECT_EQ(dlg.m_duplicateCount, 0);
  EXPECT_EQ(theHitContainer.GetCount() - before, static_cast<std::size_t>(kWorkers * kHits));
  EXPECT_EQ(dlg.HitModel()->rowCount(), kWorkers * kHits);
  EXPECT_EQ(dlg.ResultModel()->rowCount(), kWorkers * kHits);
  for (const auto& a : agents) EXPECT_EQ(a->newHits, kHits) << a->ID;
  // Newest on top; each worker's hits in the order it sent them.
  std::vector<int> last(kWorkers, kHits);
  for (int r = 0; r < dlg.HitModel()->rowCount(); ++r) {
    const std::string id = dlg.HitModel()->Hit(r)->URLID;
    const int w = id[0] - '0';
    const int i = std::stoi(id.substr(2));
    EXPECT_EQ(i, last[w] - 1) << id;
    last[w] = i;
  }
}

TEST_F(MainWindowHits, TheEndReleasesWorkersWaitingToHandOver) {
  TamaroDlg dlg;
  AddAgent(dlg, "WAITING");
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      dlg.OnHitText(NewHit("WAITING", std::to_string(w)));
      ++finished;
    });
  // The UI thread does not run its loop: the workers wait until the end
  // lets them go.
  dlg.LogOutAndTerminate();
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(finished.load(), 4);
  QCoreApplication::processEvents();
  EXPECT_EQ(dlg.HitModel()->rowCount(), 0);  // nothing filed after the end began
  dlg.InsertToList(NewHit("WAITING", "late"));
  EXPECT_EQ(dlg.HitModel()->rowCount(), 0);
}

TEST_F(MainWindowHits, SingleLineListShowsTheLayoutsColumnsAndTrimsTheOldest) {
  theConfig.hitListMaxRows = 5;
  theConfig.hitListTrimRows = 2;
  theConfig.ShowMwst = true;
  theConfig.showVehicleDetailList = false;
  theConfig.fillBothVehicleLists2 = false;
  TamaroDlg dlg;
  theConfig.hitListMaxRows = 125000;
  theConfig.hitListTrimRows = 25000;
  AddAgent(dlg, "LISTER");
  for (int i = 0; i < 6; ++i) dlg.InsertToList(NewHit("LISTER", std::to_string(i), std::to_string(20000 + i)));
  dlg.FlushHitDisplay();
  HitListModel& model = *dlg.HitModel();
  // At 5 rows the two oldest (0 and 1) went before hit 5 came in at the top.
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.Hit(0)->URLID, "5");
  EXPECT_EQ(model.Hit(3)->URLID, "2");
  // Cells by caption, wherever the layout puts them.
  for (int c = 0; c < model.columnCount(); ++c) {
    const std::string caption = FromQString(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    const std::string cell = FromQString(model.index(0, c).data().toString());
    if (caption == "Preis") {
      EXPECT_EQ(cell, "20.005");
    } else if (caption == "Fahrzeugname") {
      EXPECT_EQ(cell, "Opel Astra 5");
    } else if (caption == "Autobörse") {
      EXPECT_EQ(cell, "AutoScout24");
    }
  }
  // The options dialog's view of the list reads the same captions.
  EXPECT_EQ(dlg.HitListControl().ColumnCount(), model.columnCount());
  EXPECT_EQ(dlg.HitListControl().ColumnHeaderText(0), FromQString(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()));
  // A hit stating VAT shows it before the price.
  auto vat = std::make_shared<CarContainer>();
  vat->Preis = "1.000";
  vat->mwst = 1;
  EXPECT_EQ(HitListModel::CellText(*vat, "Preis"), " Mwst. awb. 1.000");
  EXPECT_EQ(HitListModel::CellText(*vat, "Unbekannt"), "");
  // Selecting every row, and the selected vehicle for the commands.
  EXPECT_EQ(dlg.SelectAllHits(), 4);
  // The other list stays empty unless both are filled.
  EXPECT_EQ(dlg.ResultModel()->rowCount(), 0);
}

TEST_F(MainWindowHits, NewHitShowsABalloonWhenSwitchedOn) {
  theConfig.ballon = true;
  TamaroDlg dlg;
  AddAgent(dlg, "BALLOONS");
  dlg.InsertToList(NewHit("BALLOONS", "1"));
  EXPECT_TRUE(dlg.Balloons().OpenBalloons().empty());
  QTest::qWait(3 * TamaroDlg::kHitDisplayDelayMs);  // the display timer
  ASSERT_EQ(dlg.Balloons().OpenBalloons().size(), 1u);
  EXPECT_EQ(dlg.Balloons().OpenBalloons()[0]->Hit()->URLID, "1");
  theConfig.ballon = false;
  dlg.InsertToList(NewHit("BALLOONS", "2"));
  dlg.FlushHitDisplay();
  EXPECT_EQ(dlg.Balloons().OpenBalloons().size(), 1u);
  // A burst shows only the balloons that stay on the screen.
  theConfig.ballon = true;
  for (int i = 0; i < 40; ++i) dlg.InsertToList(NewHit("BALLOONS", "burst" + std::to_string(i)));
  dlg.FlushHitDisplay();
  const std::size_t fit = static_cast<std::size_t>(BalloonSlotCount(dlg.Balloons().Anchors()));
  ASSERT_EQ(dlg.Balloons().OpenBalloons().size(), fit);
  EXPECT_EQ(dlg.Balloons().OpenBalloons().back()->Hit()->URLID, "burst39");
  EXPECT_LE(dlg.Balloons().WindowCount(), fit);
}

TEST_F(MainWindowHits, AStreamOfHitsIsShownWhileItLasts) {
  theConfig.fillBothVehicleLists2 = true;
  TamaroDlg dlg;
  AddAgent(dlg, "STREAM");
  // A hit every few milliseconds, far longer than the longest display delay:
  // the display waits for the stream to pause, but not for ever.
  QElapsedTimer clock;
  clock.start();
  int sent = 0;
  while (dlg.HitModel()->rowCount() == 0 && clock.elapsed() < 3000) {
    dlg.InsertToList(NewHit("STREAM", std::to_string(sent++)));
    QTest::qWait(2);
  }
  const qint64 shownAfter = clock.elapsed();
  EXPECT_LT(shownAfter, 3000) << "nothing shown while the hits kept coming";
  EXPECT_GE(shownAfter, TamaroDlg::kHitDisplayDelayMs * 9 / 10);
  EXPECT_GT(dlg.HitModel()->rowCount(), 1);
}

TEST_F(MainWindowHits, DroppedHitsComeOffTheAgentsCounters) {
  TamaroDlg dlg;
  auto agent = AddAgent(dlg, "DROPPER");
  theHitContainer.SetLimit(10, 4);
  for (int i = 0; i < 23; ++i) dlg.InsertToList(NewHit("DROPPER", std::to_string(i), std::to_string(5000 + i)));
  int listed = 0;
  for (const CarContainerPtr& h : theHitContainer.GetArray()) listed += h->AgentID == "DROPPER";
  EXPECT_EQ(agent->newHits, listed);
  EXPECT_EQ(dlg.m_hitTotal, static_cast<int>(theHitContainer.GetCount()));
  theHitContainer.SetLimit(125000, 25000);
  theHitContainer.RemoveByAgent("DROPPER", false);
}

}  // namespace

// Guards of the window that keep hits out or take them away.
TEST_F(MainWindowHits, DeletingAnAgentTakesItsHitsAndOnlyThose) {
  TamaroDlg dlg;
  AddAgent(dlg, "GUARDKEEPA");
  AddAgent(dlg, "GUARDGONEA");
  dlg.RefreshAgentList();
  dlg.InsertToList(KindHit("neu", "GUARDKEEPA", "k1", "Opel Astra K1"));
  dlg.InsertToList(KindHit("bestand", "GUARDKEEPA", "k2", "Opel Astra K2"));
  dlg.InsertToList(KindHit("neu", "GUARDGONEA", "g1", "Opel Astra G1"));
  dlg.InsertToList(KindHit("bestand", "GUARDGONEA", "g2", "Opel Astra G2"));
  ASSERT_EQ(HitsOf("GUARDGONEA"), 2u);
  ASSERT_EQ(HitsOf("GUARDKEEPA"), 2u);

  dlg.SelectAgentById("GUARDGONEA");
  dlg.DeleteSelectedAgents(true);

  EXPECT_EQ(HitsOf("GUARDGONEA"), 0u);
  EXPECT_EQ(HitsOf("GUARDKEEPA"), 2u);
}

// Rows of one agent in the two visible hit lists.
int RowsOf(TamaroDlg& dlg, const std::string& agentId) {
  int n = 0;
  for (int r = 0; r < dlg.HitModel()->rowCount(); ++r) n += dlg.HitModel()->Hit(r)->AgentID == agentId;
  for (int r = 0; r < dlg.ResultModel()->GetCount(); ++r) n += dlg.ResultModel()->GetVehicle(r)->AgentID == agentId;
  return n;
}

// An edited agent is replaced by a new one, a deleted one goes: either way its
// hits leave the container, both hit lists and the window's hit count; the
// other agents' rows stay.
TEST_F(MainWindowHits, EditingOrDeletingAnAgentTakesItsRowsOutOfBothHitLists) {
  theConfig.fillBothVehicleLists2 = true;
  TamaroDlg dlg;
  dlg.SetAgentThreadStarter([](const std::shared_ptr<suchparameter>&) {});
  AddAgent(dlg, "ROWSKEEP");
  const auto edited = AddAgent(dlg, "ROWSEDIT");
  AddAgent(dlg, "ROWSGONE");
  dlg.RefreshAgentList();
  dlg.InsertToList(NewHit("ROWSKEEP", "rk1"));
  dlg.InsertToList(NewHit("ROWSEDIT", "re1"));
  dlg.InsertToList(NewHit("ROWSEDIT", "re2"));
  dlg.InsertToList(NewHit("ROWSGONE", "rg1"));
  dlg.FlushHitDisplay();
  ASSERT_EQ(RowsOf(dlg, "ROWSEDIT"), 4);  // two hits, each in both lists
  ASSERT_EQ(RowsOf(dlg, "ROWSGONE"), 2);
  ASSERT_EQ(RowsOf(dlg, "ROWSKEEP"), 2);
  const int total = dlg.m_hitTotal;

  // OK of the agent dialog on the edited agent.
  TamaroAgentDialogHost host(dlg);
  AgentOkRequest request;
  request.marketKey = "AutoScout24";
  request.editing = true;
  request.oldId = "ROWSEDIT";
  request.edited = edited.get();
  ASSERT_TRUE(RunAgentOk(host, request).replaced);
  EXPECT_EQ(HitsOf("ROWSEDIT"), 0u);
  EXPECT_EQ(RowsOf(dlg, "ROWSEDIT"), 0);
  EXPECT_EQ(dlg.m_hitTotal, total - 2);

  dlg.SelectAgentById("ROWSGONE");
  dlg.DeleteSelectedAgents(true);
  EXPECT_EQ(HitsOf("ROWSGONE"), 0u);
  EXPECT_EQ(RowsOf(dlg, "ROWSGONE"), 0);
  EXPECT_EQ(dlg.m_hitTotal, total - 3);

  EXPECT_EQ(RowsOf(dlg, "ROWSKEEP"), 2);
  EXPECT_EQ(HitsOf("ROWSKEEP"), 1u);
  theHitContainer.RemoveByAgent("ROWSKEEP", false);
}

TEST_F(MainWindowHits, StockHitsStayOutOfTheGlobalDuplicateSet) {
  theConfig.supress.IsActive = true;
  TamaroDlg dlg;
  AddAgent(dlg, "GUARDSTOCK");
  const int duplicatesBefore = dlg.m_duplicateCount;
  // The same vehicle of one agent: first read as stock, then found new.
  dlg.InsertToList(KindHit("bestand", "GUARDSTOCK", "s1", "Opel Zafira Guard"));
  dlg.InsertToList(KindHit("neu", "GUARDSTOCK", "s2", "Opel Zafira Guard"));
  const auto& hits = theHitContainer.GetArray();
  ASSERT_GE(hits.size(), 2u);
  const CarContainer& fresh = *hits.back();
  EXPECT_EQ(fresh.FoundType, CarContainerFoundNew);
  EXPECT_EQ(fresh.SuppressionType, 0);
  EXPECT_EQ(dlg.m_duplicateCount, duplicatesBefore);
  // A new hit does enter it: the same vehicle new again is a duplicate.
  dlg.InsertToList(KindHit("neu", "GUARDSTOCK", "s3", "Opel Zafira Guard"));
  EXPECT_EQ(hits.back()->SuppressionType, CarContainerSuppressionDuplicate);
  EXPECT_EQ(dlg.m_duplicateCount, duplicatesBefore + 1);
}
