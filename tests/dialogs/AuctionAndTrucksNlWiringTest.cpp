// The BCA, easyautosale and TrucksNL dialogs in the running program: their
// commands on the real main window open them, OK lists the agent and the
// background save writes it; an edit replaces the agent in the file; the
// BCA and easyautosale agents get no thread, the TrucksNL agent's thread
// marks it stopped and inactive.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowDialogFixture.h"


#include "../ui/UiTestHelpers.h"
#include "agents/AgentDialogFactory.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentSearchThread.h"
#include "agents/AgentenManager.h"
#include "app/AgentenTableController.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "auctions/dialogs/dlg_bcaEdit.h"
#include "auctions/dialogs/dlg_easyautosale.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/truckscout/dlg_trucksNL.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

namespace {

// The three commands and their market keys.
struct Command {
  int id;
  const char* key;
};
constexpr Command kCommands[] = {{40231, "BCA"}, {40238, "easyautosale"}, {40151, "trucks.nl"}};

// The main window with its real thread start (no test starter).
class AuctionAndTrucksNlWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "auktion.suchparameter"; }
  bool RecordThreads() const override { return false; }
  void TearDown() override {
    dlg_->SearchThreads().StopAll(AgentSearchThreads::kDefaultStopBound);
    MainWindowDialogTest::TearDown();
  }
  // Names the agent in the next agent dialog and confirms it.
  static void ConfirmNextDialog(const std::string& name, std::string* caption = nullptr) {
    WhenShown<AgentDialog>([name, caption](AgentDialog* d) {
      if (caption) *caption = FromQString(d->windowTitle());
      FindControl<QLineEdit>(d, 1121)->setText(ToQString(name));
      QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
    });
  }
  // The agent file once the background saves are done.
  std::string WrittenFile() {
    dlg_->AgentFiles().WaitForSaves();
    return SavedFile();
  }
};

}  // namespace

TEST_F(AuctionAndTrucksNlWiring, TheDialogsAreRegisteredForTheirKeys) {
  for (const Command& c : kCommands) EXPECT_TRUE(dlg_->AgentDialogs().HasDialog(c.key)) << c.key;
}

TEST_F(AuctionAndTrucksNlWiring, EachCommandOpensItsDialogAndOkListsAndSavesTheAgent) {
  const char* captions[] = {"BCA Autoauktionen", "Agent für Easyautosale", "Agent für trucks.nl"};
  std::size_t n = 0;
  for (const Command& c : kCommands) {
    const std::string name = std::string("Agent ") + c.key;
    std::string caption;
    ConfirmNextDialog(name, &caption);
    EXPECT_TRUE(dlg_->OnCommand(c.id)) << c.key;
    EXPECT_EQ(caption, captions[n]);
    ASSERT_EQ(dlg_->m_Agents.size(), ++n) << c.key;
    const suchparameter& a = *dlg_->m_Agents.back();
    EXPECT_EQ(a.Agentname, name);
    EXPECT_EQ(a.Boerse, c.key);
    EXPECT_EQ(dlg_->AgentTable().rowCount(), static_cast<int>(n));
    const std::string saved = WrittenFile();
    EXPECT_NE(saved.find(name), std::string::npos) << c.key;
    EXPECT_NE(saved.find(a.ID), std::string::npos) << c.key;
  }
  // No thread for the auction agents: the live searches serve them.
  for (std::size_t i : {0u, 1u}) {
    EXPECT_EQ(dlg_->m_Agents[i]->state.load(), 0) << i;
    EXPECT_EQ(dlg_->m_Agents[i]->Agentaktiv.load(), 1) << i;
    EXPECT_EQ(dlg_->m_Agents[i]->workerThread, nullptr) << i;
  }
  // The TrucksNL agent's thread marks it stopped and inactive, and ends.
  ASSERT_TRUE(dlg_->SearchThreads().StopAll(AgentSearchThreads::kDefaultStopBound));
  EXPECT_EQ(dlg_->m_Agents[2]->state.load(), 3);
  EXPECT_EQ(dlg_->m_Agents[2]->Agentaktiv.load(), 0);
}

TEST_F(AuctionAndTrucksNlWiring, AnEditReplacesTheAgentAndTheFileHoldsTheNewOne) {
  for (const Command& c : {kCommands[0], kCommands[1]}) {
    dlg_->m_Agents.clear();
    ConfirmNextDialog("Erster Name");
    dlg_->OnCommand(c.id);
    ASSERT_EQ(dlg_->m_Agents.size(), 1u);
    const std::string oldId = dlg_->m_Agents[0]->ID;
    dlg_->SelectAgentById(oldId);
    ConfirmNextDialog("Zweiter Name");
    EXPECT_TRUE(dlg_->OnCommand(ID_AGENT_EDIT));
    ASSERT_EQ(dlg_->m_Agents.size(), 2u);
    EXPECT_EQ(dlg_->m_Agents[0]->Agentname, "Zweiter Name");
    EXPECT_NE(dlg_->m_Agents[0]->ID, oldId);
    EXPECT_EQ(dlg_->m_Agents[1]->ID, "000");
    EXPECT_EQ(dlg_->AgentTable().rowCount(), 1);
    // The edit is saved at once, not at the program's end.
    const std::string saved = WrittenFile();
    EXPECT_NE(saved.find("Zweiter Name"), std::string::npos) << c.key;
    EXPECT_EQ(saved.find("Erster Name"), std::string::npos) << c.key;
  }
}

TEST_F(AuctionAndTrucksNlWiring, CancelFilesNothing) {
  for (const Command& c : kCommands) {
    WhenShown<AgentDialog>([](AgentDialog* d) { d->reject(); });
    dlg_->OnCommand(c.id);
    EXPECT_TRUE(dlg_->m_Agents.empty()) << c.key;
  }
}
