// The TruckScout24 truck dialog offscreen on a recording host: the truck
// agent of the test agent file shown in every control, then a changed form
// in the record and in the search address of the truck category.
#include <gtest/gtest.h>

#include "TruckscoutDialogFixture.h"
#include "dialogs/truckscout/dlg_truckscout_lkw.h"

using TruckDialog = TruckscoutDialogTest;

// Takes the stored truck agent through display, change and confirmation, and compares the filed
// record and its address. At the end it looks at what became of the agent that was opened: the
// edit files a successor and starts that one, and does not go on using the old ID.
TEST_F(TruckDialog, TheFileAgentIsShownChangedAndFiledWithItsSearchAddress) {
  host.agents = agents;
  // The dialog gets the address of the stored record, not a copy made here; the last check looks
  // that agent up again to see what the edit did to it.
  const auto d = Open<dlg_truckscout_lkw>(&Agent("TS24LKW001"));
  // What the file holds, and the defaults of the fields it leaves out.
  const ControlText shown[] = {
      {1121, "MAN Kipper"}, {1004, "MAN"}, {1159, "(beliebig)"}, {1026, "Kipper"}, {1009, "(beliebig)"},
      {1010, "(beliebig)"}, {1012, "(beliebig)"}, {1013, "(beliebig)"}, {1015, "(beliebig)"}, {1016, "(beliebig)"},
      {1031, "(beliebig)"}, {1032, "(beliebig)"}, {1027, "(beliebig)"}, {1028, "(beliebig)"}, {1038, "(beliebig)"},
      {1019, "(beliebig)"}, {1020, "(beliebig)"}, {1021, "(beliebig)"}, {1022, "(beliebig)"},
      {1173, "Deutschland"}, {1081, ""}, {1080, "(beliebig)"}, {1030, "(beliebig)"}, {1453, ""}, {1156, "1"},
      {1157, "0"}, {1045, "0"}, {1076, "0"}, {1064, "0"}, {1053, "0"}, {1056, "0"}, {1063, "0"}, {1094, "1"},
      {1091, "1"}, {1093, "0"},
  };
  ExpectShown(d.get(), shown);

  // The control numbers differ from the trailer dialogs: 1022 is the seller here, not the colour,
  // and 1019 to 1021 are emission class, cab and gearbox. The four-digit postcode goes with
  // "Österreich"; with "Deutschland" and a radius the trailer test expects such a postcode to be
  // refused.
  const ControlText typed[] = {
      {1121, "DAF Kipper"}, {1004, "DAF"}, {1159, "XF 480"}, {1026, "Kipper 3-Seiten"}, {1009, "10.000"},
      {1010, "50.000"}, {1012, "2015"}, {1013, "2020"}, {1015, "200"}, {1016, "400"}, {1031, "10.000"},
      {1032, "400.000"}, {1027, "7.500"}, {1028, "26.000"}, {1038, "3 Achsen"}, {1019, "keine"},
      {1020, "Fernverkehr"}, {1021, "mechanisch"}, {1022, "Privater Anbieter"}, {1173, "Österreich"},
      {1081, "1010"}, {1080, "50 km"}, {1030, "1 Woche"}, {1453, "dispo@example.de"}, {1157, "1"},
      {1045, "1"}, {1076, "1"}, {1064, "1"}, {1053, "1"}, {1056, "1"}, {1063, "1"}, {1094, "0"}, {1093, "1"},
  };
  // Puts in the whole form before OK. 1156 is left out of the table on purpose of the next check:
  // it must change through 1157 alone.
  PutAll(d.get(), typed);
  EXPECT_EQ(Shown(d.get(), 1156), "0");  // the price pair acts as two radio buttons
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  // The radius is stored without its unit, so "50 km" becomes 50. Emission class "keine" is a
  // chosen value and is filed as such, not treated like "(beliebig)".
  const FieldValue record[] = {
      {"Agentname", "DAF Kipper"}, {"Marke", "DAF"}, {"Model", "XF 480"}, {"Fahrzeugart", "Kipper 3-Seiten"},
      {"Preisvon", "10.000"}, {"Preisbis", "50.000"}, {"EZvon", "2015"}, {"EZbis", "2020"}, {"kwvon", "200"},
      {"kwbis", "400"}, {"kmvon", "10.000"}, {"kmbis", "400.000"}, {"GesammtGewichtvon", "7.500"},
      {"GesammtGewichtbis", "26.000"}, {"Achsen", "3 Achsen"}, {"Schadstoffklasse", "keine"},
      {"Fahrerhaus", "Fernverkehr"}, {"Getriebe", "mechanisch"}, {"Land", "Österreich"}, {"PLZ", "1010"},
      {"PLZUmkreis", "50"}, {"AlterderAnzeige", "1 Woche"}, {"emailRecipient", "dispo@example.de"},
      {"Kategorie", "LKW"}, {"Boerse", "AutoScout24 (LKW)"}, {"ABS", "1"}, {"Anhaengerkupplung", "1"},
      {"Ladebordwand", "1"}, {"Traktionskontrolle", "1"}, {"Kran", "1"}, {"Unfall", "1"}, {"Bruttopreis", "0"},
      {"Nettpreis", "1"}, {"DoSendEmail", "1"}, {"DoShowBallon", "0"}, {"DoPlaySound", "1"},
      {"NurHaendler", "0"}, {"NurPrivat", "1"},
  };
  ExpectRecord(*a, record);
  // Listed texts are translated, "mechanisch" to mechanical and "keine" to none, and the blank in
  // "XF 480" becomes %20. Numbers lose their thousands dot, so "7.500" is sent as 7500. Cab,
  // axles, crane, tail lift, seller and place are filed in the record without a parameter here.
  EXPECT_EQ(a->searchUrl,
            kTruckscoutSite +
                "/main/search/index?sub-category-ids[]=246&main-category-ids[]=7&sub-sub-category-ids[]=1861"
                "&manufacturers[]=DAF&models[]=XF%20480&price-from=10000&price-to=50000"
                "&properties[mileage][value from]=10000&properties[mileage][value to]=400000"
                "&properties[year of first registration][value from]=2015"
                "&properties[year of first registration][value to]=2020"
                "&properties[overall weight][value from]=7500&properties[overall weight][value to]=26000"
                "&properties[power][value from]=200&properties[power][value to]=400"
                "&properties[gearing type][value]=mechanical&properties[emission class][value]=none"
                "&properties[ABS][value]=1&eproperties[trailer coupling][value]=1"
                "&properties[traction control][value]=1&properties[had accident][value]=1");
  // The edited agent is retired behind its successor.
  EXPECT_EQ(host.started, std::vector<std::string>{a->ID});
  // The opened agent has had its ID overwritten with "000", so the old ID no longer stands in that
  // record. Code that keeps an agent's ID across an edit must take the new one from the dialog's
  // ResultId.
  EXPECT_EQ(Agent("TS24LKW001").ID, "000");
}
