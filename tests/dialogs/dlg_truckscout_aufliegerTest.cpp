// The TruckScout24 semi-trailer dialog offscreen on a recording host: the
// semi-trailer agent of the test agent file shown in every control, then a
// changed form in the record and in the category's search address.
#include <gtest/gtest.h>

#include "TruckscoutDialogFixture.h"
#include "dialogs/truckscout/dlg_truckscout_auflieger.h"

using SemiTrailerDialog = TruckscoutDialogTest;

// Takes the stored semi-trailer agent through display, change and confirmation, then compares the
// filed record and its address. It follows the same path as the trailer test, but the seller is
// control 1031 here and the country is left untouched.
TEST_F(SemiTrailerDialog, TheFileAgentIsShownChangedAndFiledWithItsSearchAddress) {
  host.agents = agents;
  const auto d = Open<dlg_truckscout_auflieger>(&Agent("TS24AUF001"));
  const ControlText shown[] = {
      {1121, "Plane"}, {1004, "(beliebig)"}, {1159, "(beliebig)"}, {1026, "Pritsche/Plane"}, {1009, "(beliebig)"},
      {1010, "(beliebig)"}, {1012, "(beliebig)"}, {1013, "(beliebig)"}, {1027, "(beliebig)"}, {1028, "(beliebig)"},
      {1022, "(beliebig)"}, {1038, "(beliebig)"}, {1031, "(beliebig)"}, {1173, "Deutschland"}, {1081, ""},
      {1080, "(beliebig)"}, {1030, "(beliebig)"}, {1453, ""}, {1045, "0"}, {1056, "0"}, {1147, "0"}, {1063, "0"},
      {1094, "1"}, {1091, "1"}, {1093, "0"},
  };
  ExpectShown(d.get(), shown);

  // The country stays "Deutschland", so the 200 km radius needs a fitting postcode, which the five
  // digits 80331 provide. The years run backwards on purpose, from 2010 to 1985, and must be filed
  // that way.
  const ControlText typed[] = {
      {1121, ""}, {1004, "Doll"}, {1159, "Tele"}, {1026, "Walkingfloor"}, {1009, "5.000"}, {1010, "40.000"},
      {1012, "2010"}, {1013, "1985"}, {1027, "0"}, {1028, "39.000"}, {1022, "Blau"}, {1038, "über 3 Achsen"},
      {1031, "Gewerblicher Anbieter"}, {1081, "80331"}, {1080, "200 km"}, {1030, "2 Wochen"}, {1045, "1"},
      {1056, "1"}, {1147, "1"}, {1063, "1"}, {1091, "0"},
  };
  PutAll(d.get(), typed);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  // Looks the record up by the ID the dialog reports, not by its place in the list, because the
  // host already holds the file's agents. The null check below must come before the record is
  // used.
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  // "Gewerblicher Anbieter" sets NurHaendler and leaves NurPrivat at 0. Unticking 1091 turns off
  // DoPlaySound, while DoShowBallon keeps its 1 because 1094 was not touched.
  const FieldValue record[] = {
      // An emptied name box takes the default name of make and model.
      {"Agentname", "Doll Tele"}, {"Marke", "Doll"}, {"Model", "Tele"}, {"Fahrzeugart", "Walkingfloor"},
      {"Preisvon", "5.000"}, {"Preisbis", "40.000"}, {"EZvon", "2010"}, {"EZbis", "1985"},
      {"GesammtGewichtvon", "0"}, {"GesammtGewichtbis", "39.000"}, {"Farbe", "Blau"}, {"Achsen", "über 3 Achsen"},
      {"Land", "Deutschland"}, {"PLZ", "80331"}, {"PLZUmkreis", "200"}, {"AlterderAnzeige", "2 Wochen"},
      {"Kategorie", "LKW"}, {"Boerse", "AutoScout24 (Auflieger)"}, {"ABS", "1"}, {"Kran", "1"},
      {"Ladebordwand", "1"}, {"Unfall", "1"}, {"DoShowBallon", "1"}, {"DoPlaySound", "0"}, {"DoSendEmail", "0"},
      {"NurHaendler", "1"}, {"NurPrivat", "0"},
  };
  ExpectRecord(*a, record);
  // "39.000" is sent as 39000 and "Blau" as blue. Axles, postcode, radius, seller, crane and tail
  // lift stay in the record and add nothing to the address.
  EXPECT_EQ(a->searchUrl,
            kTruckscoutSite +
                "/main/search/index?main-category-ids[]=7&sub-category-ids[]=783&sub-sub-category-ids[]=1851"
                "&manufacturers[]=Doll&models[]=Tele&price-from=5000&price-to=40000"
                "&properties[year of first registration][value from]=2010"
                "&properties[year of first registration][value to]=1985"
                "&properties[overall weight][value from]=0&properties[overall weight][value to]=39000"
                "&properties[color][value]=blue&properties[ABS][value]=1&properties[had accident][value]=1");
}
