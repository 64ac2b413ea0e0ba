// The TruckScout24 trailer dialog offscreen on a recording host: the trailer
// agent of the test agent file shown in every control, a changed form in the
// record and its search address, the record of an untouched new dialog, the
// radius check through the search mask, and its screenshot.
#include <QTest>
#include <gtest/gtest.h>

#include "../ui/UiTestHelpers.h"
#include "TruckscoutDialogFixture.h"
#include "core/AgentFieldRules.h"
#include "dialogs/truckscout/dlg_truckscout_anhaenger.h"

using TrailerDialog = TruckscoutDialogTest;

// Takes a stored trailer agent through a full round: shown as filed, changed in nearly all
// controls, confirmed, compared as record and address, and opened again from the new record. The
// second opening shows that stored forms such as a bare radius number turn back into the texts of
// the lists.
TEST_F(TrailerDialog, TheFileAgentIsShownChangedAndFiledWithItsSearchAddress) {
  // The host holds the file's agents before the dialog opens on one of them, so OK acts on an
  // existing agent and not on an empty list.
  host.agents = agents;
  const auto d = Open<dlg_truckscout_anhaenger>(&Agent("TS24ANH001"));
  const ControlText shown[] = {
      {1121, "Tieflader"}, {1004, "(beliebig)"}, {1159, "(beliebig)"}, {1026, "Tieflader"}, {1009, "(beliebig)"},
      {1010, "(beliebig)"}, {1012, "(beliebig)"}, {1013, "(beliebig)"}, {1027, "(beliebig)"},
      {1028, "(beliebig)"}, {1022, "(beliebig)"}, {1038, "(beliebig)"}, {1174, "(beliebig)"},
      {1173, "Deutschland"}, {1081, ""}, {1080, "(beliebig)"}, {1030, "(beliebig)"}, {1453, ""}, {1045, "0"},
      {1076, "0"}, {1056, "0"}, {1147, "0"}, {1063, "0"}, {1094, "1"}, {1091, "1"}, {1093, "0"},
  };
  ExpectShown(d.get(), shown);

  // Several values test a rule: the emptied name must be replaced by a default, the years run
  // backwards from 2015 to 1940, and the postcode carries blanks on both sides.
  const ControlText typed[] = {
      {1121, ""}, {1004, "Humbaur"}, {1159, "HTK"}, {1026, "PKW-Anhänger"}, {1009, "1.000"}, {1010, "10.000"},
      {1012, "2015"}, {1013, "1940"}, {1027, "0"}, {1028, "3.500"}, {1022, "Grau"}, {1038, "3 Achsen"},
      {1174, "Privater Anbieter"}, {1173, "Österreich"}, {1081, " 4020 "}, {1080, "200 km"}, {1030, "1 Woche"},
      {1045, "1"}, {1076, "1"}, {1056, "1"}, {1147, "1"}, {1063, "1"}, {1094, "0"}, {1093, "1"},
      {1453, "haendler@example.com"},
  };
  PutAll(d.get(), typed);
  d->OnOK();
  // A refused form reports through the host. The first message is read for the output only when
  // the check fails, so an empty list is not touched.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  // What the form turns into: the empty name becomes make and model, " 4020 " loses its blanks,
  // "200 km" is stored as 200, and "Privater Anbieter" becomes the pair NurPrivat 1 and
  // NurHaendler 0. Prices and weights keep their thousands dot in the record.
  const FieldValue record[] = {
      {"Agentname", "Humbaur HTK"}, {"Marke", "Humbaur"}, {"Model", "HTK"}, {"Fahrzeugart", "PKW-Anhänger"},
      {"Aufbau", "(beliebig)"}, {"Preisvon", "1.000"}, {"Preisbis", "10.000"}, {"EZvon", "2015"}, {"EZbis", "1940"},
      {"GesammtGewichtvon", "0"}, {"GesammtGewichtbis", "3.500"}, {"Farbe", "Grau"}, {"Achsen", "3 Achsen"},
      {"Land", "Österreich"}, {"PLZ", "4020"}, {"PLZUmkreis", "200"}, {"AlterderAnzeige", "1 Woche"},
      {"Kategorie", "LKW"}, {"Boerse", "AutoScout24 (Anhänger)"}, {"ABS", "1"}, {"Anhaengerkupplung", "1"},
      {"Kran", "1"}, {"Ladebordwand", "1"}, {"Unfall", "1"}, {"DoShowBallon", "0"}, {"DoPlaySound", "1"},
      {"DoSendEmail", "1"}, {"NurHaendler", "0"}, {"NurPrivat", "1"}, {"emailRecipient", "haendler@example.com"},
  };
  ExpectRecord(*a, record);
  // The thousands dot is dropped for the address, so "1.000" becomes 1000. A weight of "0" is a
  // real limit and is sent, unlike "(beliebig)". Axles, country, postcode, radius, seller, crane
  // and tail lift are in the record but have no part in this address.
  EXPECT_EQ(a->searchUrl,
            kTruckscoutSite +
                "/main/search/index?main-category-ids[]=7&sub-category-ids[]=241&sub-sub-category-ids[]=1782"
                "&manufacturers[]=Humbaur&models[]=HTK&price-from=1000&price-to=10000"
                "&properties[year of first registration][value from]=2015"
                "&properties[year of first registration][value to]=1940"
                "&properties[overall weight][value from]=0&properties[overall weight][value to]=3500"
                "&properties[color][value]=grey&properties[ABS][value]=1"
                "&eproperties[trailer coupling][value]=1&properties[had accident][value]=1");

  // Shown again as filed.
  const auto again = Open<dlg_truckscout_anhaenger>(a);
  const ControlText back[] = {
      {1026, "PKW-Anhänger"}, {1009, "1.000"}, {1022, "Grau"}, {1038, "3 Achsen"}, {1080, "200 km"},
      {1174, "Privater Anbieter"}, {1173, "Österreich"}, {1063, "1"}, {1147, "1"}, {1076, "1"}, {1028, "3.500"},
  };
  ExpectShown(again.get(), back);
}

// Checks the defaults of a new agent. The name is make, a blank and an empty model, which leaves
// the trailing blank in "(beliebig) ". The age of the advert starts at "1 Tag", whereas the stored
// agent above shows "(beliebig)". With nothing chosen the address holds just the two category
// numbers.
TEST_F(TrailerDialog, AnUntouchedNewDialogFilesTheDefaults) {
  const auto d = Open<dlg_truckscout_anhaenger>();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const FieldValue record[] = {
      {"Agentname", "(beliebig) "}, {"Marke", "(beliebig)"}, {"Fahrzeugart", "(beliebig)"},
      {"Preisvon", "(beliebig)"}, {"Preisbis", "(beliebig)"}, {"EZvon", "(beliebig)"}, {"EZbis", "(beliebig)"},
      {"GesammtGewichtvon", "(beliebig)"}, {"GesammtGewichtbis", "(beliebig)"}, {"Farbe", "(beliebig)"},
      {"Achsen", "(beliebig)"}, {"PLZUmkreis", "(beliebig)"}, {"AlterderAnzeige", "1 Tag"},
      {"Land", "Deutschland"}, {"Kategorie", "LKW"}, {"ABS", "0"}, {"Anhaengerkupplung", "0"}, {"Kran", "0"},
      {"Ladebordwand", "0"}, {"Unfall", "0"}, {"DoShowBallon", "1"}, {"DoPlaySound", "1"}, {"DoSendEmail", "0"},
      {"NurHaendler", "0"}, {"NurPrivat", "0"}, {"Boerse", "AutoScout24 (Anhänger)"},
  };
  ExpectRecord(Last(), record);
  EXPECT_EQ(Last().searchUrl, kTruckscoutSite + "/main/search/index?main-category-ids[]=7&sub-category-ids[]=241");
}

// Covers when a radius is refused for want of a fitting postcode. With Germany, "50 km" and the
// four characters "1234" are refused, as is "alle" with no postcode, while the five characters
// "abcde" pass. Austria with an empty postcode passes, and so does a radius left on "(beliebig)".
TEST_F(TrailerDialog, RadiusCheckOfTheMask) {
  struct Case {
    const char* radius;
    const char* plz;
    const char* country;
    bool refused;
  };
  const Case cases[] = {
      {"50 km", "1234", "Deutschland", true},  {"alle", "", "Deutschland", true},
      {"50 km", "abcde", "Deutschland", false}, {"10 km", "", "Österreich", false},
      {"(beliebig)", "", "Deutschland", false},
  };
  for (const Case& c : cases) {
    // A new host for each case clears the agents and messages of the case before, which the counts
    // below depend on.
    host = RecordingAgentDialogHost();
    // Replacing the host also replaces its derive function, so it must be set again here; it
    // writes the search address into the record.
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
    const auto d = Open<dlg_truckscout_anhaenger>();
    Put(d.get(), 1080, c.radius);
    Put(d.get(), 1081, c.plz);
    Put(d.get(), 1173, c.country);
    d->OnOK();
    // One comparison serves both outcomes: a refused form must file no agent, an accepted one must
    // file something.
    EXPECT_EQ(host.agents.empty(), c.refused) << c.radius << " '" << c.plz << "' " << c.country;
    if (c.refused) {
      ASSERT_EQ(host.messages.size(), 1u);
      // The host records a message as caption and text joined by a bar.
      EXPECT_EQ(host.messages[0], std::string(kInvalidInputCaption) + "|" + kTruckscoutRadiusMessage);
    }
  }
}

TEST_F(TrailerDialog, TheSellerAndCountryListsOpenSortedOnTheirDefaults) {
  const auto d = Open<dlg_truckscout_anhaenger>();
  auto* makes = FindControl<QComboBox>(d.get(), 1004);
  ASSERT_NE(makes, nullptr);
  EXPECT_EQ(FromQString(makes->itemText(0)), "(beliebig)");
  // findText returns -1 for a missing entry and 0 for the first, so a value above 0 means that
  // "Humbaur" is present and stands after "(beliebig)".
  EXPECT_GT(makes->findText(QStringLiteral("Humbaur")), 0);
  auto* weightTo = FindControl<QComboBox>(d.get(), 1028);
  ASSERT_NE(weightTo, nullptr);
  EXPECT_EQ(FromQString(weightTo->itemText(1)), "0");
  // The count covers the whole box, including the entry ahead of "0".
  EXPECT_EQ(weightTo->count(), 10);
  EXPECT_EQ(Shown(d.get(), 1173), "Deutschland");
}

TEST_F(TrailerDialog, Screenshot) { Screenshot<dlg_truckscout_anhaenger>("dlg_truckscout_anhaenger.png"); }
