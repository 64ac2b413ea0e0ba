// The real main window hands every change of its agent array to the feed
// filters: each agent command leaves a new snapshot with the array's agents.
#include <gtest/gtest.h>

#include <filesystem>

#include "agents/AgentDialogFactory.h"
#include "agents/AgentFileFormat.h"
#include "agents/AgentListServices.h"
#include "app/AgentenTableController.h"
#include "app/MainLayout.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "feeds/AgentSnapshot.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Drives a real TamaroDlg through its agent commands and compares the published snapshot after
// them. The fixture swallows user messages, drops agent thread starts and stands in for the
// "Mobile (PKW)" dialog by changing m_Agents directly. The tests read results through
// CurrentAgentSnapshot(), either by agent ID or by asking whether a command left a different
// snapshot object. That snapshot and theConfig outlive a single test, so changes to them have to
// be undone at its end.
class OneAgentImport : public FilterImport {
 public:
  std::unique_ptr<AgentArray> Import() override {
    auto agents = std::make_unique<AgentArray>();
    auto a = std::make_shared<suchparameter>();
    a->ID = "IMPORTED01";
    a->Agentname = "Importiert";
    a->Boerse = "Mobile (PKW)";
    agents->push_back(a);
    return agents;
  }
};

class AgentSnapshotPublishing : public ::testing::Test {
 protected:
  // Product strings, data folders and the silent message handler are in place before the dialog is
  // constructed. If the folders cannot be made, the assertion leaves SetUp and gtest skips the
  // test body, so the tests may use dlg_ without a null check.
  void SetUp() override {
    InitProductStrings();
    ASSERT_TRUE(CreateDataFolders());
    savedWarnings_ = theConfig.warnings;
    theConfig.warnings = false;
    SetUserMessageHandler([](const std::string&, const std::string&, int) {});
    dlg_ = std::make_unique<TamaroDlg>();
    dlg_->SetAgentThreadStarter([](const std::shared_ptr<suchparameter>&) {});
    // The Mobile car dialog: a new agent "Audi", or an edited one becomes "Opel";
    // a copy (a record outside the array) is added as the dialog's OK does.
    dlg_->AgentDialogs().Register("Mobile (PKW)", [this](suchparameter* edited) {
      if (!edited) {
        auto a = Agent("NEWAGENT01", "Audi");
        dlg_->m_Agents.push_back(a);
        return AgentDialogResult{true, a->ID};
      }
      // The address, not the ID, tells an edit from a copy: a record of the array is changed in
      // place, while one outside it is duplicated and appended.
      for (const auto& a : dlg_->m_Agents)
        if (a.get() == edited) {
          edited->Marke = "Opel";
          return AgentDialogResult{true, edited->ID};
        }
      auto copy = std::make_shared<suchparameter>(*edited);
      // Set separately so that the new record carries the ID handed in, whatever the copy
      // constructor does with it.
      copy->ID = edited->ID;
      dlg_->m_Agents.push_back(copy);
      return AgentDialogResult{true, copy->ID};
    });
  }
  void TearDown() override {
    // The dialog goes first, while messages are still swallowed and warnings are off. The empty
    // snapshot comes last, so no agents remain published for the next test.
    dlg_.reset();
    SetUserMessageHandler({});
    theConfig.warnings = savedWarnings_;
    PublishAgentSnapshot({});
  }

  static std::shared_ptr<suchparameter> Agent(const std::string& id, const std::string& make) {
    auto a = std::make_shared<suchparameter>();
    a->ID = id;
    a->Agentname = "Agent " + id;
    a->Boerse = "Mobile (PKW)";
    a->Marke = make;
    return a;
  }
  std::string WriteAgentFile(const std::string& name, const AgentArray& agents) {
    const fs::path path = data_.path() / name;
    WriteFileBytes(path, WriteAgentFileText(agents, NowTime(), ""));
    return path.string();
  }
  static std::vector<std::string> PublishedIds() {
    std::vector<std::string> ids;
    for (const auto& a : CurrentAgentSnapshot()->agents) ids.push_back(a.id);
    return ids;
  }
  // The static pointer keeps the snapshot alive after the return, because the result points into
  // it. The next call replaces it, so use a result before calling Find again.
  static const AgentCriteria* Find(const std::string& id) {
    static std::shared_ptr<const AgentSnapshot> held;
    held = CurrentAgentSnapshot();
    for (const auto& a : held->agents)
      if (a.id == id) return &a;
    return nullptr;
  }
  // The row is looked up by ID, and an unknown ID leaves the selection empty.
  void SelectAgent(const std::string& id) {
    AgentenTableController& model = dlg_->AgentTable();
    auto* view = static_cast<QAbstractItemView*>(dlg_->Control(IDC_AGENTLIST));
    view->selectionModel()->clearSelection();
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.AgentAt(row) && model.AgentAt(row)->ID == id)
        view->selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // True when the command published a new snapshot.
  template <class F>
  static bool Publishes(F&& command) {
    // Holding the old snapshot keeps its address from being reused, so comparing pointers is
    // enough, even when the contents are equal.
    const auto before = CurrentAgentSnapshot();
    command();
    return CurrentAgentSnapshot() != before;
  }

  // Built before SetUp and destroyed after TearDown, so it outlives the dialog.
  ScopedDataDir data_;
  std::unique_ptr<TamaroDlg> dlg_;
  bool savedWarnings_ = false;
};

TEST_F(AgentSnapshotPublishing, EveryChangeOfTheAgentArrayReachesTheFeedFilters) {
  using Ids = std::vector<std::string>;
  // load
  const std::string first = WriteAgentFile("a.suchparameter", {Agent("LOADEDAAAA", "BMW"), Agent("LOADEDBBBB", "Ford")});
  ASSERT_TRUE(dlg_->LoadSearchParameters(first, false));
  EXPECT_EQ(PublishedIds(), (Ids{"LOADEDAAAA", "LOADEDBBBB"}));
  EXPECT_EQ(Find("LOADEDAAAA")->make, "BMW");
  // add
  const std::string second = WriteAgentFile("b.suchparameter", {Agent("ADDEDCCCCC", "Seat")});
  ASSERT_TRUE(dlg_->LoadSearchParameters(second, true));
  // With true the loaded agents are appended, and the earlier two keep their places.
  EXPECT_EQ(PublishedIds(), (Ids{"LOADEDAAAA", "LOADEDBBBB", "ADDEDCCCCC"}));
  // create
  dlg_->CreateNewAgent("Mobile (PKW)");
  ASSERT_NE(Find("NEWAGENT01"), nullptr);
  // The snapshot holds the make in capitals: the dialog stored "Audi".
  EXPECT_EQ(Find("NEWAGENT01")->make, "AUDI");
  // edit
  dlg_->EditAgent(*dlg_->m_Agents[0]);
  EXPECT_EQ(Find("LOADEDAAAA")->make, "OPEL");
  // copy
  SelectAgent("LOADEDBBBB");
  const std::size_t before = CurrentAgentSnapshot()->agents.size();
  dlg_->OnCopyAgent();
  EXPECT_EQ(CurrentAgentSnapshot()->agents.size(), before + 1);
  // The copied record lies outside the array, so the dialog stub appends it: four agents become
  // five, with LOADEDBBBB's make last.
  EXPECT_EQ(CurrentAgentSnapshot()->agents.back().make, "FORD");
  // delete: the record stays, hidden
  SelectAgent("ADDEDCCCCC");
  dlg_->DeleteSelectedAgents(true);
  ASSERT_NE(Find("ADDEDCCCCC"), nullptr);
  EXPECT_FALSE(Find("ADDEDCCCCC")->listed);
  EXPECT_TRUE(Find("LOADEDAAAA")->listed);
  // activate, one and all
  EXPECT_TRUE(Publishes([&] { dlg_->SendAgentCommand("LOADEDAAAA", "break"); }));
  EXPECT_TRUE(Publishes([&] { dlg_->SetAllAgentsActive(true); }));
  EXPECT_TRUE(Publishes([&] { dlg_->SetAllAgentsActive(false); }));
  // colours
  EXPECT_TRUE(Publishes([&] { dlg_->ColorAllAgents(); }));
  EXPECT_TRUE(Publishes([&] { dlg_->RemoveAgentColors(); }));
  // import
  OneAgentImport import;
  // The dialog gets a plain pointer, so the local object must live until the import below has
  // returned.
  dlg_->SetFilterImport(&import);
  dlg_->OnImportFalvorFilter();
  EXPECT_EQ(CurrentAgentSnapshot()->agents.back().name, "Importiert");
  // Deleted agents count on both sides, since their records stay.
  EXPECT_EQ(CurrentAgentSnapshot()->agents.size(), dlg_->m_Agents.size());
}

TEST_F(AgentSnapshotPublishing, OptionsOfTheSettingsTravelWithTheSnapshot) {
  const IgnoreConfig saved = theConfig.ignore;
  theConfig.ignore.IgnoreMissingDistance = false;
  dlg_->m_Agents.push_back(Agent("ONEAGENT01", "BMW"));
  // Pushing into m_Agents directly is no agent command, so one has to follow that publishes the
  // array.
  dlg_->ColorAllAgents();
  EXPECT_FALSE(CurrentAgentSnapshot()->ignore.IgnoreMissingDistance);
  EXPECT_FALSE(CurrentAgentSnapshot()->agents[0].ignore.IgnoreMissingDistance);
  // The checks above do not end the test when they fail, so the global options are restored either
  // way.
  theConfig.ignore = saved;
}

}  // namespace
