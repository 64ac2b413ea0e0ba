// The two CaraWorld dialogs offscreen on a recording host with small make
// and model lists: an agent of the test agent file shown, changed and filed
// with the address built for it, the series of a make, the bed and body-type
// boxes, the two lists that stand for flag pairs, the hidden post code and
// radius of the motorhome dialog, the lists, the default record, the colour
// button, and screenshots.
#include <QPushButton>
#include <gtest/gtest.h>

#include "MarketDialogTestSupport.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "platform/FsPath.h"
#include "support/TempDir.h"
#include "dialogs/autoscout/dlg_caraworld_reisemobile.h"
#include "dialogs/autoscout/dlg_caraworld_wohnwagen.h"

namespace {

// Drives the caravan and motorhome forms as a user would and reads back the agent record they
// file. A test takes a stored agent, alters the fields it needs, opens a dialog on it, sets
// controls by number, calls OnOK and compares the filed record, its search address and what the
// host recorded. Dialogs opened without a record cover the defaults and the list contents. The
// host and its agent list are shared within a test, so loops that file an agent per round reset
// the host first. Several tests run both dialogs through AgentDialog pointers, because one record
// field can mean different things in each.
class CaraworldDialogs : public MarketDialogTest {};

// Control numbers are unique only within one dialog. 1015 and 1016 are the registration years of
// the caravan form but the power range of the motorhome form, and the payload is 1458 in one and
// 1455 in the other. A name from the wrong group would therefore reach another control or none.
enum : int {
  kName = 1121, kColour = 1379, kMake = 1004, kSeries = 1005, kNewUsed = 1026, kSeller = 1019,
  kPriceFrom = 1009, kPriceTo = 1010, kBerths = 1220, kWeightFrom = 1025, kWeightTo = 1027,
  kLengthFrom = 1335, kLengthTo = 1336, kSingle = 1225, kDouble = 1226, kBunk = 1227, kAlcove = 1234,
  kBalloon = 1094, kSound = 1091, kMail = 1093, kRecipient = 1453,
  // caravans
  kPayload = 1458, kRegFromW = 1015, kRegToW = 1016,
  // motorhomes
  kLiftBed = 1239, kSemi = 1235, kIntegrated = 1236, kPanelVan = 1237, kSpecial = 1238, kHeightFrom = 1457,
  kHeightTo = 1456, kRegFromR = 1012, kRegToR = 1013, kPayloadR = 1455, kSeats = 1221, kPowerFrom = 1015,
  kPowerTo = 1016, kKmFrom = 1031, kKmTo = 1032, kFuel = 1020, kGearbox = 1047, kPostCode = 1081, kRadius = 1080,
};

using Entries_ = std::vector<std::string>;
using Flag = unsigned char suchparameter::*;

}  // namespace

// The record has no fields of its own for caravans, so general ones are reused: pairBond1Von holds
// the berths, pairBond3Von and pairBond3Bis the length, Variante2 the payload, ABS the single
// beds, BSS the bunk beds and ESP the alcove. The shown table and the address at the end pin this
// mapping from both sides.
TEST_F(CaraworldDialogs, ACaravanAgentIsShownChangedAndFiledWithItsAddress) {
  suchparameter stored = Stored("CARAWW0001");
  // The series must belong to the stored make "Knaus Tabbert", because the series list offers just
  // that make's models.
  stored.Model = "Azur";
  stored.Preisbis = "90.000";
  stored.pairBond1Von = "4";
  stored.Variante2 = "1000 kg";
  stored.GesammtGewichtvon = "1500 kg";
  stored.GesammtGewichtbis = "7500 kg";
  stored.pairBond3Von = "500 cm";
  stored.pairBond3Bis = "800 cm";
  stored.EZvon = "2010";
  stored.EZbis = "2020";
  stored.ESP = 1;
  stored.ABS = 1;
  stored.Gebrauchtanzeigen = 1;
  stored.NurPrivat = 1;
  stored.DoPlaySound = 0;
  stored.Agentenfarbe = 0x123456;
  // These three values have no row in the shown table below. They are set to recognisable texts so
  // that a dialog which builds the record afresh, instead of changing the stored one, would be
  // caught after OK.
  stored.Variante = "Familie";
  stored.PLZ = "80331";
  stored.PLZUmkreis = "50";
  host.agents = agents;
  const auto d = Open<dlg_caraworld_wohnwagen>(&stored);
  // Check boxes are compared as "1" and "0". The name, the make, the lower price and the balloon
  // and mail boxes are not set above, so their expected values come from the stored agent itself.
  const ShownField shown[] = {
      {kName, "Knaus"},       {kMake, "Knaus Tabbert"}, {kSeries, "Azur"},          {kPriceFrom, "15.000"},
      {kPriceTo, "90.000"},   {kBerths, "4"},           {kPayload, "1000 kg"},      {kWeightFrom, "1500 kg"},
      {kWeightTo, "7500 kg"}, {kLengthFrom, "500 cm"},  {kLengthTo, "800 cm"},      {kRegFromW, "2010"},
      {kRegToW, "2020"},      {kAlcove, "1"},           {kSingle, "1"},             {kDouble, "0"},
      {kBunk, "0"},           {kNewUsed, "nur Gebrauchtfahrzeuge"},                 {kSeller, "Privat"},
      {kSound, "0"},          {kBalloon, "1"},          {kMail, "0"},
  };
  ExpectShown(d.get(), shown);
  EXPECT_EQ(d->AgentColour(), 0x123456u);

  // The make has to be chosen before the series: choosing it refills the series list, and
  // "Excellent" is not on offer until "Hobby" is selected. The old series "Azur" must be gone from
  // the list.
  Put(d.get(), kMake, "Hobby");
  EXPECT_EQ(Entries(d.get(), kSeries), (Entries_{"(beliebig)", "De Luxe", "Excellent"}));
  Put(d.get(), kSeries, "Excellent");
  Put(d.get(), kNewUsed, "nur Neufahrzeuge");
  Put(d.get(), kSeller, "(beliebig)");
  // Alcove off and bunk on, while the single beds stay ticked from the stored agent. ESP must fall
  // to 0, BSS must rise to 1, and the address must end in the two remaining bed kinds,
  // einzelbetten and etagenbetten.
  Tick(d.get(), kAlcove, false);
  Tick(d.get(), kBunk, true);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = Filed(*d);
  EXPECT_EQ(a.Agentname, "Knaus");
  EXPECT_EQ(a.Marke, "Hobby");
  EXPECT_EQ(a.Model, "Excellent");
  // The stored agent had Gebrauchtanzeigen set. Choosing new vehicles must set one flag of the
  // pair and also clear the other, or the agent would carry both.
  EXPECT_EQ(a.Neufahrzeug, 1);
  EXPECT_EQ(a.Gebrauchtanzeigen, 0);
  EXPECT_EQ(a.NurPrivat, 0);
  EXPECT_EQ(a.NurHaendler, 0);
  EXPECT_EQ(a.ESP, 0);
  EXPECT_EQ(a.BSS, 1);
  EXPECT_EQ(a.Agentenfarbe, 0x123456u);
  // What the form does not show stays with the agent.
  EXPECT_EQ(a.Variante, "Familie");
  EXPECT_EQ(a.PLZ, "80331");
  EXPECT_EQ(a.PLZUmkreis, "50");
  EXPECT_EQ(a.Boerse, "Caraworld (Wohnwagen und Caravans)");
  // Each range becomes from%7Cto, where %7C is the encoded "|" and an open end is "*". Thousands
  // dots and units are dropped: "15.000" and "90.000" give 15000%7C90000, "1000 kg" without an
  // upper limit gives 1000%7C*. The seller was set to "(beliebig)", so the address has no anbieter
  // part.
  EXPECT_EQ(a.searchUrl,
            "http://www.caraworld.de/wohnwagen/Hobby/Excellent/preis:vk-brutto/15000%7C90000/schlafplaetze/4%7C*"
            "/erstzulassung/2010%7C2020/gewichte:gesamtmasse/1500%7C7500/dimensionen:laenge-cm/500%7C800"
            "/gewichte:zuladung/1000%7C*/fahrzeugart/neufahrzeug/betten/einzelbetten%7Cetagenbetten");
  // Filing the changed agent removes the hits of its old search. Comparing the whole list shows
  // that this happens exactly once and for this agent's ID.
  EXPECT_EQ(host.hitsRemoved, std::vector<std::string>{"CARAWW0001"});
}

TEST_F(CaraworldDialogs, AMotorhomeAgentIsShownChangedAndFiledWithItsAddress) {
  // The data folders must exist before the dialog opens, because the test later reads the run log
  // that the dialog writes to while filling its lists.
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  suchparameter stored = Stored("CARARM0001");
  stored.Model = "Exsis";
  stored.PLZ = "80331";
  stored.PLZUmkreis = "50";
  // Fields reused by this form: Sitzebis holds the seats with belts, pairBond2Von the lower height
  // and Platzhalter3 the integrated body. ESP is the lift bed here, whereas the caravan form uses
  // it for the alcove.
  stored.Sitzebis = "4";
  stored.kwbis = "114 kW";
  stored.kmvon = "10.000";
  stored.Kraftstoff = "Diesel";
  stored.Getriebe = "Halbautomatik";
  stored.pairBond2Von = "250 cm";
  stored.Platzhalter3 = 1;
  stored.ESP = 1;
  stored.NurHaendler = 1;
  stored.Neufahrzeug = 1;
  host.agents = agents;
  const auto d = Open<dlg_caraworld_reisemobile>(&stored);
  const ShownField shown[] = {
      {kName, "Hymer"},          {kMake, "Hymer"},       {kSeries, "Exsis"},
      {kPowerFrom, "(beliebig)"},  // "100 kW" is no entry of the list
      {kPowerTo, "114 kW"},      {kKmFrom, "10.000"},    {kKmTo, "(beliebig)"},     {kFuel, "Diesel"},
      {kGearbox, "Halbautomatik"}, {kHeightFrom, "250 cm"}, {kHeightTo, "(beliebig)"}, {kSeats, "4"},
      {kIntegrated, "1"},        {kLiftBed, "1"},        {kAlcove, "0"},            {kSeller, "Händler"},
      {kNewUsed, "nur Neufahrzeuge"}, {kPostCode, "80331"}, {kRadius, "50"},
  };
  ExpectShown(d.get(), shown);
  // Both controls are hidden but still filled, and the values travel through them back into the
  // record. The radius is enabled as well, since "80331" has five characters.
  EXPECT_TRUE(FindControl<QWidget>(d.get(), kPostCode)->isHidden());
  EXPECT_TRUE(FindControl<QWidget>(d.get(), kRadius)->isHidden());
  EXPECT_TRUE(FindControl<QWidget>(d.get(), kRadius)->isEnabled());
  // The power that found no entry is named in the run log.
  EXPECT_NE(ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName())
                .find("dlg_caraworld_reisemobile kwvon \"100 kW\" steht nicht in der Liste, gewählt: (beliebig)"),
            std::string::npos);

  Put(d.get(), kMake, "Dethleffs");
  Put(d.get(), kSeries, "Globebus");
  // The alcove adds a body type and leaves the lift bed alone. In the address the lift bed appears
  // as betten/alkoven-hubbett, while the alcove joins the integrated body in
  // aufbauart/alkoven%7Cintegriert.
  Tick(d.get(), kAlcove, true);
  Put(d.get(), kFuel, "Autogas (LPG)");
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = Filed(*d);
  EXPECT_EQ(a.Agentname, "Hymer");
  EXPECT_EQ(a.Marke, "Dethleffs");
  EXPECT_EQ(a.Model, "Globebus");
  EXPECT_EQ(a.Platzhalter1, 1);
  EXPECT_EQ(a.ESP, 1);
  EXPECT_EQ(a.Platzhalter3, 1);
  // Post code and radius are filed unchanged, although the address below has no part for them.
  EXPECT_EQ(a.PLZ, "80331");
  EXPECT_EQ(a.PLZUmkreis, "50");
  EXPECT_EQ(a.Sitzebis, "4");
  EXPECT_EQ(a.kwvon, "(beliebig)");
  EXPECT_EQ(a.Boerse, "Caraworld (Wohn- und Reisemobile)");
  EXPECT_EQ(a.searchUrl,
            "http://www.caraworld.de/Wohnmobile/Dethleffs/Globebus/anbieter/haendler/fahrzeugart/neufahrzeug"
            "/betten/alkoven-hubbett/sitze-mit-gurt/4%7C*/leistung:kw/*%7C114/km-stand/10000%7C*"
            "/dimensionen:hoehe-cm/250%7C*/kraftstoff/autogas-lpg/getriebe/halbautomatik"
            "/aufbauart/alkoven%7Cintegriert");
}

// Opens a new dialog for each make and compares the whole series list, so a missing model, a
// foreign one or a wrong order fails alike. "(beliebig)" as make must leave only the "(beliebig)"
// series.
TEST_F(CaraworldDialogs, TheSeriesOfAMakeAreExactlyItsModelsSorted) {
  struct Case {
    bool motorhomes;
    const char* make;
    Entries_ series;
  };
  const Case cases[] = {
      {false, "Knaus Tabbert", {"(beliebig)", "Azur", "Eurostar", "Sport"}},  // not "Fremd" of code 100
      {false, "Adria", {"(beliebig)", "Action"}},
      {false, "(beliebig)", {"(beliebig)"}},
      {true, "Hymer", {"(beliebig)", "B-Klasse", "Exsis", "ML-T"}},
      {true, "Dethleffs", {"(beliebig)", "Globebus"}},
  };
  for (const Case& c : cases) {
    // The two Open calls give pointers to different dialog classes, which a conditional expression
    // cannot combine. Each arm is therefore converted to the common AgentDialog pointer first.
    const std::unique_ptr<AgentDialog> d =
        c.motorhomes ? std::unique_ptr<AgentDialog>(Open<dlg_caraworld_reisemobile>())
                     : std::unique_ptr<AgentDialog>(Open<dlg_caraworld_wohnwagen>());
    Put(d.get(), kMake, c.make);
    EXPECT_EQ(Entries(d.get(), kSeries), c.series) << c.make;
    // Choosing a make must also leave the series on a valid entry, not on an empty selection.
    EXPECT_EQ(Shown(d.get(), kSeries), "(beliebig)") << c.make;
  }
  // The make list: the window's list, "(beliebig)" once, sorted.
  EXPECT_EQ(Entries(Open<dlg_caraworld_wohnwagen>().get(), kMake),
            (Entries_{"(beliebig)", "Adria", "Hobby", "Knaus Tabbert"}));
  // The display name must match exactly.
  EXPECT_EQ(CaraworldDialog::SeriesOf(host.caravanMakes, host.caravanModels, "knaus tabbert"),
            Entries_{"(beliebig)"});
}

// Ticks one box in an otherwise untouched new dialog and checks the complete flag set of that
// form, so a box that sets a second flag fails just like one that sets the wrong flag.
TEST_F(CaraworldDialogs, EachBedAndBodyBoxSetsItsOwnFlag) {
  // Platzhalter1 has no box in the caravan form. It is checked all the same, because the motorhome
  // form keeps its alcove there and the caravan alcove must not end up in it.
  const Flag caravanFlags[] = {&suchparameter::ABS, &suchparameter::ASR, &suchparameter::BSS, &suchparameter::ESP,
                               &suchparameter::Platzhalter1};
  const Flag homeFlags[] = {&suchparameter::ABS,          &suchparameter::ASR,          &suchparameter::BSS,
                            &suchparameter::ESP,          &suchparameter::Platzhalter1, &suchparameter::Platzhalter2,
                            &suchparameter::Platzhalter3, &suchparameter::Platzhalter4, &suchparameter::Platzhalter5};
  struct Case {
    bool motorhomes;
    int box;
    Flag flag;
  };
  // The alcove control has the same number, 1234, in both forms but a different target: ESP for
  // caravans and Platzhalter1 for motorhomes, where ESP is taken by the lift bed.
  const Case cases[] = {
      {false, kSingle, &suchparameter::ABS},          {false, kDouble, &suchparameter::ASR},
      {false, kBunk, &suchparameter::BSS},            {false, kAlcove, &suchparameter::ESP},
      {true, kSingle, &suchparameter::ABS},           {true, kDouble, &suchparameter::ASR},
      {true, kBunk, &suchparameter::BSS},             {true, kLiftBed, &suchparameter::ESP},
      {true, kAlcove, &suchparameter::Platzhalter1},  {true, kSemi, &suchparameter::Platzhalter2},
      {true, kIntegrated, &suchparameter::Platzhalter3}, {true, kPanelVan, &suchparameter::Platzhalter4},
      {true, kSpecial, &suchparameter::Platzhalter5},
  };
  for (const Case& c : cases) {
    // Without the reset the agent filed in the previous round would still be in the host, and the
    // check for exactly one agent would fail from the second round on.
    ResetHost();
    const std::unique_ptr<AgentDialog> d =
        c.motorhomes ? std::unique_ptr<AgentDialog>(Open<dlg_caraworld_reisemobile>())
                     : std::unique_ptr<AgentDialog>(Open<dlg_caraworld_wohnwagen>());
    Tick(d.get(), c.box, true);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    const suchparameter& a = *host.agents[0];
    // For the caravan bunk box, for example, BSS must be 1 and ABS, ASR, ESP and Platzhalter1 must
    // be 0. The spans let one loop walk two arrays of different length.
    for (Flag f : c.motorhomes ? std::span<const Flag>(homeFlags) : std::span<const Flag>(caravanFlags))
      EXPECT_EQ(a.*f, f == c.flag ? 1 : 0) << (c.motorhomes ? "motorhome " : "caravan ") << c.box;
  }
}

TEST_F(CaraworldDialogs, TheFlagPairLists) {
  struct Case {
    int list;
    const char* entry;
    Flag first, second;
    unsigned char firstValue, secondValue;
  };
  // Each row gives the list, the entry to choose and the value expected in each flag of the pair.
  // "(beliebig)" must clear both flags, because neither restriction applies.
  const Case cases[] = {
      {kNewUsed, "nur Neufahrzeuge", &suchparameter::Neufahrzeug, &suchparameter::Gebrauchtanzeigen, 1, 0},
      {kNewUsed, "nur Gebrauchtfahrzeuge", &suchparameter::Neufahrzeug, &suchparameter::Gebrauchtanzeigen, 0, 1},
      {kNewUsed, "(beliebig)", &suchparameter::Neufahrzeug, &suchparameter::Gebrauchtanzeigen, 0, 0},
      {kSeller, "Händler", &suchparameter::NurHaendler, &suchparameter::NurPrivat, 1, 0},
      {kSeller, "Privat", &suchparameter::NurHaendler, &suchparameter::NurPrivat, 0, 1},
      {kSeller, "(beliebig)", &suchparameter::NurHaendler, &suchparameter::NurPrivat, 0, 0},
  };
  for (const Case& c : cases) {
    for (bool motorhomes : {false, true}) {
      ResetHost();
      // The edited agent had both flags of each pair: a choice replaces them.
      suchparameter stored = Stored(motorhomes ? "CARARM0001" : "CARAWW0001");
      stored.Neufahrzeug = stored.Gebrauchtanzeigen = stored.NurHaendler = stored.NurPrivat = 1;
      const std::unique_ptr<AgentDialog> d =
          motorhomes ? std::unique_ptr<AgentDialog>(Open<dlg_caraworld_reisemobile>(&stored))
                     : std::unique_ptr<AgentDialog>(Open<dlg_caraworld_wohnwagen>(&stored));
      // With both flags set the lists already stand on "nur Neufahrzeuge" and "Privat". Choosing
      // those entries changes nothing on screen, yet OK must still clear the other flag of the
      // pair.
      Put(d.get(), c.list, c.entry);
      d->OnOK();
      const suchparameter& a = Filed(*d);
      EXPECT_EQ(a.*c.first, c.firstValue) << c.entry << motorhomes;
      EXPECT_EQ(a.*c.second, c.secondValue) << c.entry << motorhomes;
    }
  }
  // Shown from the flags: new before used, private before dealer.
  EXPECT_EQ(CaraworldDialog::EntryOfFlags(CaraworldDialog::NewUsedEntries(), 1, 1), "nur Neufahrzeuge");
  EXPECT_EQ(CaraworldDialog::EntryOfFlags(CaraworldDialog::SellerEntries(), 1, 1), "Privat");
  EXPECT_EQ(CaraworldDialog::EntryOfFlags(CaraworldDialog::SellerEntries(), 0, 0), "(beliebig)");
  const auto d = Open<dlg_caraworld_wohnwagen>();
  // The entries are shown in alphabetical order, so "nur Gebrauchtfahrzeuge" stands before "nur
  // Neufahrzeuge" although new wins when both flags are set.
  EXPECT_EQ(Entries(d.get(), kNewUsed), (Entries_{"(beliebig)", "nur Gebrauchtfahrzeuge", "nur Neufahrzeuge"}));
  EXPECT_EQ(Entries(d.get(), kSeller), (Entries_{"(beliebig)", "Händler", "Privat"}));
}

TEST_F(CaraworldDialogs, TheHiddenPostCodeCarriesTheRadiusOfFiveCharacters) {
  struct Case {
    const char* postCode;
    const char* radius;
    bool enabled;
  };
  // Blanks around the code do not count, so " 80331 " enables the radius, while four, six or no
  // characters disable it. Opening the dialog does not alter a stored pair: "8033" with "150"
  // shows a disabled radius that still holds 150, and both values are filed as they were, blanks
  // included.
  for (const Case& c : {Case{"80331", "50", true}, Case{" 80331 ", "20", true}, Case{"8033", "150", false},
                        Case{"", "(beliebig)", false}, Case{"803311", "100", false}}) {
    ResetHost();
    suchparameter stored = Stored("CARARM0001");
    stored.PLZ = c.postCode;
    stored.PLZUmkreis = c.radius;
    host.agents = agents;
    const auto d = Open<dlg_caraworld_reisemobile>(&stored);
    EXPECT_EQ(Shown(d.get(), kRadius), c.radius) << c.postCode;
    EXPECT_EQ(FindControl<QWidget>(d.get(), kRadius)->isEnabled(), c.enabled) << c.postCode;
    d->OnOK();
    EXPECT_EQ(Filed(*d).PLZ, c.postCode);
    EXPECT_EQ(Filed(*d).PLZUmkreis, c.radius);
  }
  // A post code of other than five characters sets the radius back.
  const auto d = Open<dlg_caraworld_reisemobile>();
  // The order matters. The valid code comes first, then a radius other than the default, so that
  // shortening the code has something to set back. Unlike opening a stored record, changing the
  // code does clear the radius.
  Put(d.get(), kPostCode, "80331");
  Put(d.get(), kRadius, "100");
  Put(d.get(), kPostCode, "8033");
  EXPECT_EQ(Shown(d.get(), kRadius), "(beliebig)");
  EXPECT_FALSE(FindControl<QWidget>(d.get(), kRadius)->isEnabled());
}

TEST_F(CaraworldDialogs, TheLists) {
  const auto w = Open<dlg_caraworld_wohnwagen>();
  const auto r = Open<dlg_caraworld_reisemobile>();
  const Entries_ pricesFrom{"(beliebig)", "1.000",  "2.000",  "5.000",  "7.500",  "10.000", "12.000",
                            "15.000",     "20.000", "25.000", "30.000", "40.000", "50.000", "70.000"};
  Entries_ pricesTo = pricesFrom;
  // The upper price and the upper weight each have one entry more than the lower one, whereas both
  // ends of the length share a list.
  pricesTo.push_back("90.000");
  const Entries_ weightsFrom{"(beliebig)", "1000 kg", "1500 kg", "2000 kg", "3000 kg", "5000 kg"};
  Entries_ weightsTo = weightsFrom;
  weightsTo.push_back("7500 kg");
  const Entries_ lengths{"(beliebig)", "300 cm", "400 cm",  "500 cm",  "600 cm",
                         "700 cm",     "800 cm", "1000 cm", "1200 cm", "1500 cm"};
  const Entries_ eight{"(beliebig)", "1", "2", "3", "4", "5", "6", "7", "8"};
  const Entries_ payloads{"(beliebig)", "500 kg", "1000 kg", "2000 kg", "3000 kg", "4000 kg", "5000 kg"};
  // Builds the expected years downwards from the fixed year 2026 to the given one, with
  // "(beliebig)" in front. years(1983) gives 44 years and so 45 entries.
  auto years = [](int last) {
    Entries_ y{"(beliebig)"};
    for (int year = 2026; year >= last; --year) y.push_back(std::to_string(year));
    return y;
  };
  // The rows hold plain pointers to the two dialogs opened above, which stay alive until the test
  // ends. Entries are compared in order, and each list must start on "(beliebig)".
  const struct {
    QWidget* dialog;
    int id;
    Entries_ entries;
  } lists[] = {
      {w.get(), kPriceFrom, pricesFrom},   {w.get(), kPriceTo, pricesTo},     {w.get(), kWeightFrom, weightsFrom},
      {w.get(), kWeightTo, weightsTo},     {w.get(), kLengthFrom, lengths},   {w.get(), kLengthTo, lengths},
      {w.get(), kBerths, eight},           {w.get(), kPayload, payloads},     {w.get(), kRegFromW, years(1960)},
      {w.get(), kRegToW, years(1960)},     {r.get(), kPriceFrom, pricesFrom}, {r.get(), kPriceTo, pricesTo},
      {r.get(), kWeightFrom, weightsFrom}, {r.get(), kWeightTo, weightsTo},   {r.get(), kLengthFrom, lengths},
      {r.get(), kLengthTo, lengths},       {r.get(), kBerths, eight},         {r.get(), kSeats, eight},
      {r.get(), kPayloadR, payloads},      {r.get(), kRegFromR, years(1983)}, {r.get(), kRegToR, years(1983)},
      {r.get(), kHeightFrom, {"(beliebig)", "200 cm", "225 cm", "250 cm", "275 cm", "300 cm", "350 cm", "400 cm"}},
      {r.get(), kHeightTo, {"(beliebig)", "200 cm", "225 cm", "250 cm", "275 cm", "300 cm", "350 cm", "400 cm"}},
      {r.get(), kPowerFrom, {"(beliebig)", "63 kW", "85 kW", "99 kW", "114 kW"}},
      {r.get(), kPowerTo, {"(beliebig)", "63 kW", "85 kW", "99 kW", "114 kW"}},
      {r.get(), kKmFrom,
       {"(beliebig)", "5.000", "10.000", "20.000", "30.000", "50.000", "70.000", "100.000", "150.000", "200.000"}},
      {r.get(), kFuel, {"(beliebig)", "Diesel", "Benzin", "Autogas (LPG)", "Sonstige"}},
      {r.get(), kGearbox, {"(beliebig)", "Automatikgetriebe", "Halbautomatik", "manuelle Schaltung"}},
      {r.get(), kRadius, {"(beliebig)", "20", "50", "100", "150"}},
  };
  for (const auto& l : lists) {
    EXPECT_EQ(Entries(l.dialog, l.id), l.entries) << l.id;
    EXPECT_EQ(Shown(l.dialog, l.id), "(beliebig)") << l.id;
  }
  EXPECT_EQ(Entries(r.get(), kKmTo), Entries(r.get(), kKmFrom));
}

TEST_F(CaraworldDialogs, UntouchedNewDialogsGiveTheDefaultRecords) {
  for (bool motorhomes : {false, true}) {
    ResetHost();
    const std::unique_ptr<AgentDialog> d =
        motorhomes ? std::unique_ptr<AgentDialog>(Open<dlg_caraworld_reisemobile>())
                   : std::unique_ptr<AgentDialog>(Open<dlg_caraworld_wohnwagen>());
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    const suchparameter& a = *host.agents[0];
    // The name is made from make and series with a blank between them, and both still stand on
    // "(beliebig)".
    EXPECT_EQ(a.Agentname, "(beliebig) (beliebig)");
    // The pointers lead into the filed record in the host, so they are valid only until the next
    // round resets it. The motorhome form adds the fields that it alone shows.
    std::vector<const std::string*> texts{&a.Marke,        &a.Model,        &a.Preisvon,      &a.Preisbis,
                                          &a.pairBond1Von, &a.GesammtGewichtvon, &a.GesammtGewichtbis,
                                          &a.pairBond3Von, &a.pairBond3Bis, &a.Variante2,     &a.EZvon, &a.EZbis};
    if (motorhomes)
      for (const std::string* t : {&a.kmvon, &a.kmbis, &a.kwvon, &a.kwbis, &a.Kraftstoff, &a.Getriebe, &a.Sitzebis,
                                   &a.pairBond2Von, &a.pairBond2Bis, &a.PLZUmkreis})
        texts.push_back(t);
    for (const std::string* t : texts) EXPECT_EQ(*t, "(beliebig)") << motorhomes;
    // The motorhome flags are checked for the caravan record too: they must be 0 there as well,
    // not left unset.
    for (Flag f : {&suchparameter::NurHaendler, &suchparameter::NurPrivat, &suchparameter::Neufahrzeug,
                   &suchparameter::Gebrauchtanzeigen, &suchparameter::ABS, &suchparameter::ASR, &suchparameter::BSS,
                   &suchparameter::ESP, &suchparameter::Platzhalter1, &suchparameter::Platzhalter2,
                   &suchparameter::Platzhalter3, &suchparameter::Platzhalter4, &suchparameter::Platzhalter5,
                   &suchparameter::DoSendEmail})
      EXPECT_EQ(a.*f, 0) << motorhomes;
    EXPECT_EQ(a.DoShowBallon, 1);
    EXPECT_EQ(a.DoPlaySound, 1);
    // The post code starts as an empty text, while the radius belonging to it starts on the list
    // entry "(beliebig)".
    EXPECT_EQ(a.PLZ, "");
    EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
    EXPECT_EQ(a.Boerse, motorhomes ? "Caraworld (Wohn- und Reisemobile)" : "Caraworld (Wohnwagen und Caravans)");
  }
}

TEST_F(CaraworldDialogs, ADefaultNameFollowsTheNewMakeAndTheColourButtonColoursTheAgent) {
  suchparameter stored = Stored("CARAWW0001");
  stored.Model = "Azur";
  // This name is exactly make, blank and series, which marks it as a default name that may follow
  // a new choice. In the caravan test above, the name "Knaus" differed from that pattern and was
  // kept when the make changed.
  stored.Agentname = "Knaus Tabbert Azur";
  host.agents = agents;
  // The host answers the colour button with this value, so it has to be set before the click.
  host.pickedColour = 0x00FF00;
  const auto d = Open<dlg_caraworld_wohnwagen>(&stored);
  Put(d.get(), kMake, "Adria");
  Put(d.get(), kSeries, "Action");
  FindControl<QPushButton>(d.get(), kColour)->click();
  d->OnOK();
  EXPECT_EQ(Filed(*d).Agentname, "Adria Action");
  EXPECT_EQ(Filed(*d).Agentenfarbe, 0x00FF00u);
}

TEST_F(CaraworldDialogs, Screenshots) {
  const suchparameter caravan = Stored("CARAWW0001");
  const suchparameter home = Stored("CARARM0001");
  // The dialog is a temporary that lives until the end of the statement, so the pointer stays
  // valid for the whole call.
  Screenshot(Open<dlg_caraworld_wohnwagen>(&caravan).get(), "dlg_caraworld_wohnwagen.png");
  Screenshot(Open<dlg_caraworld_reisemobile>(&home).get(), "dlg_caraworld_reisemobile.png");
}
