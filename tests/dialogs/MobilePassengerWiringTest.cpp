// The Mobile car, motorbike and motorhome dialogs in the running program:
// command 40029 of the real main window opens the car dialog, its OK lists
// the agent and the background save writes it; "Agent bearbeiten" opens the
// dialog of each of the three keys on an agent of that key.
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
#include "dialogs/mobile/dlg_mobile.h"
#include "dialogs/mobile/dlg_mobile_motorrad.h"
#include "dialogs/mobile/dlg_mobile_wohn.h"
#include "platform/TextCodec.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"

namespace {

// Reads the file unchanged, without line-end translation. A file that cannot be opened gives an
// empty string, which makes the searches for expected text fail.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MobilePassengerWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "mobile.suchparameter"; }
  // Names the agent in the next dialog of that class and confirms it.
  template <class Dialog>
  void ConfirmNext(const std::string& name, bool* wasEditing = nullptr, const char* price = nullptr) {
    // Must be set up before the command that opens the dialog, since the handler runs later, while
    // that dialog is up. The name is captured by value because callers pass temporaries that are
    // gone by then; what `wasEditing` points to must still be alive.
    WhenShown<Dialog>([name, wasEditing, price](Dialog* d) {
      if (wasEditing) *wasEditing = d->IsEditing();
      FindControl<QLineEdit>(d, 1121)->setText(ToQString(name));
      if (price) FindControl<QComboBox>(d, 1009)->setEditText(ToQString(price));
      // Clicks the real OK button instead of calling OnOK, so the button's connection is tested
      // too.
      QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
    });
  }
  // Creates an agent through the menu command, then edits it through "Agent bearbeiten". A failed
  // ASSERT leaves only this helper, so the caller goes on with its next key.
  template <class Dialog>
  void CreateAndEdit(int command, const char* key) {
    SCOPED_TRACE(key);
    // The calls of one test share the main window, so positions are counted from the number of
    // agents already there.
    const size_t before = dlg_->m_Agents.size();
    ConfirmNext<Dialog>(std::string("Neu ") + key);
    ASSERT_TRUE(dlg_->OnCommand(command));
    ASSERT_EQ(dlg_->m_Agents.size(), before + 1);
    // Copied as a string, because the record at this place is replaced by the edit.
    const std::string oldId = dlg_->m_Agents.back()->ID;
    EXPECT_EQ(dlg_->m_Agents.back()->Boerse, key);
    // The edit command works on the selected agent, so the new one is selected first.
    dlg_->SelectAgentById(oldId);
    bool editing = false;
    ConfirmNext<Dialog>(std::string("Bearbeitet ") + key, &editing);
    EXPECT_TRUE(dlg_->OnCommand(ID_AGENT_EDIT));
    EXPECT_TRUE(editing);
    // Editing files a second record instead of changing the first: the new one, with a new id,
    // takes the old place, and the retired one follows it with the id "000".
    ASSERT_EQ(dlg_->m_Agents.size(), before + 2);
    EXPECT_EQ(dlg_->m_Agents[before]->Agentname, std::string("Bearbeitet ") + key);
    EXPECT_NE(dlg_->m_Agents[before]->ID, oldId);
    EXPECT_EQ(dlg_->m_Agents[before + 1]->ID, "000");
  }

};

}  // namespace

TEST_F(MobilePassengerWiring, TheThreeDialogsAreRegisteredForTheirKeys) {
  for (const char* key : {"Mobile (PKW)", "Mobile (Motorrad)", "Mobile (Wohn)"})
    EXPECT_TRUE(dlg_->AgentDialogs().HasDialog(key)) << key;
}

TEST_F(MobilePassengerWiring, Command40029FilesListsStartsAndSavesTheCarAgent) {
  ConfirmNext<dlg_mobile>("Golf bis 12500", nullptr, "12500");
  EXPECT_TRUE(dlg_->OnCommand(40029));
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  const suchparameter& a = *dlg_->m_Agents[0];
  EXPECT_EQ(a.Agentname, "Golf bis 12500");
  EXPECT_EQ(a.Boerse, "Mobile (PKW)");
  // The price typed into the editable list arrives as the exact number.
  EXPECT_EQ(a.genauPreisvon, 12500);
  EXPECT_EQ(a.ownerWindow.load(), dlg_.get());
  // Exactly one start, under the id the filed agent carries.
  EXPECT_EQ(started_, std::vector<std::string>{a.ID});
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 1);
  // The save runs in the background; reading the file before it has finished could miss the agent.
  dlg_->AgentFiles().WaitForSaves();
  const std::string saved = ReadBytes(file_);
  EXPECT_NE(saved.find("Golf bis 12500"), std::string::npos);
  EXPECT_NE(saved.find(a.ID), std::string::npos);
  EXPECT_NE(saved.find("<Boerse>Mobile (PKW)</Boerse>"), std::string::npos);
}

TEST_F(MobilePassengerWiring, EditingAnAgentOfEachKeyOpensItsDialog) {
  CreateAndEdit<dlg_mobile>(40029, "Mobile (PKW)");
  CreateAndEdit<dlg_mobile_motorrad>(40089, "Mobile (Motorrad)");
  CreateAndEdit<dlg_mobile_wohn>(40073, "Mobile (Wohn)");
  // One row per key: the retired records still in the agent list get no row of their own.
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 3);
  dlg_->AgentFiles().WaitForSaves();
  const std::string saved = ReadBytes(file_);
  for (const char* name : {"Bearbeitet Mobile (PKW)", "Bearbeitet Mobile (Motorrad)", "Bearbeitet Mobile (Wohn)"})
    EXPECT_NE(saved.find(name), std::string::npos) << name;
  // The names given at creation belong to retired records, which must not reach the file. The loop
  // above rules out that this passes merely because the file is empty.
  EXPECT_EQ(saved.find("Neu Mobile"), std::string::npos);
}
