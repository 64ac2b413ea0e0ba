// The three Autoanzeigen dialogs offscreen on a recording host: an agent of
// the test agent file shown, changed and filed with the address built for
// it (cars, motorbikes, motorhomes), the lists of each category, the dealer
// and private boxes, the name rule, a make the list no longer holds, an
// empty make list, and screenshots.
#include <gtest/gtest.h>

#include <utility>

#include "MarketDialogTestSupport.h"
#include "dialogs/autoscout/dlg_autoanzeigen_moto.h"
#include "dialogs/autoscout/dlg_autoanzeigen_pkw.h"
#include "dialogs/autoscout/dlg_autoanzeigen_womo.h"

namespace {

class AutoanzeigenDialogs : public MarketDialogTest {};

// Control ids shared by the three dialogs, so one name serves for all of them. A control that a
// dialog lacks is simply not found there. Boxes used in a single test appear below as plain
// numbers.
enum : int {
  kName = 1121, kMake = 1004, kModel = 1159, kBody = 1026, kFuel = 1018, kColour = 1022, kMetallic = 1105,
  kPriceFrom = 1009, kPriceTo = 1010, kDoors = 1174, kDrive = 1266, kRegFrom = 1012, kRegTo = 1013,
  kPowerFrom = 1015, kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032, kCcmFrom = 1023, kCcmTo = 1029,
  kAdAge = 1257, kCountry = 1173, kPostCode = 1081, kRadius = 1080, kRecipient = 1453, kMail = 1093,
  kDealer = 1064, kPrivate = 1065,
};

// Compared as a whole with the one message the recording host holds after OK was refused for want
// of a make.
const char* const kMessage = "Ungültige Eingabe|Sie müssen eine Marke auswählen.";

using Entries_ = std::vector<std::string>;
using Flag = unsigned char suchparameter::*;

}  // namespace

TEST_F(AutoanzeigenDialogs, ACarAgentIsShownChangedAndFiledWithItsAddress) {
  // A record from the test agent file, changed in memory before the dialog opens. The values are
  // chosen from the dialog's lists, so each should show up unchanged.
  suchparameter stored = Stored("AAPKW00001");
  stored.Marke = "BMW";
  stored.Model = "320d";
  stored.Kategorie = "Kombi";
  stored.Kraftstoff = "Diesel";
  stored.Farbe = "blau";
  stored.Preisvon = "5.000";
  stored.Preisbis = "50.000";
  stored.Tuerenbis = "5";
  stored.EZvon = "2015";
  stored.EZbis = "2020";
  stored.kwvon = "110 kW (150 PS)";
  stored.kwbis = "165 kW (225 PS)";
  stored.kmvon = "0";
  stored.kmbis = "100.000";
  stored.AlterderAnzeige = "2 Wochen";
  stored.Land = "Österreich";
  stored.PLZ = "1010";
  stored.PLZUmkreis = "50 km";
  stored.emailRecipient = "einkauf@example.de";
  stored.Metallic = 1;
  stored.ABS = 1;
  stored.NurHaendler = 1;
  // None of the controls checked below shows this colour. It has to pass through the dialog
  // untouched and is compared again after filing.
  stored.Agentenfarbe = 0x80FF80;
  host.agents = agents;
  const auto d = Open<dlg_autoanzeigen_pkw>(&stored);
  // Pairs of control id and expected text. Check boxes read "1" or "0" like the other controls, so
  // one table covers them all.
  const ShownField shown[] = {
      {kName, "AA PKW"},        {kMake, "BMW"},           {kModel, "320d"},         {kBody, "Kombi"},
      {kFuel, "Diesel"},        {kColour, "blau"},        {kMetallic, "1"},         {kPriceFrom, "5.000"},
      {kPriceTo, "50.000"},     {kDoors, "5"},            {kRegFrom, "2015"},       {kRegTo, "2020"},
      {kPowerFrom, "110 kW (150 PS)"}, {kPowerTo, "165 kW (225 PS)"}, {kKmFrom, "0"}, {kKmTo, "100.000"},
      {kAdAge, "2 Wochen"},     {kCountry, "Österreich"}, {kPostCode, "1010"},      {kRadius, "50 km"},
      {kRecipient, "einkauf@example.de"}, {1045, "1"},   {kDealer, "1"},           {kPrivate, "0"},
      {1067, "0"},              {kMail, "0"},
  };
  // Checked before any change, to keep an error in showing the agent apart from one in reading it
  // back.
  ExpectShown(d.get(), shown);

  Put(d.get(), kMake, "Audi");
  Put(d.get(), kModel, "A4");
  Put(d.get(), kPriceTo, "60.000");
  Put(d.get(), kCountry, "Schweiz");
  Put(d.get(), kRadius, "100 km");
  Tick(d.get(), 1067, true);  // Allrad
  // The stored agent had the dealer box set. Ticking the private box clears it, which is why the
  // filed record below has NurPrivat 1 and NurHaendler 0.
  Tick(d.get(), kPrivate, true);
  d->OnOK();
  // The streamed text is evaluated only when the assertion fails. That is also the case in which a
  // message exists, so front() is not called on an empty list.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = Filed(*d);
  EXPECT_EQ(a.Agentname, "AA PKW");
  EXPECT_EQ(a.Marke, "Audi");
  EXPECT_EQ(a.Model, "A4");
  // The record keeps the words of the list so that the dialog can show them again. The bare
  // number, perimeter=100, is formed for the address alone.
  EXPECT_EQ(a.PLZUmkreis, "100 km");  // stored as the list shows it
  EXPECT_EQ(a.PLZ, "1010");
  EXPECT_EQ(a.Land, "Schweiz");
  EXPECT_EQ(a.kwvon, "110 kW (150 PS)");
  EXPECT_EQ(a.Allrad, 1);
  EXPECT_EQ(a.NurPrivat, 1);
  EXPECT_EQ(a.NurHaendler, 0);
  EXPECT_EQ(a.Boerse, "Autoanzeigen (PKW)");
  EXPECT_EQ(a.Agentenfarbe, 0x80FF80u);  // the row colour stays
  // Shows the conversions side by side: "60.000" becomes 60000, "110 kW (150 PS)" becomes 110, "2
  // Wochen" becomes 14 days and "Schweiz" becomes CH. The private box goes out as commercial_not.
  // The order of the parameters counts too, as the whole text is compared.
  EXPECT_EQ(a.searchUrl,
            "http://www.autoanzeigen.de/isa/autoanzeigen/c_searchCar?category=1&make=Audi&model_ilike=A4"
            "&zipcode=1010&perimeter=100&city=&country=CH&price_geq=5000&price_leq=60000&kilometres_geq=0"
            "&kilometres_leq=100000&firstRegistration_geq=2015&firstRegistration_leq=2020"
            "&enginePerformance_geq=110&enginePerformance_leq=165&constructionType=Kombi&fuelType=Diesel&doors=5"
            "&color_ilike=blau&ageInDays=14&fourWheelDrive=true&commercial_not=true&colorMetallic=true&abs=true"
            "&sortOrder=price&adsPerPage=100");
  // Filing a changed agent asks the host to drop the hits found under its id, here once and for no
  // other agent.
  EXPECT_EQ(host.hitsRemoved, std::vector<std::string>{"AAPKW00001"});
}

TEST_F(AutoanzeigenDialogs, AMotorbikeAgentSendsTheMakeCodeOfZuendapp) {
  suchparameter stored = Stored("AAMOTO0001");
  // The lower bounds of this dialog read "über", meaning more than. In the address "über 125"
  // therefore becomes 126 and "über 44" becomes 45, while the upper bounds 500 and 55 go out as
  // they stand.
  stored.Hubvon = "über 125";
  stored.Hubbis = "500";
  stored.Getriebe = "Kette";
  stored.kwvon = "über 44";
  stored.kwbis = "55";
  host.agents = agents;
  const auto d = Open<dlg_autoanzeigen_moto>(&stored);
  const ShownField shown[] = {{kName, "AA Moto"},  {kMake, "(beliebig)"}, {kCcmFrom, "über 125"}, {kCcmTo, "500"},
                              {kDrive, "Kette"},   {kPowerFrom, "über 44"}, {kPowerTo, "55"},
                              {kAdAge, "(beliebig)"}, {kCountry, "Deutschland"}, {kRadius, "(beliebig)"}};
  ExpectShown(d.get(), shown);
  // The record keeps the spelling of the list with its umlaut, and the address carries the make
  // code "Zuendapp".
  Put(d.get(), kMake, "Zündapp");
  Put(d.get(), kModel, "KS50");
  Put(d.get(), kBody, "Tourer");
  Tick(d.get(), 1263, true);  // E-Starter
  Tick(d.get(), 1041, true);  // Oldtimer
  Tick(d.get(), kDealer, true);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = Filed(*d);
  EXPECT_EQ(a.Marke, "Zündapp");
  EXPECT_EQ(a.Hubvon, "über 125");
  EXPECT_EQ(a.Hubbis, "500");
  EXPECT_EQ(a.Elektrostarter, 1);
  EXPECT_EQ(a.Oldtimer, 1);
  EXPECT_EQ(a.Boerse, "Autoanzeigen (Motorrad)");
  // Open fields are not left out but sent with a value of their own: mostly "Alle", yet 0 for the
  // radius and -1 for the lower price. The motorbike address has drive and displacement parameters
  // and none for doors.
  EXPECT_EQ(a.searchUrl,
            "http://www.autoanzeigen.de/isa/autoanzeigen/b_searchBike?reserved=1&category=7&make=Zuendapp"
            "&model_ilike=KS50&zipcode=&perimeter=0&country=DE&price_geq=-1&price_leq=Alle&kilometres_geq=Alle"
            "&kilometres_leq=Alle&firstRegistration_geq=Alle&firstRegistration_leq=Alle"
            "&enginePerformance_geq=45&enginePerformance_leq=55&displacement_geq=126&displacement_leq=500"
            "&constructionType=Tourer&driveType=Kette&fuelType=Alle&color_ilike=Alle&ageInDays=Alle"
            "&electricalStarter=true&oldtimer=true&commercial=true&sortOrder=price&adsPerPage=100");
}

TEST_F(AutoanzeigenDialogs, AMotorhomeAgentKeepsDealerAndPrivateTogether) {
  suchparameter stored = Stored("AAWOHN0001");
  host.agents = agents;
  const auto d = Open<dlg_autoanzeigen_womo>(&stored);
  const ShownField shown[] = {{kName, "AA Wohn"}, {kMake, "(beliebig)"}, {kBody, "(beliebig)"},
                              {kDoors, "(beliebig)"}, {kDealer, "0"}, {kPrivate, "0"}};
  ExpectShown(d.get(), shown);
  Put(d.get(), kMake, "Pössl");
  // An empty model is allowed and goes out as an empty model_ilike, not as "Alle".
  Put(d.get(), kModel, "");
  Put(d.get(), kBody, "Kastenwagen");
  Put(d.get(), kPriceFrom, "35.000");
  Tick(d.get(), kDealer, true);
  Tick(d.get(), kPrivate, true);
  // The dealer box is still set after the private box was ticked. In the car and motorbike dialogs
  // the second tick would have cleared it.
  EXPECT_EQ(Shown(d.get(), kDealer), "1");
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = Filed(*d);
  EXPECT_EQ(a.NurHaendler, 1);
  EXPECT_EQ(a.NurPrivat, 1);
  EXPECT_EQ(a.Kategorie, "Kastenwagen");
  EXPECT_EQ(a.Boerse, "Autoanzeigen (Wohn)");
  // Both boxes appear together, as commercial=true and commercial_not=true. The make is sent as
  // "Poessl", again without the umlaut.
  EXPECT_EQ(a.searchUrl,
            "http://www.autoanzeigen.de/isa/autoanzeigen/v_searchCaravan?reserved=1&category=5&make=Poessl"
            "&model_ilike=&zipcode=&perimeter=0&country=DE&price_geq=35000&price_leq=Alle&kilometres_geq=Alle"
            "&kilometres_leq=Alle&firstRegistration_geq=Alle&firstRegistration_leq=Alle"
            "&enginePerformance_geq=Alle&enginePerformance_leq=Alle&constructionType=Kastenwagen&fuelType=Alle"
            "&doors=Alle&color_ilike=Alle&ageInDays=Alle&commercial=true&commercial_not=true"
            "&sortOrder=price&adsPerPage=100");
}

TEST_F(AutoanzeigenDialogs, UntouchedNewDialogsGiveTheDefaultRecords) {
  // Opened without a stored agent, each dialog starts a new one. The common base type lets the
  // loop below treat the three classes alike.
  const std::unique_ptr<AgentDialog> dialogs[] = {Open<dlg_autoanzeigen_pkw>(), Open<dlg_autoanzeigen_moto>(),
                                                  Open<dlg_autoanzeigen_womo>()};
  // In the same order as the dialogs above, because the loop joins the two by index.
  const char* keys[] = {"Autoanzeigen (PKW)", "Autoanzeigen (Motorrad)", "Autoanzeigen (Wohn)"};
  for (std::size_t i = 0; i < std::size(dialogs); ++i) {
    dialogs[i]->OnOK();
    const suchparameter& a = Filed(*dialogs[i]);
    EXPECT_EQ(a.Agentname, "(beliebig) ");  // make, a blank, the empty model text
    EXPECT_EQ(a.Marke, "(beliebig)");
    EXPECT_EQ(a.Model, "");
    EXPECT_EQ(a.PLZ, "");
    EXPECT_EQ(a.emailRecipient, "");
    // The age of the ad is the one list here that starts on a narrower choice than "(beliebig)";
    // with the country, it is among the fields a new agent already limits.
    EXPECT_EQ(a.AlterderAnzeige, "1 Tag");
    EXPECT_EQ(a.Land, "Deutschland");
    // Pointers to the fields keep the check to one line. The dialog's key is printed on failure,
    // as the loop runs for all three.
    for (const std::string* t : {&a.Preisvon, &a.Preisbis, &a.EZvon, &a.EZbis, &a.kwvon, &a.kwbis, &a.kmvon,
                                 &a.kmbis, &a.Kategorie, &a.Kraftstoff, &a.Farbe, &a.PLZUmkreis})
      EXPECT_EQ(*t, "(beliebig)") << keys[i];
    // The same idea with pointers to members, which are applied to the current record by a.*f.
    for (Flag f : {&suchparameter::NurHaendler, &suchparameter::NurPrivat, &suchparameter::Metallic,
                   &suchparameter::ABS, &suchparameter::Platzhalter1, &suchparameter::Unfall,
                   &suchparameter::DoSendEmail})
      EXPECT_EQ(a.*f, 0) << keys[i];
    EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
    EXPECT_EQ(a.Boerse, keys[i]);
  }
}

TEST_F(AutoanzeigenDialogs, TheCarLists) {
  const auto d = Open<dlg_autoanzeigen_pkw>();
  const Entries_ priceFrom{"(beliebig)", "0",      "500",    "1.000",  "2.500",  "5.000",
                           "7.500",      "10.000", "12.500", "15.000", "17.000", "20.000",
                           "22.500",     "25.000", "30.000", "40.000", "50.000", "60.000"};
  Entries_ priceTo = priceFrom;
  // The upper price list is the lower one without "0", which stands at index 1 after "(beliebig)".
  priceTo.erase(priceTo.begin() + 1);
  Entries_ years{"(beliebig)"};
  // Single years down to 1990, then the wider steps. That makes 37 years, 8 older ones and
  // "(beliebig)", 46 entries in all, which is what 2026 - 1980 gives in the check below.
  for (int y = 2026; y >= 1990; --y) years.push_back(std::to_string(y));
  for (const char* y : {"1985", "1980", "1975", "1970", "1965", "1960", "1950", "1940"}) years.push_back(y);
  ASSERT_EQ(years.size(), 2026u - 1980u);
  const Entries_ power{"(beliebig)",      "44 kW (60 PS)",   "55 kW (75 PS)",   "77 kW (105 PS)",
                       "88 kW (120 PS)",  "99 kW (135 PS)",  "110 kW (150 PS)", "121 kW (165 PS)",
                       "132 kW (180 PS)", "143 kW (195 PS)", "154 kW (210 PS)", "165 kW (225 PS)",
                       "176 kW (240 PS)"};
  const Entries_ mileage{"(beliebig)", "0",      "5.000",  "10.000", "20.000", "30.000", "40.000",
                         "50.000",     "60.000", "70.000", "80.000", "90.000", "100.000"};
  // Each row gives a control, its entries in list order and the entry a new dialog starts with.
  const struct {
    int id;
    Entries_ entries;
    const char* initial;
  } lists[] = {
      {kPriceFrom, priceFrom, "(beliebig)"},
      {kPriceTo, priceTo, "(beliebig)"},
      {kKmFrom, mileage, "(beliebig)"},
      {kKmTo, mileage, "(beliebig)"},
      {kRegFrom, years, "(beliebig)"},
      {kRegTo, years, "(beliebig)"},
      {kPowerFrom, power, "(beliebig)"},
      {kPowerTo, power, "(beliebig)"},
      {kBody,
       {"(beliebig)", "Cabrio/Roadster", "Ersatzteile/Zubehör", "Geländewagen/Pickup", "Kombi", "Kompakt",
        "Limousine", "PKW-Anhänger", "Sportwagen/Coupe", "Van/Kleinbus", "andere"},
       "(beliebig)"},
      {kFuel, {"(beliebig)", "Benzin", "Diesel", "Gas", "Elektro", "andere"}, "(beliebig)"},
      {kDoors, {"(beliebig)", "1", "2", "3", "4", "5", "6", "7"}, "(beliebig)"},
      {kColour, {"(beliebig)", "beige", "blau", "braun", "grau", "gelb", "grün", "rot", "schwarz", "violett"},
       "(beliebig)"},
      {kAdAge, {"(beliebig)", "1 Tag", "2 Tage", "5 Tage", "7 Tage", "2 Wochen", "4 Wochen"}, "1 Tag"},
      {kRadius, {"(beliebig)", "10 km", "25 km", "50 km", "100 km", "200 km"}, "(beliebig)"},
      {kCountry, {"(beliebig)", "Deutschland", "Österreich", "Schweiz"}, "Deutschland"},
  };
  // Compares order and spelling as well as content, since stored agents hold these texts and are
  // matched to the lists by them.
  for (const auto& l : lists) {
    EXPECT_EQ(Entries(d.get(), l.id), l.entries) << l.id;
    EXPECT_EQ(Shown(d.get(), l.id), l.initial) << l.id;
  }
  // The make list: the car list's names, sorted, the first chosen.
  const Entries_ makes = Entries(d.get(), kMake);
  // Ends the test when the sizes differ, so front() below is not reached with a list that failed
  // to fill. The names themselves come from the program's make list and are not repeated here.
  ASSERT_EQ(makes.size(), TheAutoanzeigenMakeLists().cars.size());
  EXPECT_EQ(makes.front(), "(beliebig)");
  EXPECT_EQ(Shown(d.get(), kMake), "(beliebig)");
  EXPECT_NE(std::find(makes.begin(), makes.end(), "BMW"), makes.end());
}

TEST_F(AutoanzeigenDialogs, TheMotorbikeAndMotorhomeLists) {
  const auto bike = Open<dlg_autoanzeigen_moto>();
  const auto home = Open<dlg_autoanzeigen_womo>();
  const Entries_ bikePrices{"(beliebig)", "0",     "250",   "500",   "750",    "1.000",
                            "1.500",      "2.000", "2.500", "3.000", "4.000",  "5.000",
                            "6.000",      "7.500", "10.000", "12.500", "15.000", "20.000"};
  Entries_ bikePricesTo = bikePrices;
  // As in the car dialog, "0" is missing from the upper price list. The motorhome dialog below
  // uses one list for both bounds and keeps "0" in each.
  bikePricesTo.erase(bikePricesTo.begin() + 1);
  const Entries_ homePrices{"(beliebig)", "0",      "500",    "1.000",  "2.500",  "5.000",  "7.500",
                            "10.000",     "12.500", "15.000", "17.000", "20.000", "22.500", "25.000",
                            "30.000",     "35.000", "40.000", "45.000", "50.000"};
  // The dialog is part of the row, because the motorbike and the motorhome dialogs use the same
  // ids for lists with different entries.
  const struct {
    QWidget* dialog;
    int id;
    Entries_ entries;
  } lists[] = {
      {bike.get(), kPriceFrom, bikePrices},
      {bike.get(), kPriceTo, bikePricesTo},
      {bike.get(), kCcmFrom,
       {"(beliebig)", "über 50", "über 80", "über 125", "über 250", "über 500", "über 650", "über 750", "über 1000",
        "über 1500"}},
      {bike.get(), kCcmTo, {"(beliebig)", "50", "80", "125", "250", "500", "650", "750", "1000", "1500"}},
      {bike.get(), kPowerFrom,
       {"(beliebig)", "über 20", "über 25", "über 35", "über 44", "über 55", "über 66", "über 85"}},
      {bike.get(), kPowerTo, {"(beliebig)", "20", "25", "35", "44", "55", "66", "85"}},
      {bike.get(), kBody,
       {"(beliebig)", "Chopper/Cruiser", "Enduro/Reiseenduro", "Gespann/Seitenwagen", "Klein/Leichtkraftrad",
        "Mofa/Mokick/Moped", "Motorrad", "Quad", "Rallye/Cross", "Rennsport", "Roller/Scooter",
        "Sportler/Supersportler", "Streetfighter", "Tourer", "Trike", "andere"}},
      {bike.get(), kDrive, {"(beliebig)", "Kardan", "Kette", "Riemen"}},
      {home.get(), kPriceFrom, homePrices},
      {home.get(), kPriceTo, homePrices},
      {home.get(), kBody,
       {"(beliebig)", "Alkoven", "Integrierter", "Kastenwagen", "Teilintegrierter", "Wohnkabine",
        "Wohnmobil Pickup", "Wohnmobil andere", "Wohnwagen", "andere"}},
      {home.get(), kDoors, {"(beliebig)", "1", "2", "3", "4", "5", "6", "7"}},
  };
  for (const auto& l : lists) EXPECT_EQ(Entries(l.dialog, l.id), l.entries) << l.id;
  // What each category has and lacks.
  for (int id : {int(kDoors), 1067, 1040, 1072, 1073, 1034, 1048, 1036, 1053, 1068})
    EXPECT_EQ(FindControl<QWidget>(bike.get(), id), nullptr) << id;
  // The casts give the braced list a single element type; enum names and plain numbers together
  // would not compile in this loop.
  for (int id : {int(kDrive), int(kCcmFrom), int(kCcmTo), 1263, 1128, 1264, 1265, 1044, 1111, 1041, 1043})
    EXPECT_EQ(FindControl<QWidget>(home.get(), id), nullptr) << id;
  // Each dialog takes its makes from its own category, so the sizes are compared with two
  // different lists.
  EXPECT_EQ(Entries(bike.get(), kMake).size(), TheAutoanzeigenMakeLists().motorbikes.size());
  EXPECT_EQ(Entries(home.get(), kMake).size(), TheAutoanzeigenMakeLists().motorhomes.size());
}

TEST_F(AutoanzeigenDialogs, DealerAndPrivateExcludeEachOtherInTheCarAndMotorbikeDialogs) {
  const std::unique_ptr<AgentDialog> dialogs[] = {Open<dlg_autoanzeigen_pkw>(), Open<dlg_autoanzeigen_moto>()};
  for (const auto& d : dialogs) {
    auto* dealer = FindControl<QCheckBox>(d.get(), kDealer);
    auto* priv = FindControl<QCheckBox>(d.get(), kPrivate);
    // Real clicks instead of setting the state, so the handlers that keep the two boxes apart run
    // as they do for a user.
    priv->click();
    dealer->click();
    // The later click wins: the private box was set first and gives way to the dealer box.
    EXPECT_TRUE(dealer->isChecked()) << d->Spec().className;
    EXPECT_FALSE(priv->isChecked()) << d->Spec().className;
    dealer->click();  // a checked box clicked again: both off
    EXPECT_FALSE(dealer->isChecked()) << d->Spec().className;
    EXPECT_FALSE(priv->isChecked()) << d->Spec().className;
    priv->click();
    EXPECT_TRUE(priv->isChecked()) << d->Spec().className;
    EXPECT_FALSE(dealer->isChecked()) << d->Spec().className;
  }
}

TEST_F(AutoanzeigenDialogs, TheNameRule) {
  // A row is the stored name, what stands in the name box at OK and the name filed. A name equal
  // to the stored make and model, "BMW 320d", counts as built and is built anew as "Audi A4". A
  // name of the user's own stays. An empty box gives a built name for a new agent but stays empty
  // for a stored one.
  struct Case {
    const char* storedName;  // nullptr: a new agent
    const char* typed;
    const char* name;
  };
  // Stored make "BMW" and model "320d"; chosen "Audi" and "A4".
  for (const Case& c : {Case{nullptr, "", "Audi A4"}, Case{nullptr, "Mein Audi", "Mein Audi"},
                        Case{"BMW 320d", "BMW 320d", "Audi A4"}, Case{"Kombi", "Kombi", "Kombi"},
                        Case{"Kombi", "", ""}, Case{"BMW 320d", "", ""}}) {
    // Each round starts from a clean host, so messages or filed agents of the round before cannot
    // answer for this one.
    ResetHost();
    suchparameter stored = Stored("AAPKW00001");
    // Make and model are set even where the stored name is "Kombi", so that this name is seen as
    // the user's own and not as the two joined by a blank.
    stored.Marke = "BMW";
    stored.Model = "320d";
    if (c.storedName) stored.Agentname = c.storedName;
    const auto d = c.storedName ? Open<dlg_autoanzeigen_pkw>(&stored) : Open<dlg_autoanzeigen_pkw>();
    // The name goes in before the make changes. At OK it differs from "Audi A4" in each case with
    // a typed text, so "BMW 320d" can be recognised only by the values the agent was stored with.
    Put(d.get(), kName, c.typed);
    Put(d.get(), kMake, "Audi");
    Put(d.get(), kModel, "A4");
    d->OnOK();
    // The stored and the typed text label the failure, since all six cases run through this one
    // line.
    EXPECT_EQ(Filed(*d).Agentname, c.name) << (c.storedName ? c.storedName : "new") << "/" << c.typed;
  }
}

TEST_F(AutoanzeigenDialogs, AStoredMakeTheListNoLongerHoldsShowsTheFirstEntry) {
  suchparameter stored = Stored("AAMOTO0001");
  stored.Marke = "Horex";
  // No entry of the age list either, but the fallback differs: the make goes to the first entry,
  // "(beliebig)", while the age goes to "1 Tag", the start value of a new agent.
  stored.AlterderAnzeige = "3 Wochen";
  const auto d = Open<dlg_autoanzeigen_moto>(&stored);
  EXPECT_EQ(Shown(d.get(), kMake), Entries(d.get(), kMake).front());
  EXPECT_EQ(Shown(d.get(), kAdAge), "1 Tag");
  d->OnOK();
  // OK files what the dialog shows. The stored make is therefore replaced, even though nobody
  // touched the field.
  EXPECT_EQ(Filed(*d).Marke, "(beliebig)");
}

TEST_F(AutoanzeigenDialogs, AnEmptyMakeListRefusesOkAndLeavesTheAgentsAsTheyWere) {
  MakeList emptied;
  // Swaps the program's car list with an empty one. The local variable holds the real makes until
  // they are swapped back.
  std::swap(emptied, TheAutoanzeigenMakeLists().cars);
  host.agents = agents;
  // Takes the ids in order, which is enough to notice an agent added, removed or moved.
  const std::vector<std::string> ids = [&] {
    std::vector<std::string> v;
    for (const auto& a : host.agents) v.push_back(a->ID);
    return v;
  }();
  const suchparameter stored = Stored("AAPKW00001");
  const auto d = Open<dlg_autoanzeigen_pkw>(&stored);
  EXPECT_TRUE(Entries(d.get(), kMake).empty());
  d->OnOK();
  // The list goes back right after OK and before the checks, so a failing check cannot leave later
  // tests without car makes.
  std::swap(emptied, TheAutoanzeigenMakeLists().cars);
  EXPECT_EQ(host.messages, std::vector<std::string>{kMessage});
  std::vector<std::string> after;
  for (const auto& a : host.agents) after.push_back(a->ID);
  EXPECT_EQ(after, ids);
  // The refusal comes before any effect: no hits are removed, no search is started and the dialog
  // names no filed agent.
  EXPECT_TRUE(host.hitsRemoved.empty());
  EXPECT_TRUE(host.started.empty());
  EXPECT_TRUE(d->ResultId().empty());
}

TEST_F(AutoanzeigenDialogs, Screenshots) {
  const suchparameter car = Stored("AAPKW00001");
  const suchparameter bike = Stored("AAMOTO0001");
  const suchparameter home = Stored("AAWOHN0001");
  // The dialog is a temporary that lives until the end of the statement, so the plain pointer
  // stays valid while the picture is taken, and each dialog is gone before the next one opens.
  Screenshot(Open<dlg_autoanzeigen_pkw>(&car).get(), "dlg_autoanzeigen_pkw.png");
  Screenshot(Open<dlg_autoanzeigen_moto>(&bike).get(), "dlg_autoanzeigen_moto.png");
  Screenshot(Open<dlg_autoanzeigen_womo>(&home).get(), "dlg_autoanzeigen_womo.png");
}
