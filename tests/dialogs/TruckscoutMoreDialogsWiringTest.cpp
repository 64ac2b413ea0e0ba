// The TruckScout24 trailer, tractor-unit, van and caravan dialogs in the
// running program: commands 40099, 40098, 40097 and 40044 of the real main
// window open them, OK lists the agent and the background save writes it;
// loaded again, each agent gets from TamaroDlg::CreateSearchUrl the search
// address its dialog built. The registration years follow the program's
// clock.
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <ctime>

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
#include "lookup/TruckscoutMakes.h"
#include "ui/ODMessageBox.h"
#include "dialogs/truckscout/dlg_truckscout_anhaenger.h"
#include "dialogs/truckscout/dlg_truckscout_szm.h"
#include "dialogs/truckscout/dlg_truckscout_wohn.h"
#include "platform/Clock.h"
#include "support/TempDir.h"

namespace {

using TruckscoutMoreDialogsWiring = TruckscoutWiringFixture;

}  // namespace

TEST_F(TruckscoutMoreDialogsWiring, FourCommandsFileListAndSaveAgentsThatLoadWithTheSameSearchAddress) {
  // Kept in the order of the commands below, since keys[i] is compared with the Boerse of agent i.
  // They say "AutoScout24" although the dialogs are TruckScout24's; this is the text the agents
  // carry.
  const char* keys[] = {"AutoScout24 (Anhänger)", "AutoScout24 (SZM)", "AutoScout24 (Transporter)",
                        "AutoScout24 (Wohn)"};
  for (const char* key : keys) EXPECT_TRUE(dlg_->AgentDialogs().HasDialog(key)) << key;

  // ConfirmNext comes before its command because the dialog opens and closes inside OnCommand. The
  // pairs are control id and value.
  ConfirmNext<dlg_truckscout_anhaenger>({{1004, "Humbaur"}, {1026, "Tieflader"}, {1022, "Rot"}, {1076, "1"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_ANHAENGER));
  ConfirmNext<dlg_truckscout_szm>({{1004, "Scania"}, {1026, "Volumen SZM"}, {1052, "1"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_SZM));
  ConfirmNext<dlg_truckscout_transporter>({{1004, "Fiat"}, {1026, "Pick-up"}, {1022, "Rot"}, {1200, "Gas"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_TRANSPORTER));
  ConfirmNext<dlg_truckscout_wohn>({{1004, "Adria"}, {1024, "Wohnwagen"}, {1664, "2"}});
  EXPECT_TRUE(dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_WOHN));

  ASSERT_EQ(dlg_->m_Agents.size(), 4u);
  EXPECT_EQ(dlg_->AgentTable().rowCount(), 4);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(dlg_->m_Agents[i]->Boerse, keys[i]);
    EXPECT_FALSE(dlg_->m_Agents[i]->searchUrl.empty()) << keys[i];
  }
  EXPECT_EQ(started_.size(), 4u);
  // The whole address is compared, so a criterion left alone must add nothing. "Humbaur" goes in
  // as it is, while "Rot" becomes "red".
  EXPECT_EQ(dlg_->m_Agents[0]->searchUrl,
            "https://www.truckscout24.de/main/search/index?main-category-ids[]=7&sub-category-ids[]=241"
            "&sub-sub-category-ids[]=1790&manufacturers[]=Humbaur&properties[color][value]=red"
            "&eproperties[trailer coupling][value]=1");
  // The closing "&" makes the number match as a whole; 6740 would not pass.
  EXPECT_NE(dlg_->m_Agents[3]->searchUrl.find("&make=674&"), std::string::npos) << dlg_->m_Agents[3]->searchUrl;

  // The save runs in the background, so reading the file before this wait could find it absent or
  // incomplete.
  dlg_->AgentFiles().WaitForSaves();
  AgentArray loaded;
  AgentenManager manager(loaded);
  // Set before the load, so that the loaded agents get their addresses from the window's
  // CreateSearchUrl.
  manager.SetRequestHook([this](suchparameter& a) { dlg_->CreateSearchUrl(a); });
  ASSERT_TRUE(manager.LoadSearchParameterFile(file_));
  ASSERT_EQ(loaded.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(loaded[i]->ID, dlg_->m_Agents[i]->ID);
    EXPECT_EQ(loaded[i]->searchUrl, dlg_->m_Agents[i]->searchUrl) << keys[i];
  }
  // "Rot" and "Gas" were entered above; the category was not, so the dialog supplies it.
  const FieldValue van[] = {{"Farbe", "Rot"}, {"Kraftstoff", "Gas"}, {"Kategorie", "Transporter"}};
  ExpectRecord(*loaded[2], van);
  const FieldValue caravan[] = {{"Sitzebis", "2"}, {"Aufbau", "Wohnwagen"}};
  ExpectRecord(*loaded[3], caravan);
}

TEST_F(TruckscoutMoreDialogsWiring, RegistrationYearsStartAtTheClocksYear) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 15 June 2031 at noon UTC, far enough
  // from New Year that no time zone shifts the year.
  t.tm_year = 2031 - 1900;
  t.tm_mon = 5;
  t.tm_mday = 15;
  t.tm_hour = 12;
  FakeClock clock(timegm(&t));
  // Declared after the clock it points to, so it goes out of scope first.
  ScopedClock scoped(&clock);
  std::vector<std::string> years;
  WhenShown<dlg_truckscout_szm>([&years](dlg_truckscout_szm* d) {
    auto* c = FindControl<QComboBox>(d, 1012);
    // A missing combo box leaves years empty, and the size check after the command reports it.
    for (int i = 0; c && i < c->count(); ++i) years.push_back(FromQString(c->itemText(i)));
    d->reject();
  });
  dlg_->OnCommand(ID_NEWAGENT_TRUCKSCOUT_SZM);
  // Guards years[1] and the step back of four. Counting 2031 down to 1990 gives 42 years, so 47
  // entries in all would be usual.
  ASSERT_GT(years.size(), 6u);
  EXPECT_EQ(years[1], "2031");
  const std::vector<std::string> tail(years.end() - 4, years.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"1985", "1980", "1970", "1940"}));
  // The dialog was closed with reject, so no agent may have been added.
  EXPECT_TRUE(dlg_->m_Agents.empty());
}
