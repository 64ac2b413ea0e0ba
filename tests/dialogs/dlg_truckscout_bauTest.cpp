// The TruckScout24 construction-machine dialog offscreen on a recording
// host: the machine agent of the test agent file shown in every control,
// then a changed form in the record (operating hours and three equipment
// boxes in borrowed fields) and in the category's search address.
#include <gtest/gtest.h>

#include "TruckscoutDialogFixture.h"
#include "dialogs/truckscout/dlg_truckscout_bau.h"

using MachineDialog = TruckscoutDialogTest;

// Takes the stored construction-machine agent through display, change and confirmation. Its main
// concern is where the values land, since several controls write to record fields whose names do
// not match a machine, and not all of them reach the address.
TEST_F(MachineDialog, TheFileAgentIsShownChangedAndFiledWithItsSearchAddress) {
  host.agents = agents;
  const auto d = Open<dlg_truckscout_bau>(&Agent("TS24BAU001"));
  const ControlText shown[] = {
      {1121, "Minibagger"}, {1004, "(beliebig)"}, {1159, "(beliebig)"}, {1026, "Minibagger"}, {1009, "(beliebig)"},
      {1010, "(beliebig)"}, {1012, "(beliebig)"}, {1013, "(beliebig)"}, {1031, "(beliebig)"}, {1032, "(beliebig)"},
      {1317, "(beliebig)"}, {1318, "(beliebig)"}, {1035, "(beliebig)"}, {1173, "Deutschland"}, {1081, ""},
      {1080, "(beliebig)"}, {1030, "(beliebig)"}, {1453, ""}, {1156, "1"}, {1157, "0"}, {1067, "0"}, {1311, "0"},
      {1312, "0"}, {1313, "0"}, {1034, "0"}, {1314, "0"}, {1316, "0"}, {1094, "1"}, {1091, "1"}, {1093, "0"},
  };
  ExpectShown(d.get(), shown);

  // The name is not typed over, so "Minibagger" must survive although the machine type changes.
  // The blank at the end of "Rüttel & Stampfer " belongs to the entry and must be kept, both here
  // and in the record below.
  const ControlText typed[] = {
      {1004, "Atlas Copco"}, {1159, "XAS 97"}, {1026, "Rüttel & Stampfer "}, {1009, "0"}, {1010, "150.000"},
      {1012, "2026"}, {1013, "1940"}, {1031, "25.000"}, {1032, "75.000"}, {1317, "5.000"}, {1318, "20.000"},
      {1035, "Privater Anbieter"}, {1173, "(ganz Europa)"}, {1080, "alle"}, {1030, "6 Tage"}, {1157, "1"},
      {1067, "1"}, {1311, "1"}, {1312, "1"}, {1313, "1"}, {1034, "1"}, {1314, "1"}, {1316, "1"},
  };
  PutAll(d.get(), typed);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  // The machine type is stored in Aufbau, not in Fahrzeugart as for trailers, and the pair 1317
  // and 1318 lands in Verbrauchvon and Verbrauchbis. Ticking 1157 sets Nettpreis and also clears
  // Bruttopreis, though 1156 began ticked and was not set by the test.
  const FieldValue record[] = {
      {"Agentname", "Minibagger"}, {"Marke", "Atlas Copco"}, {"Model", "XAS 97"}, {"Aufbau", "Rüttel & Stampfer "},
      {"Preisvon", "0"}, {"Preisbis", "150.000"}, {"EZvon", "2026"}, {"EZbis", "1940"}, {"kmvon", "25.000"},
      {"kmbis", "75.000"}, {"Verbrauchvon", "5.000"}, {"Verbrauchbis", "20.000"}, {"Land", "(ganz Europa)"},
      {"PLZ", ""}, {"PLZUmkreis", "alle"}, {"AlterderAnzeige", "6 Tage"}, {"Kategorie", "LKW"},
      {"Boerse", "AutoScout24 (Baumaschinen)"}, {"Allrad", "1"}, {"Hydraulik", "1"}, {"Platzhalter1", "1"},
      {"Platzhalter2", "1"}, {"Klimaanlage", "1"}, {"Platzhalter3", "1"}, {"Neufahrzeug", "1"},
      {"Bruttopreis", "0"}, {"Nettpreis", "1"}, {"NurHaendler", "0"}, {"NurPrivat", "1"},
  };
  // Checked apart from the address because the address cannot show everything: the Verbrauch pair,
  // the three Platzhalter fields, the seller and the country leave no trace in it.
  ExpectRecord(*a, record);
  // The machine type outside the search's own types adds no sub-category.
  EXPECT_EQ(a->searchUrl,
            kTruckscoutSite +
                "/main/search/index?main-category-ids[]=8&manufacturers[]=Atlas%20Copco&models[]=XAS%2097"
                "&price-from=0&price-to=150000&properties[mileage][value from]=25000"
                "&properties[mileage][value to]=75000&properties[year of first registration][value from]=2026"
                "&properties[year of first registration][value to]=1940&properties[all wheel drive][value]=1"
                "&properties[air conditioning][value]=1&properties[hydraulics][value]=1"
                "&language=ger&vehicleTypeId=7");
}
