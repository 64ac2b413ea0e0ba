// The Mobile commercial-vehicle dialogs in the running program: each menu
// command of the real main window opens its dialog, whose OK lists, starts
// and saves the agent; "Agent bearbeiten" opens the dialog of the agent's key
// again and replaces the agent.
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
#include "dialogs/common/AgentDialog.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

namespace {

// Binary mode keeps the bytes as they were saved, so the searches see no converted line ends. A
// file that cannot be opened yields an empty string, which makes the later searches fail instead
// of throwing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One row drives the whole round: the command to send, the object name expected of the dialog that
// opens, and the market key expected in the filed agent and in the saved file.
struct CommandCase {
  int command;
  const char* dialogClass;
  const char* marketKey;
};
// The menu commands of the Mobile commercial-vehicle entries and the dialog
// and market key each one opens.
constexpr CommandCase kCommands[] = {
    {40114, "dlg_mobile_alle_lkw", "Mobile (Alle LKW)"},
    {40091, "dlg_mobile_anhaenger", "Mobile (Anhänger)"},
    {40092, "dlg_mobile_auflieger", "Mobile (Auflieger)"},
    {40102, "dlg_mobile_bau", "Mobile (Baumaschinen)"},
    {40139, "dlg_mobile_busse", "Mobile (Busse)"},
    {40093, "dlg_mobile_szm", "Mobile (SZM)"},
    {40041, "dlg_mobileOver7500", "Mobile (LKW über 7,5t)"},
};

class MobileTruckDialogWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "nutzfahrzeuge.suchparameter"; }
  // Names the agent in the next agent dialog, notes its class and confirms it.
  void ConfirmNextDialog(const std::string& name, std::string* dialogClass, bool* editing = nullptr) {
    // This only arms a handler, so it has to be called before the command that opens the dialog.
    // The name is captured by value, but the two pointers are written later, while the dialog is
    // up, and must still point to living variables then.
    WhenShown<AgentDialog>([name, dialogClass, editing](AgentDialog* d) {
      *dialogClass = d->objectName().toStdString();
      if (editing) *editing = d->IsEditing();
      FindControl<QLineEdit>(d, 1121)->setText(ToQString(name));
      // A real click on the OK button is used rather than a direct call of the handler, so the
      // button's own connection is tested too.
      QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
    });
  }

};

}  // namespace

TEST_F(MobileTruckDialogWiring, EveryCommandOpensItsDialogAndFilesListsStartsAndSavesTheAgent) {
  // All commands run in one window and the agents pile up, so n is the running total: after the
  // third command the array, the started list and the table must each hold three.
  size_t n = 0;
  for (const CommandCase& c : kCommands) {
    EXPECT_TRUE(dlg_->AgentDialogs().HasDialog(c.marketKey)) << c.marketKey;
    std::string shown;
    const std::string name = std::string("Agent ") + c.dialogClass;
    ConfirmNextDialog(name, &shown);
    EXPECT_TRUE(dlg_->OnCommand(c.command)) << c.command;
    EXPECT_EQ(shown, c.dialogClass) << c.command;
    // This has to stop the test on failure, because the next line takes the last element. The new
    // agent is expected at the end of the array.
    ASSERT_EQ(dlg_->m_Agents.size(), ++n) << c.command;
    const suchparameter& a = *dlg_->m_Agents.back();
    EXPECT_EQ(a.Agentname, name);
    EXPECT_EQ(a.Boerse, c.marketKey);
    EXPECT_EQ(a.ownerWindow.load(), dlg_.get());
    ASSERT_EQ(started_.size(), n);
    EXPECT_EQ(started_.back(), a.ID);
    EXPECT_EQ(dlg_->AgentTable().rowCount(), static_cast<int>(n));
  }
  // The file may be read only after pending saves have finished; without this wait the searches
  // below could meet an older or incomplete file.
  dlg_->AgentFiles().WaitForSaves();
  const std::string saved = ReadAll(file_);
  for (const CommandCase& c : kCommands) {
    EXPECT_NE(saved.find(std::string("<Boerse>") + c.marketKey + "</Boerse>"), std::string::npos) << c.marketKey;
    EXPECT_NE(saved.find(std::string("Agent ") + c.dialogClass), std::string::npos) << c.dialogClass;
  }
}

TEST_F(MobileTruckDialogWiring, EditingABusAgentOpensTheBusDialogAndReplacesTheAgent) {
  std::string shown;
  ConfirmNextDialog("Reisebus", &shown);
  dlg_->OnCommand(40139);
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  const std::string oldId = dlg_->m_Agents[0]->ID;
  // The edit command names no agent itself, so the one to edit is selected first.
  dlg_->SelectAgentById(oldId);
  bool editing = false;
  ConfirmNextDialog("Reisebus neu", &shown, &editing);
  EXPECT_TRUE(dlg_->OnCommand(ID_AGENT_EDIT));
  EXPECT_EQ(shown, "dlg_mobile_busse");
  EXPECT_TRUE(editing);
  // Replacing does not shrink the array: the new agent takes index 0 and an entry with the ID
  // "000" follows it. The table shows just one row for these two entries, so array size and row
  // count must not be equated here.
  ASSERT_EQ(dlg_->m_Agents.size(), 2u);
  EXPECT_EQ(dlg_->m_Agents[0]->Agentname, "Reisebus neu");
  EXPECT_EQ(dlg_->m_Agents[1]->ID, "000");
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 1);
}
