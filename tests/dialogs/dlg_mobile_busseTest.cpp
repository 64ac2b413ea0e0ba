// The Mobile bus dialog offscreen on a recording host: the bus agent of the
// test agent file in every control, the default record, a changed form in
// the record and the bridge parameters, the seller list over three flags,
// the single-choice colour boxes, the spare equipment flags through the agent
// file store, the capitalised sticker in the feed filter, the bus's own
// lists, the country check, and a screenshot.
#include "MobileTruckDialogFixture.h"
#include "agents/AgentenManager.h"
#include "core/ChoiceList.h"
#include "dialogs/mobile_trucks/dlg_mobile_busse.h"
#include "feeds/AgentSnapshot.h"
#include "feeds/CarContainerFilterBase.h"
#include "feeds/FilterVehicle.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

using namespace mobile_truck_tests;

namespace {

using MobileBusDialog = MobileTruckDialogTest<dlg_mobile_busse>;
// The number is taken from the dialog class, so the tests follow if the control gets another ID.
constexpr int kSeller = dlg_mobile_busse::kSellerId;

}  // namespace

TEST_F(MobileBusDialog, TheBindingTableNamesRealFieldsAndFitsItsRules) {
  EXPECT_EQ(CheckBindingTable(dlg_mobile_busse::Bindings()), std::vector<std::string>{});
}

TEST_F(MobileBusDialog, TheFileAgentShowsEveryFieldAndIsFiledAsShown) {
  // "0" in kmvon is a real list text and not an unset value, which would be "(beliebig)". The
  // upper mileage uses the other form: kmbis is empty and genaukmbis holds the typed 450000.
  // Prices follow the same pattern.
  const FieldValue stored[] = {
      {"Marke", "Setra"}, {"Model", "S 515"}, {"Fahrzeugart", "Reisebus"}, {"Aufbau", "50-59"},
      {"Schadstoffklasse", "EURO 6"}, {"Feinstaubplakette", "Grün"}, {"Klimatisierung", "Klimaautomatik"},
      {"Preisvon", "22.500"}, {"genauPreisbis", "95000"}, {"Preisbis", ""}, {"EZvon", "2014"},
      {"kwvon", "279 kW (379 PS)"}, {"kwbis", "309 kW (420 PS)"}, {"kmvon", "0"}, {"kmbis", ""},
      {"genaukmbis", "450000"}, {"Kraftstoff", "Erdgas (CNG)"}, {"Getriebe", "Automatik"},
      {"Unfallfahrzeug", "Auch anzeigen"}, {"Land", "Deutschland"}, {"PLZ", "80331"}, {"PLZUmkreis", "250"},
      {"AlterderAnzeige", "3 Tage"}, {"Farbe", "gelb"}, {"Metallic", "1"}, {"Toilette", "1"}, {"Bordkueche", "1"},
      {"Platzhalter2", "1"}, {"Intarder", "1"}, {"NurPrivat", "1"}, {"DoPlaySound", "0"},
      {"emailRecipient", "bus@example.de"},
  };
  const suchparameter agent = FileAgent("MOBBUS0001", stored);
  const auto d = Open(&agent);
  // Several fields have no text box of their own: the colour "gelb" shows as a ticked box,
  // Platzhalter2 as box 1273, and NurPrivat as the entry "Privatanbieter" in the seller list.
  const ShownField shown[] = {
      {1121, "Busse"}, {1004, "Setra"}, {1159, "S 515"}, {1026, "Reisebus"}, {1024, "50-59"}, {1034, "EURO 6"},
      {1041, "Grün"}, {1019, "Klimaautomatik"}, {1009, "22.500"}, {1010, "95000"}, {1012, "2014"},
      {1015, "279 kW (379 PS)"}, {1016, "309 kW (420 PS)"}, {1031, "0"}, {1032, "450000"},
      {1018, "Erdgas (CNG)"}, {1047, "Automatik"}, {1028, "Auch anzeigen"}, {1081, "80331"}, {1080, "250 km"},
      {1030, "3 Tage"}, {1337, "1"}, {1105, "1"}, {1086, "1"}, {1271, "1"}, {1273, "1"}, {1272, "0"},
      {1090, "1"}, {kSeller, "Privatanbieter"}, {1094, "1"}, {1752, "0"}, {1453, "bus@example.de"},
  };
  ExpectShown(d.get(), shown);
  EXPECT_EQ(FromQString(Ctl<CColorStatic>(d.get(), 1042)->text()), "PLZ (München)");
  // The radius box can be used at once because the agent brings a post code; in a new dialog it
  // starts disabled.
  EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  ExpectRecord(Last(), stored);
  // The seller entry is written back as three flags, so the two that were not chosen have to be
  // "0" as well.
  ExpectRecord(Last(), std::initializer_list<FieldValue>{
                           {"Boerse", "Mobile (Busse)"}, {"NurHaendler", "0"}, {"Firmenfahrzeuge", "0"}});
}

TEST_F(MobileBusDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const suchparameter& a = UntouchedRecord();
  ExpectRecord(a, kCommonDefaults);
  // Each mileage and power bound has a list text and a genau number, and an unset one is
  // "(beliebig)" together with "-1". Kategorie stays empty, since the bus dialog offers no choice
  // for it.
  const FieldValue own[] = {
      {"kmvon", "(beliebig)"}, {"genaukmvon", "-1"}, {"kmbis", "(beliebig)"}, {"genaukmbis", "-1"},
      {"kwvon", "(beliebig)"}, {"genaukwvon", "-1"}, {"kwbis", "(beliebig)"}, {"genaukwbis", "-1"},
      {"Fahrzeugart", "(beliebig)"}, {"Aufbau", "(beliebig)"}, {"Unfallfahrzeug", "Nicht anzeigen"},
      {"Farbe", "(beliebig)"}, {"Kategorie", ""}, {"NurHaendler", "0"}, {"NurPrivat", "0"},
      {"Firmenfahrzeuge", "0"}, {"Feinstaubplakette", "(beliebig)"}, {"Boerse", "Mobile (Busse)"},
      {"Platzhalter1", "0"}, {"Platzhalter2", "0"}, {"Platzhalter3", "0"}, {"TV", "0"}, {"Retarder", "0"},
  };
  ExpectRecord(a, own);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
}

TEST_F(MobileBusDialog, AChangedFormReachesTheRecordAndTheBridgeParameters) {
  const auto d = Open();
  // The two mileages are the same number in two spellings. "100000" is not a list text, so it goes
  // to genaukmvon and leaves kmvon empty; "100.000" is one, so it goes to kmbis and genaukmbis
  // stays "-1". The power "250" is treated like the first.
  const PutField typed[] = {
      {1004, "Neoplan"}, {1026, "Reisebus"}, {1024, "10-19"}, {1009, "500"}, {1031, "100000"},
      {1032, "100.000"}, {1015, "96 kW (131 PS)"}, {1016, "250"}, {1041, "Gelb"}, {kSeller, "Händler"},
      {1081, "80331"}, {1080, "75 km"},
  };
  PutAll(d.get(), typed);
  // One box can set two fields: 1090 files both Intarder and Retarder, and 1079 files both
  // Platzhalter3 and TV. A change to either box has to keep its pair together.
  for (int id : {1272, 1273, 1079, 1090, 1271, 1086, 1045}) Tick(d.get(), id, true);
  d->OnOK();
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const FieldValue record[] = {
      {"Fahrzeugart", "Reisebus"}, {"Aufbau", "10-19"}, {"Preisvon", "500"}, {"genauPreisvon", "-1"},
      {"kmvon", ""}, {"genaukmvon", "100000"}, {"kmbis", "100.000"}, {"genaukmbis", "-1"},
      {"kwbis", ""}, {"genaukwbis", "250"}, {"Feinstaubplakette", "Gelb"}, {"NurHaendler", "1"},
      {"NurPrivat", "0"}, {"Platzhalter1", "1"}, {"Platzhalter2", "1"}, {"Platzhalter3", "1"},
      {"Bordkueche", "1"}, {"Toilette", "1"}, {"Kategorie", ""}, {"Intarder", "1"}, {"Retarder", "1"},
      {"TV", "1"},
  };
  ExpectRecord(Last(), record);
  const auto bridge = Bridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->Classification, "Bus");
  EXPECT_EQ(bridge->Category, std::vector<std::string>{"Coach"});
  EXPECT_FALSE(bridge->Make.empty());
  // "10-19" is split at the dash into the two seat bounds.
  EXPECT_EQ(bridge->NumSeats_min, "10");
  EXPECT_EQ(bridge->NumSeats_max, "19");
  // Both spellings arrive as the same bare number, whichever field held them.
  EXPECT_EQ(bridge->Mileage_min, "100000");
  EXPECT_EQ(bridge->Mileage_max, "100000");
  EXPECT_EQ(bridge->Power_max, "250");
  EXPECT_EQ(bridge->SellerType, "DEALER");
  // The spare flags come out under proper names: the cold box, the sleeping seats and the TV are
  // ordinary features for the bridge.
  for (const char* key : {"COLDSTORE", "SLEEP_SEATS", "KITCHEN", "WC", "ABS", "TV", "RETARDER"})
    EXPECT_TRUE(HasFeature(*bridge, key)) << key;
  EXPECT_FALSE(HasFeature(*bridge, "ESP"));
  EXPECT_EQ(bridge->Zipcode, "80331");
  EXPECT_EQ(bridge->Ambit_radius, "75");
}

// The seller list over three flags: the last flag set picks the entry; OK
// sets the flag of the chosen entry alone.
TEST_F(MobileBusDialog, SellerFlags) {
  // The three flags as stored in the agent, and the entry the seller list must show for them.
  struct Load {
    const char* dealer;
    const char* owner;
    const char* company;
    const char* shown;
  };
  // The order of precedence can be read from the mixed cases: owner wins over dealer ("1", "1",
  // "0" shows "Privatanbieter"), and company wins over both.
  for (const Load& c : {Load{"0", "0", "0", "(beliebig)"}, Load{"1", "0", "0", "Händler"},
                        Load{"0", "1", "0", "Privatanbieter"}, Load{"0", "0", "1", "Firmenfahrzeuge"},
                        Load{"1", "1", "0", "Privatanbieter"}, Load{"1", "0", "1", "Firmenfahrzeuge"},
                        Load{"1", "1", "1", "Firmenfahrzeuge"}}) {
    const FieldValue stored[] = {{"NurHaendler", c.dealer}, {"NurPrivat", c.owner}, {"Firmenfahrzeuge", c.company}};
    const suchparameter agent = FileAgent("MOBBUS0001", stored);
    // The temporary dialog lives until the end of this statement, long enough for Shown to read
    // the box.
    EXPECT_EQ(Shown(Open(&agent).get(), kSeller), c.shown) << c.dealer << c.owner << c.company;
  }
  // The reverse direction: the entry chosen in the list, and the three flags that must be filed
  // for it.
  struct Save {
    const char* entry;
    FieldValue flags[3];
  };
  for (const Save& c :
       {Save{"(beliebig)", {{"NurHaendler", "0"}, {"NurPrivat", "0"}, {"Firmenfahrzeuge", "0"}}},
        Save{"Händler", {{"NurHaendler", "1"}, {"NurPrivat", "0"}, {"Firmenfahrzeuge", "0"}}},
        Save{"Privatanbieter", {{"NurHaendler", "0"}, {"NurPrivat", "1"}, {"Firmenfahrzeuge", "0"}}},
        Save{"Firmenfahrzeuge", {{"NurHaendler", "0"}, {"NurPrivat", "0"}, {"Firmenfahrzeuge", "1"}}}}) {
    // The size check below expects a single record, so each entry starts with an empty host.
    host = RecordingAgentDialogHost();
    // Opened on an agent with every flag set: OK keeps only the chosen one.
    const FieldValue all[] = {{"NurHaendler", "1"}, {"NurPrivat", "1"}, {"Firmenfahrzeuge", "1"}};
    const suchparameter agent = FileAgent("MOBBUS0001", all);
    const auto d = Open(&agent);
    Put(d.get(), kSeller, c.entry);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    ExpectRecord(Last(), c.flags);
  }
  // The whole list is compared, so an added, missing or reordered entry fails here too.
  EXPECT_EQ(Entries(Open().get(), kSeller),
            (std::vector<std::string>{"(beliebig)", "Händler", "Privatanbieter", "Firmenfahrzeuge"}));
}

TEST_F(MobileBusDialog, ColourClicksLeaveOneBox) {
  const auto d = Open();
  Tick(d.get(), 1342, true);  // Rot
  Tick(d.get(), 1347, true);  // Blau
  Tick(d.get(), 1339, true);  // Grau
  // Each tick clears the box ticked before it, so of the three clicks only the last, grey, is
  // left.
  for (const ShownField& f : {ShownField{1342, "0"}, ShownField{1347, "0"}, ShownField{1339, "1"}})
    EXPECT_EQ(Shown(d.get(), f.id), f.shown) << f.id;
  d->OnOK();
  // Colours are filed in lower case, although the boxes carry capitalised names.
  EXPECT_EQ(Last().Farbe, "grau");
  // Clearing the ticked box means any colour; a capitalised name ticks none.
  const FieldValue stored[] = {{"Farbe", "Blau"}};
  const suchparameter agent = FileAgent("MOBBUS0001", stored);
  const auto e = Open(&agent);
  // The stored "Blau" does not match the lower-case name, so the dialog starts with no colour and
  // does not show a wrong one.
  EXPECT_EQ(e->GetFarbe(), "(beliebig)");
  Tick(e.get(), 1338, true);  // Gold
  Tick(e.get(), 1338, false);
  e->OnOK();
  // The host was not reset, so it now holds two records; this one comes from the second dialog.
  EXPECT_EQ(Last().Farbe, "(beliebig)");
}

// Cold box, sleeping seats and TV live in spare flags: they survive the
// agent file and reopen ticked.
TEST_F(MobileBusDialog, SpareEquipmentFlagsSurviveTheAgentFile) {
  const auto d = Open();
  Put(d.get(), 1121, "Reisebus mit Extras");
  for (int id : {1272, 1273, 1079}) Tick(d.get(), id, true);
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  TempDir dir;
  const std::string file = (dir.path() / "busse.suchparameter").string();
  // SaveSearchParameterFile returns the content and the test writes it, while loading takes the
  // path and reads the file itself.
  ASSERT_TRUE(AtomicWriteFile(file, AgentenManager(host.agents).SaveSearchParameterFile()));
  AgentArray loaded;
  // The manager works on the array it is given, so the agents are still in loaded after the
  // temporary manager is gone.
  ASSERT_TRUE(AgentenManager(loaded).LoadSearchParameterFile(file));
  ASSERT_EQ(loaded.size(), 1u);
  ExpectRecord(*loaded[0], std::initializer_list<FieldValue>{
                               {"Platzhalter1", "1"}, {"Platzhalter2", "1"}, {"Platzhalter3", "1"},
                               {"Platzhalter4", "0"}, {"Boerse", "Mobile (Busse)"}});
  // The dialog is opened on the loaded copy, not on the agent in the host, so the ticks must have
  // come through the file.
  const auto e = Open(loaded[0].get());
  for (int id : {1272, 1273, 1079}) EXPECT_EQ(Shown(e.get(), id), "1") << id;
  EXPECT_EQ(Shown(e.get(), 1121), "Reisebus mit Extras");
}

// The stored sticker is capitalised; the feed filter compares colour words
// without case.
TEST_F(MobileBusDialog, ACapitalisedStickerPassesTheFeedFilter) {
  const auto d = Open();
  Put(d.get(), 1041, "Gelb");
  d->OnOK();
  ASSERT_EQ(Last().Feinstaubplakette, "Gelb");
  // The filter does not read the agent directly. The filed record is first turned into criteria,
  // here with a default ignore configuration.
  const AgentCriteria criteria = PrepareAgentCriteria(host.agents.back(), IgnoreConfig{});
  struct Case {
    const char* vehicleSticker;
    bool pass;
  };
  // The agent's "Gelb" works as a lower limit: yellow passes in either spelling, the better green
  // passes too, and red is refused.
  for (const Case& c : {Case{"gelb", true}, Case{"Gelb", true}, Case{"grün", true}, Case{"rot", false}}) {
    VehicleDetails vehicle;
    vehicle.emissionSticker = c.vehicleSticker;
    // Both variables are handed to the check to be written, and they start fresh for each vehicle,
    // so a refusal cannot carry over to the next one.
    bool pass = true;
    std::string reason;
    CarContainerFilterBase::CheckSticker(criteria, FilterVehicle(vehicle), pass, reason);
    EXPECT_EQ(pass, c.pass) << c.vehicleSticker << " " << reason;
  }
}

TEST_F(MobileBusDialog, TheBusListsAreItsOwn) {
  const auto d = Open();
  const auto prices = Entries(d.get(), 1009);
  const auto pricesTo = Entries(d.get(), 1010);
  // Index 0 is left to the entry for any price, so prices[1] is the first real amount. The upper
  // list is one entry longer and ends at 90.000, where the lower one ends at 80.000.
  EXPECT_EQ(prices.size(), 30u);
  EXPECT_EQ(pricesTo.size(), 31u);
  EXPECT_EQ(prices[1], "500");
  EXPECT_EQ(pricesTo.back(), "90.000");
  EXPECT_EQ(prices.back(), "80.000");
  // The step 45.000 is missing from both price lists, and filling the gap would break this check.
  for (const auto& list : {prices, pricesTo}) EXPECT_EQ(std::count(list.begin(), list.end(), "45.000"), 0);
  EXPECT_EQ(Entries(d.get(), 1015).back(), "279 kW (379 PS)");
  EXPECT_EQ(Entries(d.get(), 1016).back(), "309 kW (420 PS)");
  // The lower mileage list has one entry more than the upper one. It offers "0" directly after the
  // first entry, where the upper list begins with 10.000.
  EXPECT_EQ(Entries(d.get(), 1031).size(), 18u);
  EXPECT_EQ(Entries(d.get(), 1031)[1], "0");
  EXPECT_EQ(Entries(d.get(), 1032).size(), 17u);
  EXPECT_EQ(Entries(d.get(), 1032)[1], "10.000");
  EXPECT_EQ(Entries(d.get(), 1041), (std::vector<std::string>{"(beliebig)", "Grün", "Gelb", "Rot", "keine"}));
  EXPECT_EQ(Entries(d.get(), 1024).size(), 9u);
  EXPECT_EQ(Entries(d.get(), 1018).size(), 10u);
  // The sorted make list keeps "(beliebig)" on top.
  const auto makes = Entries(d.get(), 1004);
  // With more than two entries there are at least two names behind the first, so the order check
  // below has something to compare and begin() + 1 is valid.
  ASSERT_GT(makes.size(), 2u);
  EXPECT_EQ(makes.front(), "(beliebig)");
  EXPECT_TRUE(std::is_sorted(makes.begin() + 1, makes.end(), [](const std::string& a, const std::string& b) {
    return ListOrderLess(a, b);
  }));
  // The mileage "0" chosen is a list text.
  host = RecordingAgentDialogHost();
  // The dialog opened at the top is still in use. The host was assigned in place, so the dialog
  // files into the same, now emptied, object.
  Put(d.get(), 1031, "0");
  d->OnOK();
  ExpectRecord(Last(), std::initializer_list<FieldValue>{{"kmvon", "0"}, {"genaukmvon", "-1"}});
}

TEST_F(MobileBusDialog, SeatsComeBackAsSaved) {
  // "70-" has no upper end, and its dash has to survive both the filing and the search for the
  // entry.
  for (const char* seats : {"1-10", "10-19", "70-"}) {
    host = RecordingAgentDialogHost();
    EXPECT_EQ(RoundTrip(1024, seats), seats);
  }
}

// A post code searches in Germany only; typing a post code selects
// "Deutschland", so the other country is chosen after it.
TEST_F(MobileBusDialog, CountryCheck) {
  struct Case {
    const char* postCode;
    const char* country;
    bool refused;
  };
  // A single blank already counts as a post code and is refused for Switzerland, whereas an empty
  // box lets Austria through. The four digits of "1234" are filed for Germany, so this check looks
  // at the country and not at the length.
  for (const Case& c : {Case{"12345", "Österreich", true}, Case{" ", "Schweiz", true}, Case{"", "Österreich", false},
                        Case{"12345", "Deutschland", false}, Case{"1234", "Deutschland", false}}) {
    host = RecordingAgentDialogHost();
    host.agents = agents;
    const auto d = Open();
    // With the country put first, the post code would switch it back to "Deutschland" and the
    // refusals could not be reached.
    Put(d.get(), 1081, c.postCode);
    Put(d.get(), 1173, c.country);
    d->OnOK();
    // The dialog is a new one, so a filed agent adds one to the list, and a refused one leaves the
    // count as it was.
    EXPECT_EQ(host.agents.size(), agents.size() + (c.refused ? 0 : 1)) << c.postCode << "/" << c.country;
    if (c.refused) {
      // The host records a message as title and text joined by a bar.
      EXPECT_EQ(host.messages,
                std::vector<std::string>{"Ungültige Eingabe|Eine Postleitzahl-Suche ist nur in Deutschland möglich."});
      EXPECT_TRUE(host.started.empty());
    } else {
      EXPECT_EQ(Last().Land, c.country);
    }
  }
}

// A post code deleted after a radius was chosen takes the radius with it.
TEST_F(MobileBusDialog, ADeletedPostCodeLeavesNoRadius) {
  const auto d = Open();
  // Without a post code the radius has no centre, so the box opens disabled and is released by the
  // post code put below.
  EXPECT_FALSE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  Put(d.get(), 1081, "80331");
  EXPECT_TRUE(Ctl<QComboBox>(d.get(), 1080)->isEnabled());
  Put(d.get(), 1080, "50 km");
  Put(d.get(), 1081, "");
  d->OnOK();
  // The radius is not filed as the "50" chosen before, nor left empty: the text for no radius is
  // "kein".
  ExpectRecord(Last(), std::initializer_list<FieldValue>{{"PLZ", ""}, {"PLZUmkreis", "kein"}});
}

TEST_F(MobileBusDialog, Screenshot) {
  // The name "blau" is in lower case because a capitalised one would leave the colour boxes clear
  // in the picture.
  const FieldValue stored[] = {{"PLZ", "80331"}, {"Farbe", "blau"}, {"ABS", "1"}, {"NurHaendler", "1"}};
  const suchparameter agent = FileAgent("MOBBUS0001", stored);
  const auto d = Open(&agent);
  Screenshot(*d, "dlg_mobile_busse.png");
}

// The bus dialog runs its OK inside the kit's error handler: a failing step
// shows its message, logs nothing away and leaves the agent list as it was.
TEST_F(MobileBusDialog, AFailingStepKeepsTheDialogOpenAndTheListUntouched) {
  host.agents = agents;
  // The host now throws in one of the steps that OK goes through, and the dialog has to catch that
  // itself.
  host.throwInDerive = true;
  const auto d = Open();
  Put(d.get(), 1121, "Reisebus");
  d->OnOK();
  EXPECT_EQ(host.messages, std::vector<std::string>{"Fehler|Schritt fehlgeschlagen"});
  EXPECT_EQ(host.agents.size(), agents.size());
  EXPECT_TRUE(host.started.empty());
  // An empty result ID tells the caller that nothing was filed, so it must not be set before the
  // steps that can fail are done.
  EXPECT_TRUE(d->ResultId().empty());
  // The next try goes through.
  host.throwInDerive = false;
  // The old message is removed so that the check after the second OK sees the second try alone.
  host.messages.clear();
  // This is the same dialog object with its form still filled in, so the failed try must not have
  // left it in a state that blocks another OK.
  d->OnOK();
  EXPECT_TRUE(host.messages.empty());
  // Exactly one agent is added over both tries, so the failed one left no half-filed record
  // behind.
  EXPECT_EQ(host.agents.size(), agents.size() + 1);
}
