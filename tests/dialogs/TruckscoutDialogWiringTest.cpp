// The TruckScout24 dialogs in the running program: commands 40100, 40144,
// 40140 and 40096 of the real main window open them, OK lists the agent and
// the background save writes it; loaded again, each agent gets from
// TamaroDlg::CreateSearchUrl the search address its dialog built, and the
// borrowed fields come back.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "../ui/UiTestHelpers.h"
#include "TruckscoutDialogFixture.h"
#include "TruckscoutWiringFixture.h"
#include "agents/AgentDialogFactory.h"
#include "agents/AgentFileCommands.h"
#include "agents/AgentenManager.h"
#include "app/AgentenTableController.h"
#include "app/MainMenuModel.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "core/DataFolders.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/truckscout/dlg_truckscout_auflieger.h"
#include "dialogs/truckscout/dlg_truckscout_bau.h"
#include "dialogs/truckscout/dlg_truckscout_busse.h"
#include "dialogs/truckscout/dlg_truckscout_lkw.h"
#include "lookup/TruckscoutMakes.h"
#include "support/TempDir.h"
#include "ui/ODMessageBox.h"

namespace {

using TruckscoutDialogWiring = TruckscoutWiringFixture;

}  // namespace

// Follows four agents from menu command to file and back. The order of the commands matters,
// because the checks below address the agents by position: 0 semi-trailer, 1 construction machine,
// 2 bus, 3 truck.
TEST_F(TruckscoutDialogWiring, FourCommandsFileListAndSaveAgentsThatLoadWithTheSameSearchAddress) {
  for (const char* key : {"AutoScout24 (Auflieger)", "AutoScout24 (Baumaschinen)", "AutoScout24 (Busse)",
                          "AutoScout24 (LKW)"})
    EXPECT_TRUE(dlg_->AgentDialogs().HasDialog(key)) << key;

  // The answers are laid down before the command, since the dialog opens and is confirmed while
  // OnCommand runs.
  ConfirmNext<dlg_truckscout_auflieger>({{1121, "Auflieger"}, {1026, "Walkingfloor"}, {1022, "Rot"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_AUFLIEGER));
  ConfirmNext<dlg_truckscout_bau>({{1121, "Bagger"}, {1026, "Minibagger"}, {1317, "5.000"}, {1318, "20.000"},
                                   {1312, "1"}, {1313, "1"}, {1314, "1"}, {1067, "1"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_BAUMASCHINEN));
  ConfirmNext<dlg_truckscout_busse>({{1121, "Bus"}, {1024, "Gelenkbus"}, {1273, "1"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_BUSSE));
  ConfirmNext<dlg_truckscout_lkw>({{1121, "LKW"}, {1004, "MAN"}, {1026, "Sonstige"}, {1009, "7.500"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_LKW));

  ASSERT_EQ(dlg_->m_Agents.size(), 4u);
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 4);
  const char* keys[] = {"AutoScout24 (Auflieger)", "AutoScout24 (Baumaschinen)", "AutoScout24 (Busse)",
                        "AutoScout24 (LKW)"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(dlg_->m_Agents[i]->Boerse, keys[i]);
    EXPECT_FALSE(dlg_->m_Agents[i]->searchUrl.empty()) << keys[i];
    EXPECT_EQ(dlg_->m_Agents[i]->ownerWindow.load(), dlg_.get());
  }
  EXPECT_EQ(started_.size(), 4u);
  // The price entry "7.500" loses its dot on the way into the address and appears as 7500.
  EXPECT_NE(dlg_->m_Agents[3]->searchUrl.find("&manufacturers[]=MAN&price-from=7500"), std::string::npos);

  // Saving runs in the background, so loading without this wait could meet a missing or
  // half-written file.
  dlg_->AgentFiles().WaitForSaves();
  AgentArray loaded;
  AgentenManager manager(loaded);
  // Set before loading, so that each agent gets its address from the main window's own
  // CreateSearchUrl as it is read.
  manager.SetRequestHook([this](suchparameter& a) { dlg_->CreateSearchUrl(a); });
  ASSERT_TRUE(manager.LoadSearchParameterFile(file_));
  ASSERT_EQ(loaded.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(loaded[i]->ID, dlg_->m_Agents[i]->ID);
    // Equal addresses show that the file kept every field the address is built from. A criterion
    // lost in saving would make the rebuilt address differ.
    EXPECT_EQ(loaded[i]->searchUrl, dlg_->m_Agents[i]->searchUrl) << keys[i];
  }
  // The chosen hour range 5.000 to 20.000 travels in Verbrauchvon and Verbrauchbis, and ticked
  // boxes in the Platzhalter fields, so these are checked by name.
  const FieldValue machine[] = {{"Verbrauchvon", "5.000"}, {"Verbrauchbis", "20.000"}, {"Platzhalter1", "1"},
                                {"Platzhalter2", "1"},     {"Platzhalter3", "1"},      {"Aufbau", "Minibagger"}};
  ExpectRecord(*loaded[1], machine);
  // Platzhalter1 comes from box 1273. Nettpreis was not touched above: it is 1 because the bus
  // dialog starts with the net price chosen.
  const FieldValue bus[] = {{"Platzhalter1", "1"}, {"Aufbau", "Gelenkbus"}, {"Nettpreis", "1"}};
  ExpectRecord(*loaded[2], bus);
}

TEST_F(TruckscoutDialogWiring, EditingAnAgentOpensItsDialogAgainAndReplacesIt) {
  ConfirmNext<dlg_truckscout_busse>({{1121, "Erster Bus"}});
  dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_BUSSE);
  ASSERT_EQ(dlg_->m_Agents.size(), 1u);
  // Copied as text, because the replaced agent's own ID is overwritten by the edit.
  const std::string oldId = dlg_->m_Agents[0]->ID;
  // The edit command works on the selected agent, so the selection has to come first.
  dlg_->SelectAgentById(oldId);
  ConfirmNext<dlg_truckscout_busse>({{1121, "Zweiter Bus"}, {1024, "Stadtbus"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_AGENT_EDIT));
  // The edit does not shrink the list: the new agent takes place 0 and the replaced one stays
  // behind it with the ID "000". The table leaves that one out, which is why it has one row
  // against two entries.
  ASSERT_EQ(dlg_->m_Agents.size(), 2u);
  EXPECT_EQ(dlg_->m_Agents[0]->Agentname, "Zweiter Bus");
  EXPECT_EQ(dlg_->m_Agents[0]->searchUrl, "https://www.truckscout24.de/List?vehicleTypeId=6&substructure_id=44");
  EXPECT_EQ(dlg_->m_Agents[1]->ID, "000");
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 1);
}
