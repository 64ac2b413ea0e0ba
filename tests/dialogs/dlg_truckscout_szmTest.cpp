// The TruckScout24 tractor-unit and van dialogs (one dialog, two tables)
// offscreen on a recording host: the file agents shown, a changed form in
// the record and its search address, the records of untouched new dialogs,
// the radius check, the price pair and seller restores, the year list and
// the screenshots.
#include <QTest>
#include <gtest/gtest.h>

#include "../ui/UiTestHelpers.h"
#include "TruckscoutDialogFixture.h"
#include "core/AgentFieldRules.h"
#include "dialogs/truckscout/dlg_truckscout_szm.h"

using TractorVanDialogs = TruckscoutDialogTest;

// The steps build on each other: controls are compared as loaded, new values are put in, OnOK
// files the agent, and the record is then looked up by the id that ResultId gives. The address
// check at the end therefore covers the whole way from a control through the record to the search
// address.
TEST_F(TractorVanDialogs, TheTractorAgentIsShownChangedAndFiledWithItsSearchAddress) {
  host.agents = agents;
  const auto d = Open<dlg_truckscout_szm>(&Agent("TS24SZM001"));
  // "Standart SZM" begins no entry: the list falls back to its first entry.
  const ControlText shown[] = {
      {1121, "SZM"}, {1004, "(beliebig)"}, {1026, "(beliebig)"}, {1009, "(beliebig)"}, {1156, "1"}, {1157, "0"},
      {1015, "(beliebig)"}, {1031, "(beliebig)"}, {1027, "(beliebig)"}, {1038, "(beliebig)"}, {1019, "(beliebig)"},
      {1020, "(beliebig)"}, {1021, "(beliebig)"}, {1457, "(beliebig)"}, {1173, "Deutschland"},
      {1080, "(beliebig)"}, {1094, "1"}, {1091, "1"}, {1093, "0"}, {1052, "0"}, {1055, "0"},
  };
  ExpectShown(d.get(), shown);
  // Control 1121 is emptied so that the filed Agentname has to be built from make and model: MAN
  // and TGX give "MAN TGX". The years run from 2020 to 2015, and both the record and the address
  // are expected to carry them in that order, so a reversed range is neither swapped nor refused.
  const ControlText typed[] = {
      {1121, ""}, {1004, "MAN"}, {1159, "TGX"}, {1026, "Schwerlast"}, {1009, "10.000"}, {1010, "50.000"},
      {1157, "1"}, {1012, "2020"}, {1013, "2015"}, {1015, "300"}, {1016, "400"}, {1031, "100.000"},
      {1032, "400.000"}, {1027, "18.000"}, {1028, "32.000"}, {1038, "3 Achsen"}, {1019, "keine"},
      {1020, "Fernverkehr"}, {1021, "Halbautomaten"}, {1457, "Gewerblicher Anbieter"}, {1081, "80331"},
      {1080, "50 km"}, {1030, "3 Tage"}, {1045, "1"}, {1067, "1"}, {1052, "1"}, {1048, "1"}, {1053, "1"},
      {1055, "1"}, {1056, "1"},
  };
  PutAll(d.get(), typed);
  d->OnOK();
  // The streamed part of a gtest assertion is evaluated on failure alone, so front() is not called
  // on an empty list. When the dialog does refuse the input, its own message shows up in the test
  // output.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  // Texts are kept as typed, thousands dots included, except where a choice is shortened or split:
  // "50 km" is stored as "50", and the dealer entry becomes NurHaendler 1 with NurPrivat 0.
  // Control 1157 was set while 1156 was still on from loading, and Bruttopreis must end as 0, so
  // choosing one price kind clears the other.
  const FieldValue record[] = {
      {"Agentname", "MAN TGX"}, {"Marke", "MAN"}, {"Model", "TGX"}, {"Fahrzeugart", "Schwerlast"},
      {"Preisvon", "10.000"}, {"Preisbis", "50.000"}, {"Bruttopreis", "0"}, {"Nettpreis", "1"}, {"EZvon", "2020"},
      {"EZbis", "2015"}, {"kwvon", "300"}, {"kwbis", "400"}, {"kmvon", "100.000"}, {"kmbis", "400.000"},
      {"GesammtGewichtvon", "18.000"}, {"GesammtGewichtbis", "32.000"}, {"Achsen", "3 Achsen"},
      {"Schadstoffklasse", "keine"}, {"Fahrerhaus", "Fernverkehr"}, {"Getriebe", "Halbautomaten"},
      {"NurHaendler", "1"}, {"NurPrivat", "0"}, {"Land", "Deutschland"}, {"PLZ", "80331"}, {"PLZUmkreis", "50"},
      {"AlterderAnzeige", "3 Tage"}, {"ABS", "1"}, {"Allrad", "1"}, {"Hydraulik", "1"}, {"Klimaanlage", "1"},
      {"Tempomat", "0"}, {"Traktionskontrolle", "1"}, {"Kompressor", "1"}, {"Kran", "1"}, {"Unfall", "0"},
      {"Kategorie", "LKW"}, {"Boerse", "AutoScout24 (SZM)"},
  };
  ExpectRecord(*a, record);
  // The address is compared as one string, so the order and spelling of its parameters count as
  // much as the values. Numbers lose their dots, 10.000 becoming 10000, and German choices turn
  // into English words, Halbautomaten into semi-automatic and keine into none. Post code, radius,
  // country and seller are in the record but not in this address.
  EXPECT_EQ(a->searchUrl,
            kTruckscoutSite +
                "/main/search/index?main-category-ids[]=7&sub-category-ids[]=252&sub-sub-category-ids[]=1796"
                "&manufacturers[]=MAN&models[]=TGX&price-from=10000&price-to=50000"
                "&properties[mileage][value from]=100000&properties[mileage][value to]=400000"
                "&properties[year of first registration][value from]=2020"
                "&properties[year of first registration][value to]=2015"
                "&properties[overall weight][value from]=18000&properties[overall weight][value to]=32000"
                "&properties[power][value from]=300&properties[power][value to]=400"
                "&properties[gearing type][value]=semi-automatic&properties[emission class][value]=none"
                "&properties[ABS][value]=1&properties[all wheel drive][value]=1"
                "&properties[air conditioning][value]=1&properties[traction control][value]=1"
                "&properties[hydraulics][value]=1");
}

TEST_F(TractorVanDialogs, TheVanAgentKeepsColourAndFuelInTheirOwnFields) {
  host.agents = agents;
  const auto d = Open<dlg_truckscout_transporter>(&Agent("TS24TRA001"));
  const ControlText shown[] = {
      {1121, "Transporter"}, {1022, "(beliebig)"}, {1200, "(beliebig)"}, {1023, "(beliebig)"}, {1026, "(beliebig)"},
      {1027, "(beliebig)"}, {1028, "(beliebig)"}, {1076, "0"}, {1156, "1"}, {1157, "0"},
  };
  ExpectShown(d.get(), shown);
  // The radius of 10 km goes in without a post code. With the country set to Österreich that is
  // accepted; for Deutschland the RadiusCheck cases expect a refusal when a radius comes without a
  // valid code.
  const ControlText typed[] = {
      {1121, ""}, {1004, "Iveco"}, {1159, "Daily"}, {1026, "Kastenwagen Hochdach"}, {1009, "5.000"},
      {1010, "20.000"}, {1012, "2018"}, {1013, "2012"}, {1015, "100"}, {1016, "150"}, {1031, "50.000"},
      {1032, "200.000"}, {1027, "2.800"}, {1028, "3.500"}, {1022, "Weiß"}, {1019, "Euro5"}, {1200, "Diesel"},
      {1021, "mechanisch"}, {1023, "Privater Anbieter"}, {1173, "Österreich"}, {1080, "10 km"},
      {1030, "1 Woche"}, {1076, "1"}, {1048, "1"}, {1075, "1"},
  };
  PutAll(d.get(), typed);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter* a = Filed(d->ResultId());
  ASSERT_NE(a, nullptr);
  // Farbe and Kraftstoff must hold what went into controls 1022 and 1200. Fields that get no input
  // in this test still have a defined value: Achsen and Fahrerhaus are "(beliebig)", Hydraulik and
  // Kran are 0.
  const FieldValue record[] = {
      {"Agentname", "Iveco Daily"}, {"Fahrzeugart", "Kastenwagen Hochdach"}, {"Farbe", "Weiß"},
      {"Kraftstoff", "Diesel"}, {"Achsen", "(beliebig)"}, {"Fahrerhaus", "(beliebig)"}, {"Getriebe", "mechanisch"},
      {"Schadstoffklasse", "Euro5"}, {"GesammtGewichtvon", "2.800"}, {"GesammtGewichtbis", "3.500"},
      {"NurHaendler", "0"}, {"NurPrivat", "1"}, {"Land", "Österreich"}, {"PLZ", ""}, {"PLZUmkreis", "10"},
      {"Anhaengerkupplung", "1"}, {"Klimaanlage", "1"}, {"Tempomat", "1"}, {"Hydraulik", "0"}, {"Kran", "0"},
      {"Kategorie", "Transporter"}, {"Boerse", "AutoScout24 (Transporter)"},
  };
  ExpectRecord(*a, record);
  // Sub-category 249 stands where the tractor address has 252. The third category id, 1811, is
  // missing from the address of an untouched van dialog, so it comes from the values put in above.
  EXPECT_EQ(a->searchUrl,
            kTruckscoutSite +
                "/main/search/index?main-category-ids[]=7&sub-category-ids[]=249&sub-sub-category-ids[]=1811"
                "&manufacturers[]=Iveco&models[]=Daily&price-from=5000&price-to=20000"
                "&properties[mileage][value from]=50000&properties[mileage][value to]=200000"
                "&properties[year of first registration][value from]=2018"
                "&properties[year of first registration][value to]=2012"
                "&properties[overall weight][value from]=2800&properties[overall weight][value to]=3500"
                "&properties[power][value from]=100&properties[power][value to]=150"
                "&properties[gearing type][value]=mechanical&properties[fuel type][value]=diesel"
                "&properties[color][value]=white&eproperties[trailer coupling][value]=1"
                "&properties[air conditioning][value]=1&properties[cruise control][value]=1");
}

// OnOK runs without a control being touched, so the records show the start values. Agentname ends
// in a blank because it is put together from the make, a blank and an empty model. Choices left at
// "(beliebig)" add nothing to the address, which stops after the sub-category.
TEST_F(TractorVanDialogs, UntouchedNewDialogsGiveTheirDefaultRecords) {
  struct Case {
    bool van;
    const char* kategorie;
    const char* boerse;
    const char* url;
  };
  const Case cases[] = {
      {false, "LKW", "AutoScout24 (SZM)", "/main/search/index?main-category-ids[]=7&sub-category-ids[]=252"},
      {true, "Transporter", "AutoScout24 (Transporter)",
       "/main/search/index?main-category-ids[]=7&sub-category-ids[]=249"},
  };
  for (const Case& c : cases) {
    // A new host drops the agent filed in the previous pass; without it the count of one below
    // would fail for the second case. The assignment replaces the derive callback too, so it has
    // to be set again before OnOK or no search address would be built.
    host = RecordingAgentDialogHost();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
    // The two dialogs are of different types; holding them by their common base lets both cases
    // share the steps that follow.
    std::unique_ptr<TruckscoutAgentDialog> d;
    if (c.van) d = Open<dlg_truckscout_transporter>();
    else d = Open<dlg_truckscout_szm>();
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    const FieldValue record[] = {
        {"Agentname", "(beliebig) "}, {"Marke", "(beliebig)"}, {"Fahrzeugart", "(beliebig)"},
        {"Preisvon", "(beliebig)"}, {"EZbis", "(beliebig)"}, {"kwvon", "(beliebig)"}, {"kmbis", "(beliebig)"},
        {"GesammtGewichtvon", "(beliebig)"}, {"Getriebe", "(beliebig)"}, {"Schadstoffklasse", "(beliebig)"},
        {"AlterderAnzeige", "1 Tag"}, {"Land", "Deutschland"}, {"PLZUmkreis", "(beliebig)"}, {"PLZ", ""},
        {"Bruttopreis", "1"}, {"Nettpreis", "0"}, {"NurHaendler", "0"}, {"NurPrivat", "0"}, {"ABS", "0"},
        {"Unfall", "0"}, {"DoShowBallon", "1"}, {"DoPlaySound", "1"}, {"DoSendEmail", "0"},
        {"Kategorie", c.kategorie}, {"Boerse", c.boerse},
    };
    ExpectRecord(Last(), record);
    EXPECT_EQ(Last().searchUrl, kTruckscoutSite + c.url) << c.boerse;
  }
}

TEST_F(TractorVanDialogs, RadiusCheck) {
  struct Case {
    const char* radius;
    const char* plz;
    const char* country;
    bool refused;
  };
  // In Deutschland a chosen radius needs a valid post code: "10 km" is refused with the four
  // digits "1234" and passes with "80331". "alle" counts as a chosen radius and is refused without
  // a code, while "(beliebig)" asks for none. For Österreich an empty code is enough.
  const Case cases[] = {
      {"alle", "", "Deutschland", true},      {"10 km", "1234", "Deutschland", true},
      {"10 km", "", "Österreich", false},     {"10 km", "80331", "Deutschland", false},
      // The family's frame wants five digits: five letters are no post code.
      {"10 km", "abcde", "Deutschland", true},
      {"(beliebig)", "", "Deutschland", false},
  };
  for (bool van : {false, true}) {
    for (const Case& c : cases) {
      host = RecordingAgentDialogHost();
      host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
      std::unique_ptr<TruckscoutAgentDialog> d;
      if (van) d = Open<dlg_truckscout_transporter>();
      else d = Open<dlg_truckscout_szm>();
      Put(d.get(), 1080, c.radius);
      Put(d.get(), 1081, c.plz);
      Put(d.get(), 1173, c.country);
      d->OnOK();
      // A refusal is recognised by the empty agent list after OnOK. EXPECT instead of ASSERT lets
      // the remaining rows run after a mismatch.
      EXPECT_EQ(host.agents.empty(), c.refused) << van << " " << c.radius << " '" << c.plz << "' " << c.country;
      // A refusal must bring exactly one message. An accepted radius is filed without its unit,
      // "10 km" as "10". Comparing two characters is enough because "10 km" and "(beliebig)" are
      // the accepted radii in this table; a new accepted row with another radius needs this line
      // changed as well.
      if (c.refused) EXPECT_EQ(host.messages.size(), 1u);
      else if (!host.agents.empty()) EXPECT_EQ(Last().PLZUmkreis, std::string(c.radius).substr(0, 2) == "10" ? "10" : "(beliebig)");
    }
  }
}

TEST_F(TractorVanDialogs, PricePairSellerAndRadiusComeBack) {
  struct Case {
    unsigned char brutto, netto, dealers, privates;
    const char* radius;
    const char* gross;
    const char* net;
    const char* seller;
    const char* radiusShown;
  };
  // Stored flags that contradict each other are settled on loading. Net is shown when both price
  // flags are set, gross when neither is. Dealer is shown when both seller flags are set. A stored
  // number gets its unit back, "50" becoming "50 km", while "alle" is shown as it is.
  const Case cases[] = {
      {1, 1, 1, 1, "50", "0", "1", "Gewerblicher Anbieter", "50 km"},
      {0, 0, 0, 1, "20", "1", "0", "Privater Anbieter", "20 km"},
      {1, 0, 0, 0, "alle", "1", "0", "(beliebig)", "alle"},
  };
  for (const Case& c : cases) {
    suchparameter agent;
    agent.ID = "AAAAAAAAAA";
    agent.Bruttopreis = c.brutto;
    agent.Nettpreis = c.netto;
    agent.NurHaendler = c.dealers;
    agent.NurPrivat = c.privates;
    agent.PLZUmkreis = c.radius;
    const auto d = Open<dlg_truckscout_szm>(&agent);
    EXPECT_EQ(Shown(d.get(), 1156), c.gross) << c.radius;
    EXPECT_EQ(Shown(d.get(), 1157), c.net) << c.radius;
    EXPECT_EQ(Shown(d.get(), 1457), c.seller) << c.radius;
    EXPECT_EQ(Shown(d.get(), 1080), c.radiusShown) << c.radius;
  }
}

TEST_F(TractorVanDialogs, YearListRunsFromTheHostsYearToTheFourOlderYears) {
  const auto d = Open<dlg_truckscout_szm>();
  auto* years = FindControl<QComboBox>(d.get(), 1012);
  ASSERT_NE(years, nullptr);
  const int n = years->count();
  // Keeps the indexes below in range: with more than six entries n - 5 is at least 2, so the tail
  // cannot reach back to the entry at index 1, which holds the host's year.
  ASSERT_GT(n, 6);
  EXPECT_EQ(FromQString(years->itemText(1)), std::to_string(host.CurrentYear()));
  const char* const tail[] = {"1990", "1985", "1980", "1970", "1940"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FromQString(years->itemText(n - 5 + i)), tail[i]);
  // One leading entry, one for each year from the host's year down to 1990, and four older ones.
  // For a host year of 2024 that makes 1 + 35 + 4 = 40, with 1990 at index 35, where the tail
  // begins.
  EXPECT_EQ(n, 1 + (host.CurrentYear() - 1990 + 1) + 4);
}

TEST_F(TractorVanDialogs, Screenshots) {
  Screenshot<dlg_truckscout_szm>("dlg_truckscout_szm.png");
  Screenshot<dlg_truckscout_transporter>("dlg_truckscout_transporter.png");
}
