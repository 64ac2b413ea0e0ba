// The sort list window as the main window has it: opened by the dealer's
// commands, its vehicles dropped on the main window's lists.
#include <QDropEvent>
#include <QMimeData>
#include <filesystem>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

#include "app/HitListModel.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "app/dlg_sortlist.h"
#include "core/Logger.h"
#include "core/UserMessage.h"
#include "platform/TextCodec.h"
#include "config/TableColumnsManagment.h"
#include "support/TempDir.h"
#include "platform/FsPath.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "SortListFixture.h"
#include "TextFit.h"
#include "UiTestHelpers.h"
#include "SettingsDialogFixture.h"

namespace {

CarContainerPtr Vehicle(const std::string& name, const std::string& agent, int suppression = 0) {
  auto v = std::make_shared<CarContainer>();
  v->Autoname = name;
  v->Preis = "1.000 €";
  v->Uhrzeit = "18.12.26 - 03:34:12";
  v->AgentID = agent;
  v->FoundType = CarContainerFoundStock;
  v->SuppressionType = suppression;
  return v;
}

std::shared_ptr<suchparameter> Agent(const std::string& id) {
  auto a = std::make_shared<suchparameter>();
  a->ID = id;
  a->Agentname = id;
  a->Boerse = "AutoScout24";
  return a;
}

class MainWindowSortList : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    InitProductStrings();
    theConfig.warnings = false;
    theConfig.showVehicleDetailList = true;
    theConfig.fillBothVehicleLists2 = false;
    theConfig.ballon = false;
    ClearHitContainer();
    theHitContainer.SetLimit(-1, -1);
    for (auto v : {Vehicle("Golf", "FIRSTAGENT"), Vehicle("Polo", "FIRSTAGENT"), Vehicle("Astra", "OTHERAGENT"),
                   Vehicle("Corsa", "OTHERAGENT", CarContainerSuppressionDuplicate)})
      theHitContainer.AddLimited(v);
    SetUserMessageHandler([this](const std::string& text, const std::string&, int) { messages_.push_back(text); });
  }
  void TearDown() override {
    SetUserMessageHandler({});
    ClearHitContainer();
    theViewLayout = ViewLayoutValues{};
    SettingsDialogTest::TearDown();
  }
  static void Drop(QWidget* target) {
    QMimeData data;
    data.setData(QString::fromLatin1(dlg_sortlist::kDragMimeType), QByteArray("2"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  std::vector<std::string> messages_;
};

}  // namespace

TEST_F(MainWindowSortList, TheStockCommandsOpenTheListOfTheSelectedOrFirstAgent) {
  TamaroDlg dlg;
  dlg.m_Agents = {Agent("FIRSTAGENT"), Agent("OTHERAGENT")};
  dlg.RefreshAgentList();
  dlg_sortlist* list = dlg.SortList();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isVisible());

  // No agent selected: the first row's agent.
  ASSERT_TRUE(dlg.OnCommand(ID_SHOW_STOCK));
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->ListKeys(), (std::vector<std::string>{"FIRSTAGENT"}));
  EXPECT_EQ(list->GetRowCount(), 2);
  EXPECT_EQ(FromQString(list->windowTitle()), "Bestandsverwaltung");

  // The agent list's selection (F4 and menu 131).
  auto* agents = static_cast<QTableView*>(dlg.Control(IDC_AGENTLIST));
  agents->selectRow(1);
  ASSERT_TRUE(dlg.OnCommand(ID_AGENT_SHOWSTOCK));
  EXPECT_EQ(list->ListKeys(), (std::vector<std::string>{"OTHERAGENT"}));
  EXPECT_EQ(SortListRows(*list), (std::vector<std::string>{"Astra", "Corsa"}));

  // "Unterdrückte Inserate anzeigen": without suppressed hits only the message.
  list->OnClose();
  ASSERT_TRUE(dlg.OnCommand(ID_SHOW_SUPPRESSED));
  EXPECT_EQ(messages_, (std::vector<std::string>{"Es wurden keine unterdrückten Inserate unterdrückt."}));
  EXPECT_FALSE(list->isVisible());
  dlg.m_duplicateCount = 1;
  ASSERT_TRUE(dlg.OnCommand(ID_SHOW_SUPPRESSED));
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(SortListRows(*list), (std::vector<std::string>{"Corsa"}));
  list->OnClose();
}

TEST_F(MainWindowSortList, DraggedVehiclesLandInTheHitListsOnlyWhereDropsAreTaken) {
  TamaroDlg dlg;
  dlg.m_Agents = {Agent("FIRSTAGENT")};
  dlg.RefreshAgentList();
  dlg.show();
  ASSERT_TRUE(dlg.OnCommand(ID_SHOW_STOCK));
  dlg_sortlist* list = dlg.SortList();
  list->SingleList()->selectAll();
  ASSERT_EQ(list->GetSelectedCount(), 2);
  const std::string before = RunLog();

  Drop(dlg.Control(IDC_AGENTLIST));  // the agent list takes no drop
  Drop(static_cast<QTableView*>(dlg.Control(IDC_AGENTLIST))->viewport());
  EXPECT_EQ(dlg.ResultModel()->GetCount(), 0);

  Drop(dlg.ResultGrid()->viewport());
  ASSERT_EQ(dlg.ResultModel()->GetCount(), 2);
  EXPECT_EQ(dlg.ResultModel()->GetVehicle(0)->Autoname, "Golf");  // the marked ones from the last row up
  const std::string log = RunLog().substr(before.size());
  EXPECT_EQ(Count(log, "Fahrzeug vom Bestand in Trefferliste kopiert : "), 2) << log;
  EXPECT_FALSE(list->Dragging());

  // The single-line hit list takes them as well.
  theConfig.showVehicleDetailList = false;
  Drop(static_cast<QTreeView*>(dlg.Control(IDC_HITLIST))->viewport());
  EXPECT_EQ(dlg.HitModel()->rowCount(), 2);
  list->OnClose();
}

TEST_F(MainWindowSortList, RowLinksAndMarksReachTheMainWindowsVehicleActions) {
  theConfig.SetText(&ApplicationConfig::EigeneAdresseStrasse, "Hauptweg 5");
  theConfig.SetText(&ApplicationConfig::EigeneAdressePLZ, "61348");
  theConfig.SetText(&ApplicationConfig::EigeneAdresseStadt, "Bad Homburg");
  TamaroDlg dlg;
  std::vector<std::string> urls;
  dlg.SetUrlOpener([&](std::string url) { urls.push_back(std::move(url)); });
  dlg.m_Agents = {Agent("OTHERAGENT")};
  dlg.RefreshAgentList();
  ASSERT_TRUE(dlg.OnCommand(ID_SHOW_STOCK));
  dlg_sortlist* list = dlg.SortList();
  if (list->DisplayMode() == 0) list->OnToggleDisplayMode();
  ASSERT_EQ(list->GetVehicleAtRow(0)->Autoname, "Astra");
  theHitContainer.GetArray()[2]->Ort = "Bad Homburg";
  list->OnZRListAction(ZRActionRoute, 0);
  EXPECT_EQ(urls, (std::vector<std::string>{"http://maps.google.de/maps?f=d&hl=de&geocode=&saddr=Hauptweg+5+61348+"
                                            "Bad+Homburg&daddr=Bad+Homburg"}));
  // Marked as seen in the sort list: the container's record carries the mark.
  list->MultiModel()->SelectAll();
  list->OnMarkSeen();
  EXPECT_EQ(theHitContainer.GetArray()[2]->seen, 1);
  EXPECT_EQ(theHitContainer.GetArray()[2]->Status, 0xFF0000u);
  list->OnClose();
}

// The window is made on first use: what the agent list told the hidden
// window before reaches it then, once, and a start that never opened it
// ends without it and leaves its stored sizes alone.
TEST_F(MainWindowSortList, TheWindowIsMadeOnFirstUseWithWhatItWasToldBefore) {
  {
    TamaroDlg dlg;
    dlg.m_Agents = {Agent("FIRSTAGENT"), Agent("OTHERAGENT")};
    dlg.RefreshAgentList();
    EXPECT_EQ(dlg.findChild<dlg_sortlist*>(), nullptr);
    // A click on the second agent points the hidden window at its list.
    auto* agents = static_cast<QTableView*>(dlg.Control(IDC_AGENTLIST));
    agents->selectRow(1);
    dlg.OnAgentListClick(agents->model()->index(1, 0));
    EXPECT_EQ(dlg.findChild<dlg_sortlist*>(), nullptr);

    dlg_sortlist* list = dlg.SortList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->ListKeys(), (std::vector<std::string>{"OTHERAGENT"}));
    EXPECT_EQ(dlg.SortList(), list);
    EXPECT_EQ(dlg.findChildren<dlg_sortlist*>().size(), 1);
    // From now on the commands reach the window itself.
    ASSERT_TRUE(dlg.OnCommand(ID_SHOW_STOCK));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(SortListRows(*list), (std::vector<std::string>{"Astra", "Corsa"}));
    list->OnClose();
  }
  {
    TamaroDlg dlg;
    theViewLayout.SortDialog.WindowWidth = 812;  // as a loaded layout holds it
    dlg.LogOutAndTerminate();
    EXPECT_EQ(dlg.findChild<dlg_sortlist*>(), nullptr);
  }
  EXPECT_EQ(theViewLayout.SortDialog.WindowWidth, 812);
}

namespace {

// "Bestandsverwaltung" with the default column layout opens with its date
// column wide enough for a found time; the widths are the layout's from then
// on. A layout the dealer stored keeps its widths.
TEST_F(MainWindowSortList, TheDefaultLayoutShowsTheFoundTimeWhole) {
  theViewLayout.SortDialog.ListSelection = 0;
  TamaroDlg dlg;
  dlg.m_Agents = {Agent("FIRSTAGENT")};
  dlg.RefreshAgentList();
  ASSERT_TRUE(dlg.OnCommand(ID_SHOW_STOCK));
  dlg_sortlist* list = dlg.SortList();
  ASSERT_NE(list, nullptr);
  QTableView* rows = list->SingleList();
  ASSERT_TRUE(rows->isVisible());
  ASSERT_EQ(list->GetRowCount(), 2);
  QTest::qWait(20);
  std::string cutTimes;
  for (const std::string& c : textfit::CutCells(rows))
    if (c.find("18.12.26") != std::string::npos || c.find("Datum") != std::string::npos) cutTimes += "\n  " + c;
  EXPECT_TRUE(cutTimes.empty()) << cutTimes;
  const int date = dlg.TableColumns().FindColumn(TableColumnsManagment::kSortList, "Datum - Uhrzeit");
  ASSERT_GE(date, 0);
  EXPECT_GT(rows->columnWidth(date), 110);
  EXPECT_EQ(dlg.TableColumns().GetColumnWidth(TableColumnsManagment::kSortList, date), rows->columnWidth(date));
  ASSERT_TRUE(list->grab().save(ScreenshotPath(QStringLiteral("stock_window_default_layout.png"))));
  list->OnClose();
}

// The first start never opens "Bestandsverwaltung"; its end stores the column
// layout all the same. At the second start the columns the dealer never
// resized still show the found time and the place whole; a width the dealer
// set himself survives the next restart as he left it.
TEST_F(MainWindowSortList, ColumnsNeverResizedStayWholeAtEveryStart) {
  theViewLayout.SortDialog.ListSelection = 0;
  ScopedDataDir data;
  for (const CarContainerPtr& v : theHitContainer.GetArray()) v->Ort = "41061 Mönchengladbach";
  const std::string layoutFile = TableColumnsManagment::FilePath();
  {
    TamaroDlg first;
    first.OnInitDialog();
    first.LogOutAndTerminate();
  }
  ASSERT_TRUE(std::filesystem::exists(ToFsPath(layoutFile)));
  // Each start: the window opens "Bestandsverwaltung" and hands it back;
  // with `dealerWidth` 0 every date and place is checked whole, above 0 it
  // is the date width the dealer drags to, below 0 nothing is done.
  const auto start = [this](const char* shot, int dealerWidth, int& dateWidth) {
    TerminateFlag().store(false);
    TamaroDlg dlg;
    dlg.OnInitDialog();
    dlg.m_Agents = {Agent("FIRSTAGENT")};
    dlg.RefreshAgentList();
    ASSERT_TRUE(dlg.OnCommand(ID_SHOW_STOCK));
    dlg_sortlist* list = dlg.SortList();
    QTableView* rows = list->SingleList();
    ASSERT_TRUE(rows->isVisible());
    ASSERT_EQ(list->GetRowCount(), 2);
    QTest::qWait(20);
    const int date = dlg.TableColumns().FindColumn(TableColumnsManagment::kSortList, "Datum - Uhrzeit");
    ASSERT_GE(date, 0);
    if (dealerWidth == 0) {
      std::string cut;
      for (const std::string& c : textfit::CutCells(rows))
        if (c.find("18.12.26") != std::string::npos || c.find("Mönchengladbach") != std::string::npos ||
            c.find("Datum") != std::string::npos || c.find("Ort") != std::string::npos)
          cut += "\n  " + c;
      EXPECT_TRUE(cut.empty()) << shot << cut;
      if (*shot) {
        EXPECT_TRUE(list->grab().save(ScreenshotPath(QString::fromLatin1(shot))));
      }
    } else if (dealerWidth > 0) {
      rows->horizontalHeader()->resizeSection(date, dealerWidth);
    }
    dateWidth = rows->columnWidth(date);
    list->OnClose();
    dlg.LogOutAndTerminate();
  };
  int width = 0;
  start("stock_window_second_start.png", 0, width);
  EXPECT_GT(width, 110);
  // The dealer narrows the date column; it stays so at the next start.
  start("", 96, width);
  EXPECT_EQ(width, 96);
  start("", -1, width);
  EXPECT_EQ(width, 96);
  TerminateFlag().store(false);
}

}  // namespace
