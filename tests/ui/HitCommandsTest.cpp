// The hit commands through the real main window: the menus of both hit lists,
// the double clicks, Del, the header clicks of the hit and agent lists, the
// suppressed-ads and stock windows and the hit archive, with recording fakes
// for the windows and services behind them.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "agents/AgentFileCommands.h"
#include "agents/AgentListServices.h"
#include "app/AgentenTableController.h"
#include "app/HitListModel.h"
#include "app/HitReception.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/UserMessage.h"
#include "platform/FsPath.h"
#include "platform/TextCodec.h"
#include "resultlist/CZRListCtrl.h"
#include "resultlist/CZRListModel.h"
#include "support/TempDir.h"

namespace {

// Writes its calls as words into one list, so a test can compare which calls came and in what
// order, as in "select X", "fill", "show". It reports itself as hidden throughout, whatever
// ShowNormal was asked to do.
class RecordingSortList : public SortListAccess {
 public:
  bool IsVisible() const override { return false; }
  void SelectList(const std::string& id) override { calls.push_back("select " + id); }
  void FillSelectionCombo() override { calls.push_back("combo"); }
  void FillList() override { calls.push_back("fill"); }
  void ShowNormal() override { calls.push_back("show"); }
  std::vector<std::string> calls;
};

// Notes each mail as "vehicle->recipient". The check on the trigger sits in the fake itself, so a
// mail sent for another reason than a command fails the test that caused it.
class RecordingMailer : public VehicleMailer {
 public:
  void SendVehicleMail(const CarContainerPtr& hit, const std::string& recipient, MailTrigger trigger) override {
    EXPECT_EQ(trigger, MailTrigger::Command);
    sent.push_back(hit->Autoname + "->" + recipient);
  }
  std::vector<std::string> sent;
};

// Shares the log of its owner instead of keeping one, because the fixture's vehicle opener writes
// there too: the order of "open" and "call" entries can then be checked. The log must outlive this
// object, as only a reference is held.
class RecordingCaller : public CallingController {
 public:
  explicit RecordingCaller(std::vector<std::string>& log) : log_(log) {}
  void CallSeller(const CarContainer& hit) override { log_.push_back("call " + hit.Autoname); }

 private:
  std::vector<std::string>& log_;
};

// Keeps both kinds of call in one list, so that showing the window and jumping to a vehicle's
// auction can be checked as a sequence.
class RecordingAuctions : public AuctionsWindow {
 public:
  void ShowNormal() override { calls.push_back("show"); }
  void ShowVehicleAuction(const CarContainer& v) override { calls.push_back("auction " + v.Autoname); }
  std::vector<std::string> calls;
};

// Stands in for the archive file without touching the disk. Both methods succeed, so a command
// that returns false in these tests was stopped before or outside the storage.
class FakeArchiveStorage : public HitArchiveStorage {
 public:
  bool ExportHits(const std::string& path, const CarContainerArray& hits) override {
    exportedTo = path;
    // Names are added to those of earlier exports, while the path is overwritten. A test that
    // saves twice must clear what it wants to look at again.
    for (const auto& h : hits) exported.push_back(h->Autoname);
    return true;
  }
  bool ImportHits(const std::string& path, CarContainerArray& into) override {
    importedFrom = path;
    // The two archived hits replace what the caller's array held; they are not added to it.
    into.clear();
    for (const char* name : {"archived 1", "archived 2"}) {
      auto h = std::make_shared<CarContainer>();
      h->Autoname = name;
      into.push_back(h);
    }
    return true;
  }
  std::string exportedTo, importedFrom;
  std::vector<std::string> exported;
};

// Filling replaces the earlier names, while showing is counted, so a test can tell a window that
// was loaded from one that was really brought up.
class RecordingArchiveWindow : public HitArchiveWindow {
 public:
  void FillList(const CarContainerArray& hits) override {
    filled.clear();
    for (const auto& h : hits) filled.push_back(h->Autoname);
  }
  void ShowNormal() override { ++shown; }
  std::vector<std::string> filled;
  int shown = 0;
};

// Gives each test a real main window with recording fakes around it. The window, the global
// configuration, the message handler and the global hit container are shared state: SetUp changes
// them, and TearDown takes the window down first and then puts back the rest.
class HitCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    InitProductStrings();
    ASSERT_TRUE(CreateDataFolders());
    // The position in this array is the link to TearDown, which restores by index: 0 warnings, 1
    // directdial, 2 showVehicleDetailList, 3 fillBothVehicleLists2. A new setting needs its place
    // in both methods and a larger array.
    saved_ = {theConfig.warnings, theConfig.directdial, theConfig.showVehicleDetailList,
              theConfig.fillBothVehicleLists2};
    savedMail_ = theConfig.emailadresse;
    // With warnings off the commands go ahead without a question. Tests about questions switch
    // them on themselves.
    theConfig.warnings = false;
    theConfig.directdial = false;
    theConfig.showVehicleDetailList = false;
    theConfig.fillBothVehicleLists2 = false;
    theConfig.emailadresse = "haendler@example.org";
    // Keeps messages as "caption|text" instead of showing them. The handler captures this fixture,
    // so TearDown must replace it before the fixture goes away.
    SetUserMessageHandler([this](const std::string& text, const std::string& caption, int) {
      std::lock_guard<std::mutex> guard(lock_);
      messages_.push_back(caption + "|" + text);
    });
    dlg_ = std::make_unique<TamaroDlg>();
    dlg_->SetSortList(&sortList_);
    dlg_->SetVehicleMailer(&mailer_);
    dlg_->SetCallingController(&caller_);
    dlg_->SetVehicleOpener([this](const CarContainerPtr& hit) { log_.push_back("open " + hit->Autoname); });
    // Answers from the script in answers_, taking one entry from the front per question. Once the
    // script is used up the answer is yes: with {false}, the first question gets no and the second
    // yes.
    dlg_->SetQuestionAnswer([this](const std::string& caption, const std::string& text) {
      questions_.push_back(caption + "|" + text);
      if (answers_.empty()) return true;
      const bool a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  void TearDown() override {
    // The window has to go first. It is declared before the fakes, so left to the destructor it
    // would be destroyed after them, while still holding pointers to them.
    dlg_.reset();
    std::vector<const CarContainer*> ours;
    // Takes only this test's own hits out of the global container, so hits put there by others
    // stay. The plain pointers remain valid during the call because made_ still owns the hits.
    for (const auto& h : made_) ours.push_back(h.get());
    theHitContainer.RemoveSelection(ours);
    SetUserMessageHandler({});
    theConfig.warnings = saved_[0];
    theConfig.directdial = saved_[1];
    theConfig.showVehicleDetailList = saved_[2];
    theConfig.fillBothVehicleLists2 = saved_[3];
    theConfig.emailadresse = savedMail_;
  }

  // Creates a hit, puts it in the global container and remembers it for TearDown. It is in no list
  // yet: the caller has to insert it into the model it wants to test.
  CarContainerPtr Make(const std::string& name, const std::string& agentId = "AGENT00001") {
    auto h = std::make_shared<CarContainer>();
    h->Autoname = name;
    h->AgentID = agentId;
    made_.push_back(h);
    theHitContainer.AddLimited(h);
    return h;
  }
  // Rows "0" (top) to "n-1" in the single-line list.
  void FillHitList(int n) {
    // A new hit goes in at the top, so the loop counts down. With n = 3 it inserts "2", "1", "0",
    // and row r then carries the name r.
    for (int i = n - 1; i >= 0; --i) dlg_->HitModel()->InsertHit(Make(std::to_string(i)));
  }
  void FillGrid(const std::vector<std::string>& names) {
    // Later names end up above earlier ones: {"grid 0", "grid 1"} puts "grid 1" in row 0 and "grid
    // 0" in row 1.
    for (const auto& n : names) dlg_->ResultModel()->BuildVehicleRow(Make(n), true, 0);
  }
  // Replaces the selection with exactly these rows. Clearing comes once before the loop, because
  // the Select flag adds to what is selected; clearing per row would leave just the last one.
  void SelectHitRows(std::initializer_list<int> rows) {
    QItemSelectionModel* sel = dlg_->HitList()->selectionModel();
    sel->clearSelection();
    for (int r : rows) sel->select(dlg_->HitModel()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Selects one row of the multi-line list. The hit list has a selection model of its own, so both
  // lists can have selected rows at once.
  void SelectGridRow(int row) {
    QItemSelectionModel* sel = dlg_->ResultGrid()->selectionModel();
    sel->clearSelection();
    sel->select(dlg_->ResultModel()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Names in model order, top row first, which is how the tests read the result of deleting and
  // sorting.
  std::vector<std::string> HitNames() const {
    std::vector<std::string> out;
    for (const auto& h : dlg_->HitModel()->Rows()) out.push_back(h->Autoname);
    return out;
  }
  // Lets the open queue's timer run out.
  void DrainOpenings() {
    // Calls the timer handler directly instead of waiting for real time. The limit of 1000 rounds
    // ends the loop if the timer is never stopped, so such an error shows as a failed check and
    // not as a hanging test.
    for (int guard = 0; dlg_->HasTimer(TamaroDlg::kOpenQueueTimer) && guard < 1000; ++guard)
      dlg_->OnTimer(TamaroDlg::kOpenQueueTimer);
  }
  // rfind with position 0 tests for the prefix alone, so "call" entries in the shared log are not
  // counted.
  int Opened() const { return static_cast<int>(std::count_if(log_.begin(), log_.end(), [](const std::string& s) { return s.rfind("open ", 0) == 0; })); }
  // Looks a column up by its caption, so the tests don't depend on the column order. Without a
  // match it returns -1, which callers must rule out before they use the number as an index.
  int ColumnOf(const char* caption) const {
    for (int c = 0; c < dlg_->HitModel()->columnCount(); ++c)
      if (dlg_->HitModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == ToQString(caption)) return c;
    return -1;
  }
  // A row without a colour of its own yields an invalid QColor, which differs from blue, so the
  // answer is then false.
  bool RowIsBlue(int row) const {
    return dlg_->HitModel()->data(dlg_->HitModel()->index(row, 0), Qt::ForegroundRole).value<QColor>() == QColor(0, 0, 255);
  }
  // Returns a copy made under the lock that the message handler also takes, so the caller can
  // compare it without holding the lock.
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> guard(lock_);
    return messages_;
  }

  // Declared first, so the data directory is there before SetUp creates the folders in it, and it
  // is removed after the other members are gone.
  ScopedDataDir data_;
  std::unique_ptr<TamaroDlg> dlg_;
  RecordingSortList sortList_;
  RecordingMailer mailer_;
  std::vector<std::string> log_;
  // Declared after log_, whose reference it keeps, so it is built after the log and destroyed
  // before it.
  RecordingCaller caller_{log_};
  std::vector<std::string> questions_;
  // Scripted answers, used up from the front; an empty list means yes.
  std::vector<bool> answers_;
  // Owns the hits of this test, so they can still be named in TearDown after the lists have
  // dropped them.
  CarContainerArray made_;
  std::array<bool, 4> saved_{};
  std::string savedMail_;
  std::mutex lock_;
  std::vector<std::string> messages_;
};

// ---- Opening ----

TEST_F(HitCommands, MoreThanTenRowsAskFirstWhenWarningsAreOn) {
  struct Case {
    int rows;
    bool warnings;
    bool answer;
    int questions;
    int opened;
  };
  // The limit lies between 10 and 11 rows: ten open without a question, eleven ask. A no opens
  // nothing, not just the first ten. With warnings off eleven open unasked, and the prepared no is
  // never used.
  const Case cases[] = {
      {10, true, true, 0, 10}, {11, true, false, 1, 0}, {11, true, true, 1, 11}, {11, false, false, 0, 11}};
  for (const Case& c : cases) {
    SetUp();
    theConfig.warnings = c.warnings;
    answers_ = {c.answer};
    FillHitList(c.rows);
    dlg_->HitList()->selectAll();
    dlg_->OnCommand(ID_HITLIST_OPENVEHICLE);
    EXPECT_EQ(static_cast<int>(questions_.size()), c.questions) << c.rows;
    if (c.questions) {
      // Only the part before the bar, the caption, is compared, so the wording of the question
      // itself is left open.
      EXPECT_EQ(questions_[0].substr(0, questions_[0].find('|')), "Fahrzeuge öffnen");
    }
    // Paced: one at once, the others by the queue's timer.
    EXPECT_EQ(Opened(), c.opened > 0 ? 1 : 0) << c.rows;
    if (c.opened > 0) {
      EXPECT_EQ(dlg_->TimerPeriod(TamaroDlg::kOpenQueueTimer), PacedOpenQueue::kPeriodMs);
    }
    // The first vehicle opens at once and so never waits: 11 openings leave 10 in the queue. After
    // a no, the maximum keeps 0 - 1 from becoming a huge unsigned number.
    EXPECT_EQ(dlg_->OpenQueue().Waiting(), static_cast<std::size_t>(std::max(0, c.opened - 1)));
    DrainOpenings();
    EXPECT_EQ(Opened(), c.opened) << c.rows;
    // DrainOpenings also returns when its round limit is reached, so this makes sure that the
    // emptied queue really stopped its timer.
    EXPECT_FALSE(dlg_->HasTimer(TamaroDlg::kOpenQueueTimer));
    TearDown();
    // SetUp and TearDown leave these two lists alone. Without clearing them the next case would
    // count the openings and questions of this one.
    log_.clear();
    questions_.clear();
  }
}

// Rows 1, 3 and 4 are picked with gaps, so the log proves the order 4, 3, 1, and row 2, which lies
// between them, proves that unselected rows keep their colour.
TEST_F(HitCommands, OpeningRunsFromTheBottomRowUpAndMarksTheRows) {
  FillHitList(6);
  SelectHitRows({1, 3, 4});
  dlg_->OnCommand(ID_HITLIST_OPENVEHICLE);
  DrainOpenings();
  EXPECT_EQ(log_, (std::vector<std::string>{"open 4", "open 3", "open 1"}));
  for (int r : {1, 3, 4}) {
    EXPECT_TRUE(RowIsBlue(r)) << r;
    EXPECT_EQ(dlg_->HitModel()->Hit(r)->Status, 0xFF0000u) << r;
    EXPECT_EQ(dlg_->HitModel()->Hit(r)->seen, 1) << r;
  }
  EXPECT_FALSE(RowIsBlue(2));
}

// The second pass repeats the same double clicks with direct dialling on. Vehicles opened in the
// first pass open again, and each call follows the opening of its own vehicle. Grid row 1 is "grid
// 0", as the later name lies on top.
TEST_F(HitCommands, DoubleClicksOpenAndWithDirectDialCallTheSameVehicle) {
  FillHitList(3);
  FillGrid({"grid 0", "grid 1"});
  for (bool directdial : {false, true}) {
    theConfig.directdial = directdial;
    log_.clear();
    SelectHitRows({1});
    dlg_->OnHitListDblClk();
    DrainOpenings();
    SelectGridRow(1);
    dlg_->OnZRListDblClk();
    DrainOpenings();
    if (directdial)
      EXPECT_EQ(log_, (std::vector<std::string>{"open 1", "call 1", "open grid 0", "call grid 0"}));
    else
      EXPECT_EQ(log_, (std::vector<std::string>{"open 1", "open grid 0"}));
  }
  EXPECT_TRUE(RowIsBlue(1));
  const CarContainerPtr gridVehicle = dlg_->ResultModel()->GetVehicle(1);
  EXPECT_EQ(gridVehicle->seen, 1);
  // Nothing selected: nothing happens.
  log_.clear();
  // Both selections must be cleared, since each double click handler works on the selection of its
  // own list.
  dlg_->HitList()->selectionModel()->clearSelection();
  dlg_->ResultGrid()->selectionModel()->clearSelection();
  dlg_->OnHitListDblClk();
  dlg_->OnZRListDblClk();
  EXPECT_TRUE(log_.empty());
}

// Direct dialling is off here, so the call comes from the command itself. The single vehicle is
// opened at once, which is why the queue need not be drained before the log is read.
TEST_F(HitCommands, CallSellerInTheHitListAlsoOpensAndColoursTheRow) {
  FillHitList(3);
  SelectHitRows({2});
  dlg_->OnCommand(ID_HITLIST_CALLSELLER);
  EXPECT_EQ(log_, (std::vector<std::string>{"open 2", "call 2"}));
  EXPECT_TRUE(RowIsBlue(2));
}

// Rows 0 and 2 are marked and row 1 between them is not. The empty log shows that marking is
// separate from opening, though both turn a row blue.
TEST_F(HitCommands, MarkSeenMarksEverySelectedRow) {
  FillHitList(4);
  SelectHitRows({0, 2});
  dlg_->OnCommand(ID_HITLIST_MARKSEEN);
  EXPECT_TRUE(RowIsBlue(0));
  EXPECT_TRUE(RowIsBlue(2));
  EXPECT_FALSE(RowIsBlue(1));
  EXPECT_EQ(dlg_->HitModel()->Hit(2)->seen, 1);
  EXPECT_TRUE(log_.empty());  // nothing opened
}

// ---- Mail ----

TEST_F(HitCommands, MailWithoutOwnAddressShowsTheMessageOfEachList) {
  // Both lists keep their selection through the refused commands, so after an address is entered
  // the same two commands send the same two vehicles. The captions of the two messages differ by
  // the exclamation mark, which tells the lists apart.
  FillHitList(2);
  FillGrid({"grid 0"});
  SelectHitRows({1});
  SelectGridRow(0);
  theConfig.emailadresse.clear();
  dlg_->OnCommand(ID_HITLIST_SENDMAIL);
  dlg_->OnCommand(ID_ZRLIST_SENDMAIL);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Funktion nicht möglich|Sie müssen eine E-Mail Adresse in den Optionen eintragen.",
                            "Funktion nicht möglich!|Sie müssen eine E-Mail Adresse in den Optionen eintragen."}));
  EXPECT_TRUE(mailer_.sent.empty());
  theConfig.emailadresse = "me@example.org";
  dlg_->OnCommand(ID_HITLIST_SENDMAIL);
  dlg_->OnCommand(ID_ZRLIST_SENDMAIL);
  EXPECT_EQ(mailer_.sent, (std::vector<std::string>{"1->me@example.org", "grid 0->me@example.org"}));
}

// ---- Deleting ----

TEST_F(HitCommands, DeletingRowsTwoAndFiveOfEightSelectsTheRowThatMovedUp) {
  FillHitList(8);
  // These pointers keep the two hits alive after deletion. Otherwise a new object could lie at the
  // same address and the comparison at the end would mean nothing.
  const CarContainerPtr two = dlg_->HitModel()->Hit(2), five = dlg_->HitModel()->Hit(5);
  // Counts are compared with the state before, as the container is global and need not hold this
  // test's hits alone.
  const std::size_t before = theHitContainer.GetCount();
  SelectHitRows({2, 5});
  dlg_->OnCommand(ID_HITLIST_DELETESELECTED);
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"0", "1", "3", "4", "6", "7"}));
  // The selection goes to the number of the first deleted row. Without 2 and 5 the rows are 0, 1,
  // 3, 4, 6, 7, so row 2 now holds "3".
  EXPECT_EQ(dlg_->SelectedHitRows(), std::vector<int>{2});
  EXPECT_EQ(dlg_->HitModel()->Hit(2)->Autoname, "3");
  EXPECT_EQ(theHitContainer.GetCount(), before - 2);
  for (const auto& h : theHitContainer.GetArray()) EXPECT_TRUE(h != two && h != five);
}

// After rows 1 and 2 of three are gone, there is no row 1 to move to. The selection then stays
// empty instead of falling back to row 0.
TEST_F(HitCommands, DeletingTheLastRowsLeavesNoSelection) {
  FillHitList(3);
  SelectHitRows({1, 2});
  dlg_->DeleteHits();
  EXPECT_EQ(HitNames(), std::vector<std::string>{"0"});
  EXPECT_TRUE(dlg_->SelectedHitRows().empty());
}

// Tries both ways, the key and the direct call, since an empty selection must not be taken as
// "everything" or as row 0 in either.
TEST_F(HitCommands, DelWithNothingSelectedChangesNothing) {
  FillHitList(4);
  dlg_->HitList()->selectionModel()->clearSelection();
  const std::size_t before = theHitContainer.GetCount();
  dlg_->HandleMainKey(Qt::Key_Delete, false, false, dlg_->HitList());
  dlg_->DeleteHits();
  EXPECT_EQ(HitNames().size(), 4u);
  EXPECT_TRUE(dlg_->SelectedHitRows().empty());
  EXPECT_EQ(theHitContainer.GetCount(), before);
  // With a selection the key deletes.
  SelectHitRows({0});
  dlg_->HandleMainKey(Qt::Key_Delete, false, false, dlg_->HitList());
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"1", "2", "3"}));
}

// One selected row gives the singular texts, two give the plural. Both answers are no, so the
// first command leaves its row in place and the second still finds rows 0 and 1.
TEST_F(HitCommands, DeleteSelectedAsksWithTheCaptionForOneOrMore) {
  theConfig.warnings = true;
  FillHitList(3);
  SelectHitRows({0});
  answers_ = {false};
  dlg_->OnCommand(ID_HITLIST_DELETESELECTED);
  SelectHitRows({0, 1});
  answers_ = {false};
  dlg_->OnCommand(ID_HITLIST_DELETESELECTED);
  EXPECT_EQ(questions_, (std::vector<std::string>{"Fahrzeug löschen|Soll das markierte Fahrzeug gelöscht werden?",
                                                   "Fahrzeuge löschen|Sollen die markierten Fahrzeuge gelöscht werden?"}));
  EXPECT_EQ(HitNames().size(), 3u);
}

TEST_F(HitCommands, DeleteAllWithAnEmptyHitListStillEmptiesTheGrid) {
  theConfig.warnings = true;
  FillGrid({"a", "b", "c"});
  // Just one answer is prepared: the no keeps the three grid rows, and the next question gets the
  // default yes. The single-line list is empty all along, so it must be the grid's rows that cause
  // the second question.
  answers_ = {false};
  dlg_->OnCommand(ID_ZRLIST_DELETEALL);
  EXPECT_EQ(dlg_->ResultModel()->GetCount(), 3);
  dlg_->OnCommand(ID_HITLIST_DELETEALL);
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_EQ(questions_[1], "Fahrzeug löschen|Sollen alle gefundenen Fahrzeuge gelöscht werden?");
  EXPECT_EQ(dlg_->ResultModel()->GetCount(), 0);
  // Both empty: no question.
  dlg_->OnCommand(ID_HITLIST_DELETEALL);
  EXPECT_EQ(questions_.size(), 2u);
}

// ---- Agents, stock, suppressed ads, auctions ----

TEST_F(HitCommands, ShowAgentSelectsTheAgentOfTheLowestSelectedRow) {
  for (const char* id : {"AGENTAAAAA", "AGENTBBBBB"}) {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Agentname = id;
    dlg_->m_Agents.push_back(a);
  }
  // The agents were put straight into the window's list, so the table has to be refreshed before
  // one of them can be selected.
  dlg_->RefreshAgentList();
  dlg_->HitModel()->InsertHit(Make("b", "AGENTBBBBB"));
  dlg_->HitModel()->InsertHit(Make("a", "AGENTAAAAA"));
  // Hits go in at the top, so "a" is row 0 and "b" row 1. "Lowest" means lowest on the screen:
  // with both selected, row 1 decides and agent AGENTBBBBB is chosen.
  SelectHitRows({0, 1});
  dlg_->OnCommand(ID_HITLIST_SHOWAGENT);
  ASSERT_TRUE(dlg_->GetSelectedAgent());
  EXPECT_EQ(dlg_->GetSelectedAgent()->ID, "AGENTBBBBB");
  // The stock command shows the selected agent's list.
  dlg_->OnCommand(ID_AGENT_SHOWSTOCK);
  EXPECT_EQ(sortList_.calls, (std::vector<std::string>{"select AGENTBBBBB", "fill", "show"}));
  // Without a selected agent: the first row's.
  static_cast<QTableView*>(dlg_->Control(IDC_AGENTLIST))->selectionModel()->clearSelection();
  // The agent selection is gone by now, so the list shown next must come from the first agent,
  // AGENTAAAAA.
  sortList_.calls.clear();
  dlg_->OnCommand(ID_SHOW_STOCK);
  EXPECT_EQ(sortList_.calls, (std::vector<std::string>{"select AGENTAAAAA", "fill", "show"}));
}

TEST_F(HitCommands, SuppressedAdsWithAllCountersZeroShowOnlyTheMessage) {
  dlg_->OnCommand(ID_SHOW_SUPPRESSED);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Kolibra Tamaro|Es wurden keine unterdrückten Inserate unterdrückt."}));
  EXPECT_TRUE(sortList_.calls.empty());
  // One counter above zero is enough to open the window. The selection box is filled before the
  // list is selected, and the message count stays at one because no second message appears.
  dlg_->m_zipCount = 1;
  dlg_->OnCommand(ID_SHOW_SUPPRESSED);
  EXPECT_EQ(sortList_.calls, (std::vector<std::string>{"combo", "select sortlistsuppressed", "fill", "show"}));
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(HitCommands, AuctionsCommandsNeedTheAuctionsWindow) {
  // The window makes its own auctions window; without one the commands do nothing.
  EXPECT_NE(dlg_->AuctionsWindowDialog(), nullptr);
  // An empty set of services takes the auctions window away, and the command then reports false,
  // meaning not carried out.
  dlg_->SetHitCommandServices({});
  EXPECT_FALSE(dlg_->OnCommand(ID_SHOW_AUCTIONS));
  RecordingAuctions auctions;
  HitCommandServices s;
  s.auctions = &auctions;
  dlg_->SetHitCommandServices(s);
  EXPECT_TRUE(dlg_->OnCommand(ID_SHOW_AUCTIONS));
  EXPECT_TRUE(dlg_->OnCommand(IDC_AUCTIONSBUTTON));
  const CarContainerPtr v = Make("Auktion");
  dlg_->ShowAuctionsDialog(v.get());
  // The menu command and the button each give one "show". The call with a vehicle gives the last
  // two entries: the window is shown first and then told which auction to go to.
  EXPECT_EQ(auctions.calls, (std::vector<std::string>{"show", "show", "show", "auction Auktion"}));
}

TEST_F(HitCommands, MultiLineLinksOpenAndCallAndShowTheAuction) {
  RecordingAuctions auctions;
  HitCommandServices s;
  s.auctions = &auctions;
  dlg_->SetHitCommandServices(s);
  FillGrid({"Golf", "Polo"});  // "Polo" on top
  // "Golf" went in first, so it lies in row 1. The call link also opens the vehicle, even with
  // direct dialling off.
  dlg_->OnZRListAction(ZRActionCall, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"open Golf", "call Golf"}));
  dlg_->OnZRListAction(ZRActionAuction, 0);
  EXPECT_EQ(auctions.calls, (std::vector<std::string>{"show", "auction Polo"}));
  dlg_->OnZRListAction(ZRActionCall, 5);  // no such row
  EXPECT_EQ(log_.size(), 2u);
}

// ---- Sorting ----

TEST_F(HitCommands, HeaderClicksShareOneDirectionSwitch) {
  const int price = ColumnOf("Preis"), km = ColumnOf("km");
  ASSERT_GE(price, 0);
  ASSERT_GE(km, 0);
  const std::pair<const char*, const char*> rows[] = {{"900", "50.000 km"}, {"12.345", "5.000 km"}, {"9.999", "120.000 km"}};
  for (const auto& [p, k] : rows) {
    const CarContainerPtr h = Make(std::string("car ") + p);
    h->Preis = p;
    h->KM = k;
    // Must run after price and kilometres are set and before the hit is inserted, because sorting
    // relies on the keys made from these texts.
    h->UpdateSortKeys();
    dlg_->HitModel()->InsertHit(h);
  }
  // The selection stays on its record.
  SelectHitRows({0});
  // The last car inserted, "car 9.999", is in row 0. It moves to row 1 in the first sort, so a
  // selection tied to the row number would point to another car.
  const CarContainerPtr selected = dlg_->HitModel()->Hit(0);
  dlg_->HitList()->header()->sectionClicked(price);
  // Falling by value: 12345, 9999, 900. Sorted as text, "900" would come first, so this also shows
  // that the dot is read as a thousands separator.
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"car 12.345", "car 9.999", "car 900"}));
  EXPECT_EQ(dlg_->HitModel()->Hit(dlg_->SelectedHitRows().at(0)), selected);
  dlg_->HitList()->header()->sectionClicked(km);
  // A different column, yet the direction turns: 5.000, 50.000, 120.000 km is rising. The switch
  // belongs to the list and not to a column, and the next click makes it falling again.
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"car 12.345", "car 900", "car 9.999"}));
  dlg_->OnHeaderItemClick(false, km);
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"car 9.999", "car 900", "car 12.345"}));
  // The comparison callback reads the same cells.
  const CarContainerPtr a = dlg_->HitModel()->Hit(0), b = dlg_->HitModel()->Hit(2);
  // Row 0 is now "car 9.999" and row 2 "car 12.345", so by price the first is smaller. Adding the
  // column count to the column number asks for the opposite direction, which turns -1 into 1.
  EXPECT_EQ(dlg_->CompareHitRows(*a, *b, price), -1);
  EXPECT_EQ(dlg_->CompareHitRows(*a, *b, price + dlg_->HitModel()->columnCount()), 1);
}

// The rows the view holds (few or many) stay on their records when the list
// is sorted.
TEST(HitListSorting, HeldRowsFollowTheirRecords) {
  for (const int selected : {1, 3, 16, 17, 40}) {
    HitListModel model;
    model.SetColumns({{"Preis", 0}});
    CarContainerArray hits;
    for (int i = 0; i < 60; ++i) {
      auto h = std::make_shared<CarContainer>();
      h->Autoname = "car " + std::to_string(i);
      // 37 and 61 have no common factor, so the 60 prices are all different: 0, 3700, 1300 and so
      // on. Without ties the sorted order is definite.
      h->Preis = std::to_string((i * 37) % 61 * 100);
      h->UpdateSortKeys();
      hits.push_back(h);
    }
    model.InsertHits(hits);
    QItemSelectionModel selection(&model);
    std::vector<const CarContainer*> chosen;
    for (int r = 0; r < selected; ++r) {
      // Steps of 7 through 60 rows meet no row twice, so the selected rows are spread over the
      // list and their number is exactly the one being tested.
      const int row = (r * 7) % 60;
      selection.select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
      chosen.push_back(model.Hit(row).get());
    }
    model.SortByColumn(0, true);
    std::vector<const CarContainer*> after;
    // The selection model follows rows by persistent indexes, which the model has to update when
    // it sorts. Reading the records back through them shows whether that happened.
    for (const QModelIndex& i : selection.selectedRows()) after.push_back(model.Hit(i.row()).get());
    // Both lists are sorted by address because sorting the model changes the order in which the
    // rows come back; what counts is that the same records are held.
    std::sort(chosen.begin(), chosen.end());
    std::sort(after.begin(), after.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    EXPECT_EQ(after, chosen) << selected;
  }
}

TEST_F(HitCommands, AgentHeaderClicksSortTheAgentsHomeAgentsLastWhenRising) {
  for (const auto& [name, home] : std::vector<std::pair<std::string, bool>>{{"Zeta", false}, {"Alpha", true}, {"Beta", false}}) {
    auto a = std::make_shared<suchparameter>();
    a->ID = name + "00000";
    a->Agentname = name;
    a->isHomeAgent = home;
    dlg_->m_Agents.push_back(a);
  }
  dlg_->RefreshAgentList();
  // Reads the window's own agent list, as a header click reorders that list itself and not just
  // its display.
  auto names = [this] {
    std::vector<std::string> out;
    for (const auto& a : dlg_->m_Agents) out.push_back(a->Agentname);
    return out;
  };
  auto* header = static_cast<QTableView*>(dlg_->Control(IDC_AGENTLIST))->horizontalHeader();
  header->sectionClicked(1);
  // The first click rises here: Beta, Zeta, then the home agent Alpha, although its name comes
  // first. The second click reverses the whole order, which brings the home agent to the top.
  EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Zeta", "Alpha"}));
  EXPECT_EQ(dlg_->AgentTable().AgentAt(0)->Agentname, "Beta");
  header->sectionClicked(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Zeta", "Beta"}));
  // One agent: not sorted, the switch stays.
  dlg_->m_Agents.resize(1);
  dlg_->RefreshAgentList();
  dlg_->SortAgents(1);
  EXPECT_EQ(names(), std::vector<std::string>{"Alpha"});
}

// ---- Archive ----

class HitArchive : public HitCommands {
 protected:
  // The base SetUp has to run first, since it creates the window and the configuration used here.
  // The folder is made on disk because a test writes a real file into it.
  void SetUp() override {
    HitCommands::SetUp();
    HitCommandServices s;
    s.archiveStorage = &storage_;
    s.archiveWindow = &window_;
    dlg_->SetHitCommandServices(s);
    folder_ = data_.str() + "/Haendler";
    std::filesystem::create_directories(ToFsPath(folder_));
    dlg_->SetArchiveFileChoosers(
        [this](const std::string& proposed) {
          proposals_.push_back(proposed);
          // An empty text stands for Cancel, so a test that prepares too few answers ends the save
          // instead of looping.
          return saveAnswers_.empty() ? std::string() : Next(saveAnswers_);
        },
        [this](const std::string& preset) {
          presets_.push_back(preset);
          return openAnswer_;
        });
  }
  // Takes the first entry out and returns it. The list must not be empty; the caller checks that
  // before.
  static std::string Next(std::vector<std::string>& v) {
    std::string s = v.front();
    v.erase(v.begin());
    return s;
  }
  FakeArchiveStorage storage_;
  RecordingArchiveWindow window_;
  std::string folder_;
  std::vector<std::string> proposals_, presets_, saveAnswers_;
  // Unlike saveAnswers_, this is not used up: each load gets the same path until the test changes
  // it, and empty means Cancel.
  std::string openAnswer_;
};

TEST_F(HitArchive, NoDialogWithoutRowsOrWithoutAgentFile) {
  dlg_->AgentFiles().SetCurrentFile(folder_ + "/haendler.suchparameter");
  EXPECT_FALSE(dlg_->SaveHitArchive());
  dlg_->AgentFiles().SetCurrentFile("");
  FillHitList(2);
  EXPECT_FALSE(dlg_->SaveHitArchive());
  // A cancelled dialog would give false as well, so the empty list of proposals is what proves
  // that no dialog was opened.
  EXPECT_TRUE(proposals_.empty());
}

TEST_F(HitArchive, SavingProposesTheAgentFileNameAndWritesTheRowsTopDown) {
  FillHitList(3);
  dlg_->AgentFiles().SetCurrentFile(folder_ + "/haendler.suchparameter");
  // Given without an ending, the name is saved as "foo.archiv". The proposal, in turn, replaces
  // the agent file's ending instead of adding to it.
  saveAnswers_ = {folder_ + "/foo"};
  EXPECT_TRUE(dlg_->OnCommand(ID_ARCHIVE_SAVE));
  EXPECT_EQ(proposals_, std::vector<std::string>{folder_ + "/haendler.archiv"});
  EXPECT_EQ(storage_.exportedTo, folder_ + "/foo.archiv");
  EXPECT_EQ(storage_.exported, (std::vector<std::string>{"0", "1", "2"}));
}

// In the multi-line view the single-line list is not what the dealer sees:
// the archive takes the hits of the shown list.
TEST_F(HitArchive, TheMultiLineViewSavesItsOwnHits) {
  FillHitList(1);  // "0", only in the hidden single-line list
  FillGrid({"a", "b"});
  theConfig.showVehicleDetailList = true;
  dlg_->AgentFiles().SetCurrentFile(folder_ + "/haendler.suchparameter");
  saveAnswers_ = {folder_ + "/mehrzeilig"};
  EXPECT_TRUE(dlg_->OnCommand(ID_ARCHIVE_SAVE));
  EXPECT_EQ(storage_.exportedTo, folder_ + "/mehrzeilig.archiv");
  // Sorted before comparing, as this test asks which hits were saved and not in which order.
  std::vector<std::string> saved = storage_.exported;
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, (std::vector<std::string>{"a", "b"}));
  // An empty multi-line list saves nothing, even with single-line rows.
  dlg_->ResultModel()->Clear();
  storage_.exportedTo.clear();
  EXPECT_FALSE(dlg_->SaveHitArchive());
  EXPECT_TRUE(storage_.exportedTo.empty());
}

TEST_F(HitArchive, NoToReplacingShowsTheDialogAgain) {
  theConfig.warnings = true;
  FillHitList(1);
  dlg_->AgentFiles().SetCurrentFile(folder_ + "/haendler.suchparameter");
  const std::string existing = folder_ + "/alt.archiv";
  // The file must really exist, since this is what makes the save ask. The storage is a fake and
  // writes nothing itself.
  std::ofstream(ToFsPath(existing)) << "x";
  saveAnswers_ = {existing, existing};
  // No to the first question brings the dialog back, and yes to the second saves. The second
  // dialog proposes the agent file's name again, not the one just chosen.
  answers_ = {false, true};
  EXPECT_TRUE(dlg_->SaveHitArchive());
  EXPECT_EQ(proposals_, (std::vector<std::string>{folder_ + "/haendler.archiv", folder_ + "/haendler.archiv"}));
  EXPECT_EQ(questions_, (std::vector<std::string>{"Datei speichern|Soll die bereits existierende Datei ersetzt werden?",
                                                   "Datei speichern|Soll die bereits existierende Datei ersetzt werden?"}));
  EXPECT_EQ(storage_.exportedTo, existing);
  // Cancel ends it.
  storage_.exportedTo.clear();
  // Both prepared file names are used up, so the chooser now returns an empty path, which counts
  // as Cancel.
  EXPECT_FALSE(dlg_->SaveHitArchive());
  EXPECT_TRUE(storage_.exportedTo.empty());
}

TEST_F(HitArchive, LoadingFillsTheArchiveListAndShowingRefillsTheWindow) {
  openAnswer_ = folder_ + "/haendler.archiv";
  EXPECT_TRUE(dlg_->OnCommand(ID_ARCHIVE_LOAD));
  EXPECT_EQ(presets_, std::vector<std::string>{GetSuchparameterFolder() + "/*.archiv"});
  EXPECT_EQ(storage_.importedFrom, openAnswer_);
  EXPECT_EQ(dlg_->ArchiveRows().size(), 2u);
  // Loading fills the archive rows without bringing up the window; that takes the show command,
  // which hands over the rows again.
  EXPECT_EQ(window_.shown, 0);
  EXPECT_TRUE(dlg_->OnCommand(ID_ARCHIVE_SHOW));
  EXPECT_EQ(window_.filled, (std::vector<std::string>{"archived 1", "archived 2"}));
  EXPECT_EQ(window_.shown, 1);
  openAnswer_.clear();
  EXPECT_FALSE(dlg_->LoadHitArchive());
}

TEST_F(HitCommands, ArchiveCommandsAreDisabledWithoutTheirStore) {
  // The program's own archive file and window are there from the start.
  EXPECT_NE(dlg_->ArchiveWindow(), nullptr);
  // Takes away both storage and window, so saving, loading and showing each report false.
  dlg_->SetHitCommandServices({});
  EXPECT_FALSE(dlg_->OnCommand(ID_ARCHIVE_SAVE));
  EXPECT_FALSE(dlg_->OnCommand(ID_ARCHIVE_LOAD));
  EXPECT_FALSE(dlg_->OnCommand(ID_ARCHIVE_SHOW));
}

}  // namespace

namespace {

// The dealer's own clicks reach the commands: double clicks on both lists
// and a click on a header of the hit list.
TEST_F(HitCommands, RealDoubleClicksAndHeaderClicksReachTheCommands) {
  theConfig.fillBothVehicleLists2 = true;
  FillHitList(3);
  FillGrid({"grid 0"});
  // The size is set and the window exposed before positions are asked for, because the views need
  // their layout to give usable rectangles.
  dlg_->resize(1280, 760);
  dlg_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg_.get()));

  QTreeView* hits = dlg_->HitList();
  const QRect row1 = hits->visualRect(dlg_->HitModel()->index(1, 0));
  // visualRect is in viewport coordinates, so the events go to the viewport and not to the view.
  // The plain click comes first, as with a real mouse, and must not open anything itself: one
  // "open 1" is expected in all.
  QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, row1.center());
  QTest::mouseDClick(hits->viewport(), Qt::LeftButton, {}, row1.center());
  DrainOpenings();
  EXPECT_EQ(log_, std::vector<std::string>{"open 1"});

  const int name = ColumnOf("Fahrzeugname");
  ASSERT_GE(name, 0);
  QHeaderView* header = hits->header();
  // Aims at the middle of the section, away from its edges, where a press would start resizing the
  // column instead of sorting.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(name) + header->sectionSize(name) / 2, header->height() / 2));
  EXPECT_EQ(HitNames(), (std::vector<std::string>{"2", "1", "0"}));  // the first click sorts falling

  theConfig.showVehicleDetailList = true;
  dlg_->ShowHitList();
  CZRListCtrl* grid = dlg_->ResultGrid();
  // The row's rectangle is asked for only after the grid has become visible, with up to two
  // seconds allowed for the switch of lists.
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isVisible(); }, 2000));
  const QRect gridRow = grid->visualRect(dlg_->ResultModel()->index(0, 0));
  log_.clear();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, gridRow.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, gridRow.center());
  DrainOpenings();
  EXPECT_EQ(log_, std::vector<std::string>{"open grid 0"});
}

}  // namespace
