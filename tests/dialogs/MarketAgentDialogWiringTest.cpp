// The Classic Driver, Autoanzeigen and CaraWorld dialogs in the running
// program: each market's command of the real main window opens its dialog,
// OK lists the agent, starts it and the background save writes it; "Agent
// bearbeiten" opens the dialog again on the agent. Also: every binding table
// names real fields and fits its rules.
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
#include "app/AutoanzeigenMakeListFill.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/autoscout/dlg_autoanzeigen_moto.h"
#include "dialogs/autoscout/dlg_autoanzeigen_pkw.h"
#include "dialogs/autoscout/dlg_autoanzeigen_womo.h"
#include "dialogs/autoscout/dlg_caraworld_reisemobile.h"
#include "dialogs/autoscout/dlg_caraworld_wohnwagen.h"
#include "dialogs/autoscout/dlg_classicdriver.h"
#include "lookup/AutoscoutLookupManager.h"
#include "platform/TextCodec.h"
#include "search/AutoanzeigenSearchUrl.h"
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

struct Command {
  int id;
  const char* key;
  const char* className;
};
const Command kCommands[] = {
    {40164, "Classic Driver", "dlg_classicdriver"},
    {40118, "Autoanzeigen (PKW)", "dlg_autoanzeigen_pkw"},
    {40120, "Autoanzeigen (Motorrad)", "dlg_autoanzeigen_moto"},
    {40121, "Autoanzeigen (Wohn)", "dlg_autoanzeigen_womo"},
    {40107, "Caraworld (Wohnwagen und Caravans)", "dlg_caraworld_wohnwagen"},
    {40108, "Caraworld (Wohn- und Reisemobile)", "dlg_caraworld_reisemobile"},
};

class MarketAgentDialogWiring : public MainWindowDialogTest {
 protected:
  const char* AgentFileName() const override { return "markt.suchparameter"; }
  void BeforeWindow() override {
    // What start-up fills: the make lists the Autoanzeigen dialogs show.
    theAutoscoutLookup.LoadFromResource();
    FillAutoanzeigenMakeLists(TheAutoanzeigenMakeLists(), theAutoscoutLookup.CarMakes());
  }
  // Names the agent in the next agent dialog and confirms it; the dialog's
  // class name is kept.
  void ConfirmNextDialog(const std::string& name, std::string* className, bool* wasEditing = nullptr) {
    WhenShown<AgentDialog>([name, className, wasEditing](AgentDialog* d) {
      *className = d->Spec().className;
      if (wasEditing) *wasEditing = d->IsEditing();
      FindControl<QLineEdit>(d, 1121)->setText(ToQString(name));
      QTest::mouseClick(FindControl<QWidget>(d, IDOK), Qt::LeftButton);
    });
  }

};

}  // namespace

TEST(MarketAgentDialogTables, EveryBindingTableNamesRealFieldsAndFitsItsRules) {
  const std::pair<const char*, std::span<const FieldBinding>> tables[] = {
      {"dlg_classicdriver", dlg_classicdriver::Bindings()},
      {"dlg_autoanzeigen_pkw", AutoanzeigenDialog::Bindings(AutoanzeigenKind::Pkw)},
      {"dlg_autoanzeigen_moto", AutoanzeigenDialog::Bindings(AutoanzeigenKind::Motorrad)},
      {"dlg_autoanzeigen_womo", AutoanzeigenDialog::Bindings(AutoanzeigenKind::Wohn)},
      {"dlg_caraworld_wohnwagen", dlg_caraworld_wohnwagen::Bindings()},
      {"dlg_caraworld_reisemobile", dlg_caraworld_reisemobile::Bindings()},
  };
  for (const auto& [name, rows] : tables) {
    EXPECT_FALSE(rows.empty()) << name;
    EXPECT_EQ(CheckBindingTable(rows), std::vector<std::string>{}) << name;
  }
}

TEST_F(MarketAgentDialogWiring, EachCommandOpensItsDialogAndOkListsAndSavesTheAgent) {
  for (const Command& c : kCommands) {
    EXPECT_TRUE(dlg_->AgentDialogs().HasDialog(c.key)) << c.key;
    const std::size_t before = dlg_->m_Agents.size();
    std::string className;
    const std::string name = std::string("Agent ") + std::to_string(c.id);
    ConfirmNextDialog(name, &className);
    EXPECT_TRUE(dlg_->OnCommand(c.id)) << c.key;
    EXPECT_EQ(className, c.className);
    ASSERT_EQ(dlg_->m_Agents.size(), before + 1) << c.key;
    const suchparameter& a = *dlg_->m_Agents.back();
    EXPECT_EQ(a.Agentname, name);
    EXPECT_EQ(a.Boerse, c.key);
    EXPECT_EQ(a.ownerWindow.load(), dlg_.get());
    EXPECT_FALSE(a.searchUrl.empty()) << c.key;
    EXPECT_EQ(started_.back(), a.ID);
    EXPECT_EQ(dlg_->AgentTable().rowCount(), static_cast<int>(before + 1));
  }
  dlg_->AgentFiles().WaitForSaves();
  const std::string saved = ReadBytes(file_);
  for (const Command& c : kCommands) {
    EXPECT_NE(saved.find("Agent " + std::to_string(c.id)), std::string::npos) << c.key;
    EXPECT_NE(saved.find(std::string("<Boerse>") + c.key + "</Boerse>"), std::string::npos) << c.key;
  }
}

TEST_F(MarketAgentDialogWiring, EditingAnAgentOpensItsDialogAgainAndReplacesIt) {
  for (const Command& c : kCommands) {
    dlg_->m_Agents.clear();
    std::string className;
    ConfirmNextDialog("Erster Name", &className);
    dlg_->OnCommand(c.id);
    ASSERT_EQ(dlg_->m_Agents.size(), 1u) << c.key;
    const std::string oldId = dlg_->m_Agents[0]->ID;
    dlg_->SelectAgentById(oldId);
    bool editing = false;
    ConfirmNextDialog("Zweiter Name", &className, &editing);
    EXPECT_TRUE(dlg_->OnCommand(ID_AGENT_EDIT)) << c.key;
    EXPECT_TRUE(editing) << c.key;
    EXPECT_EQ(className, c.className);
    ASSERT_EQ(dlg_->m_Agents.size(), 2u) << c.key;
    EXPECT_EQ(dlg_->m_Agents[0]->Agentname, "Zweiter Name");
    EXPECT_EQ(dlg_->m_Agents[0]->Boerse, c.key);
    EXPECT_NE(dlg_->m_Agents[0]->ID, oldId);
    EXPECT_EQ(dlg_->m_Agents[1]->ID, "000");
  }
}
