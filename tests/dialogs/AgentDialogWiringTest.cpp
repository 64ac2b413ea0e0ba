// The light-truck dialog in the running program: command 40094 of the real
// main window opens it, its OK lists the agent and the background save
// writes it; "Agent bearbeiten" opens the dialog again on that agent.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowDialogFixture.h"

#include <fstream>
#include <sstream>

#include "../ui/UiTestHelpers.h"
#include "agents/AgentDialogFactory.h"
#include "agents/AgentFileCommands.h"
#include "app/AgentenTableController.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/mobile_trucks/dlg_mobile_lkwbis7.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AgentDialogWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "lkw.suchparameter"; }
  // Names the agent in the next light-truck dialog and confirms it.
  void ConfirmNextDialog(const std::string& name, bool* wasEditing = nullptr) {
    WhenShown<dlg_mobile_lkwbis7>([name, wasEditing](dlg_mobile_lkwbis7* d) {
      if (wasEditing) *wasEditing = d->IsEditing();
      FindControl<QLineEdit>(d, 1121)->setText(ToQString(name));
      FindControl<QWidget>(d, IDOK)->setFocus();
      QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
    });
  }

};

}  // namespace

TEST_F(AgentDialogWiring, TheDialogIsRegisteredForItsKey) {
  EXPECT_TRUE(dlg_->AgentDialogs().HasDialog("Mobile (LKW bis 7,5t)"));
}

TEST_F(AgentDialogWiring, Command40094FilesListsStartsAndSavesTheAgent) {
  ConfirmNextDialog("Sprinter Kasten");
  EXPECT_TRUE(dlg_->OnCommand(40094));
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  const suchparameter& a = *dlg_->m_Agents[0];
  EXPECT_EQ(a.Agentname, "Sprinter Kasten");
  EXPECT_EQ(a.Boerse, "Mobile (LKW bis 7,5t)");
  EXPECT_EQ(a.Kategorie, "LKW bis 7,5t");
  EXPECT_EQ(a.ownerWindow.load(), dlg_.get());
  EXPECT_EQ(started_, std::vector<std::string>{a.ID});
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 1);
  dlg_->AgentFiles().WaitForSaves();
  const std::string saved = ReadBytes(file_);
  EXPECT_NE(saved.find("Sprinter Kasten"), std::string::npos);
  EXPECT_NE(saved.find(a.ID), std::string::npos);
  EXPECT_NE(saved.find("<Boerse>Mobile (LKW bis 7,5t)</Boerse>"), std::string::npos);
}

TEST_F(AgentDialogWiring, EditingTheAgentOpensTheDialogAgainAndReplacesIt) {
  ConfirmNextDialog("Erster Name");
  dlg_->OnCommand(40094);
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  const std::string oldId = dlg_->m_Agents[0]->ID;
  dlg_->SelectAgentById(oldId);
  bool editing = false;
  ConfirmNextDialog("Zweiter Name", &editing);
  EXPECT_TRUE(dlg_->OnCommand(ID_AGENT_EDIT));
  EXPECT_TRUE(editing);
  ASSERT_EQ(dlg_->m_Agents.size(), 2u);
  EXPECT_EQ(dlg_->m_Agents[0]->Agentname, "Zweiter Name");
  EXPECT_NE(dlg_->m_Agents[0]->ID, oldId);
  EXPECT_EQ(dlg_->m_Agents[1]->ID, "000");
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 1);
  dlg_->AgentFiles().WaitForSaves();
  const std::string saved = ReadBytes(file_);
  EXPECT_NE(saved.find("Zweiter Name"), std::string::npos);
  EXPECT_EQ(saved.find("Erster Name"), std::string::npos);
}

TEST_F(AgentDialogWiring, CancelFilesNothing) {
  WhenShown<dlg_mobile_lkwbis7>([](dlg_mobile_lkwbis7* d) { d->reject(); });
  dlg_->OnCommand(40094);
  EXPECT_TRUE(dlg_->m_Agents.empty());
  EXPECT_TRUE(started_.empty());
}
