// The vehicle actions against recording neighbours: the route page, parking
// within the Parkdeck limit, the hit information on a fixed clock, pricing
// with its log lines and the contract without a vehicle.
#include "actions/VehicleActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "config/RecordSettings.h"
#include "core/Suchparameter.h"
#include "platform/Clock.h"
#include "VehicleActionFakes.h"

namespace {

// Wires one set of actions to the recording neighbours. googletest builds a new fixture for each
// test, so records carry over only between the cases looped within one test.
class VehicleActionsTest : public ::testing::Test {
 protected:
  VehicleActionsTest() : actions(host, settings) {
    VehicleActionNeighbours n;
    n.parkdeck = &parkdeck;
    n.parkdeckWindow = &parkdeckWindow;
    n.pricing = &pricing;
    n.contract = &contract;
    actions.SetNeighbours(n);
    // The log function captures `this` and appends to `pricingLog`, so a test sees the lines in
    // the order they were written.
    actions.SetPricingLog([this](const std::string& line) { pricingLog.push_back(line); });
  }
  // An empty Parkdeck window and no messages; the Parkdeck holds only
  // `activeBefore` other entries.
  void StartAgain(int activeBefore) {
    // Status texts, URLs, pricing cells, the log and the recorded Parkdeck calls are left alone
    // here; a looping test that compares one of them has to clear it itself.
    parkdeck.entries.clear();
    parkdeck.activeBefore = activeBefore;
    parkdeckWindow.calls.clear();
    host.messages.clear();
  }
  ApplicationConfig settings;
  RecordingActionHost host;
  FakeParkdeck parkdeck;
  FakeParkdeckWindow parkdeckWindow;
  FakePricingDialog pricing;
  FakeContract contract;
  std::vector<std::string> pricingLog;
  // Declared last because members are built in declaration order: the host and the settings handed
  // to its constructor must exist before it, and they are destroyed after it.
  VehicleActions actions;
};

// ---- Route planning ----

TEST_F(VehicleActionsTest, RouteUrlEncodesBothPlacesWithBlanksAsPlus) {
  // Set once for all cases. The settings are changed after the actions were built, and the URL
  // still has to follow them, so they are read at the time of the call.
  settings.SetText(&ApplicationConfig::EigeneAdresseStadt, "Bad Homburg");
  // The origin is street, zip and city joined by blanks before encoding. An empty zip keeps both
  // of its blanks, so "Weg 1", "" and "Bad Homburg" give "Weg+1++Bad+Homburg".
  struct Case {
    std::string street, zip, destination, origin, daddr;
  } cases[] = {
      // A location of three words: every blank becomes "+".
      {"Hauptweg 5", "61348", "Frankfurt am Main", "Hauptweg+5+61348+Bad+Homburg", "Frankfurt+am+Main"},
      // Umlauts as UTF-8, query characters escaped, a real "+" kept apart from the blanks.
      {"Öhringer Str. 1", "61348", "Groß-Gerau", "%C3%96hringer+Str.+1+61348+Bad+Homburg", "Gro%C3%9f-Gerau"},
      {"Weg 1", "", "A&B=C #2", "Weg+1++Bad+Homburg", "A%26B%3DC+%232"},
      {"Weg 1", "61348", "Sinn+Hof?x", "Weg+1+61348+Bad+Homburg", "Sinn%2BHof%3Fx"},
  };
  for (const Case& c : cases) {
    settings.SetText(&ApplicationConfig::EigeneAdresseStrasse, c.street);
    settings.SetText(&ApplicationConfig::EigeneAdressePLZ, c.zip);
    // Cleared for each case so that the size check below proves exactly one page per call.
    host.urls.clear();
    EXPECT_TRUE(actions.ShowRoute(c.destination)) << c.destination;
    ASSERT_EQ(host.urls.size(), 1u) << c.destination;
    EXPECT_EQ(host.urls[0], "http://maps.google.de/maps?f=d&hl=de&geocode=&saddr=" + c.origin + "&daddr=" + c.daddr);
  }
  EXPECT_TRUE(host.messages.empty());
}

// Zip and city are filled in, so the missing street alone must be enough to refuse the route. The
// false result goes together with no URL opened.
TEST_F(VehicleActionsTest, RouteWithoutOwnStreetShowsTheMessageOnly) {
  settings.SetText(&ApplicationConfig::EigeneAdressePLZ, "61348");
  settings.SetText(&ApplicationConfig::EigeneAdresseStadt, "Bad Homburg");
  EXPECT_FALSE(actions.ShowRoute("Frankfurt am Main"));
  EXPECT_TRUE(host.urls.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Funktion nicht möglich!");
  EXPECT_EQ(host.messages[0].text, "Für eine Routenplanung müssen Sie Ihren Standort in den Optionen eintragen.");
  EXPECT_EQ(host.messages[0].extraHeight, 20);
}

// ---- Parking ----

TEST_F(VehicleActionsTest, ParkingStopsAtTheLimitWithOneMessage) {
  // Traced for {195, 10}: the count before each vehicle runs 195, 196 and so on to 199, which lets
  // five in. The sixth meets 200, shows the message and ends the loop, so the other four bring no
  // further messages.
  struct Case {
    int activeBefore, selected, parked;
    bool message;
  } cases[] = {
      {195, 10, 5, true},   // tested before each vehicle, not once before the loop
      {200, 10, 0, true},   // full: nothing
      {199, 1, 1, false},   // the 200th entry is allowed
      {0, 3, 3, false},
      {250, 2, 0, true},    // a Parkdeck past the limit (an older file) takes nothing either
  };
  for (const Case& c : cases) {
    StartAgain(c.activeBefore);
    CarContainerArray selected;
    // The ids count up from 0, which makes the keys distinct, so no vehicle is refused as a
    // duplicate, and lets the AUTOID check below prove the order.
    for (int i = 0; i < c.selected; ++i) selected.push_back(TestVehicle(std::to_string(i)));

    EXPECT_EQ(actions.ParkVehicles(selected), c.parked) << c.activeBefore << "/" << c.selected;
    // Has to be an ASSERT: the loop after it indexes `entries` up to `c.parked` and would read
    // past the end if fewer had been parked.
    ASSERT_EQ(parkdeck.entries.size(), static_cast<std::size_t>(c.parked));
    // In the order given.
    for (int i = 0; i < c.parked; ++i) EXPECT_EQ(parkdeck.entries[i]->AUTOID, "L" + std::to_string(i));
    ASSERT_EQ(host.messages.size(), c.message ? 1u : 0u) << c.activeBefore;
    if (c.message) {
      EXPECT_EQ(host.messages[0].caption, "Fahrzeug parken");
      EXPECT_EQ(host.messages[0].text, "Es befindet sich schon die maximale\nAnzahl von Fahrzeugen im Parkplatz.");
      EXPECT_EQ(host.messages[0].extraHeight, 20);
    }
    // The status text says what the last step did.
    const std::string last = c.message ? "Parkplatz voll" : c.parked ? "Fahrzeug geparkt" : "";
    EXPECT_EQ(host.statusTexts.empty() ? std::string() : host.statusTexts.back(), last) << c.activeBefore;
    // StartAgain leaves the status texts, and the next case would otherwise read this one's last
    // text.
    host.statusTexts.clear();
    // The list is filled once per command, however many vehicles were parked, and not at all when
    // none was.
    EXPECT_EQ(parkdeckWindow.calls, c.parked ? std::vector<std::string>{"FillList"} : std::vector<std::string>{});
  }
}

// A duplicate is skipped with a message but does not end the loop, unlike a full Parkdeck. The
// second call meets vehicle 7, parks 8 and meets 7 again: it returns 1 and leaves two entries and
// two messages.
TEST_F(VehicleActionsTest, AVehicleParkedAlreadyIsReportedAndKeptOnce) {
  const CarContainerPtr astra = TestVehicle("7");
  EXPECT_EQ(actions.ParkVehicles({astra}), 1);
  // Parked again, and twice in one selection.
  EXPECT_EQ(actions.ParkVehicles({astra, TestVehicle("8"), astra}), 1);
  ASSERT_EQ(parkdeck.entries.size(), 2u);
  EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"Fahrzeug geparkt", "Fahrzeug bereits geparkt",
                                                        "Fahrzeug geparkt", "Fahrzeug bereits geparkt"}));
  ASSERT_EQ(host.messages.size(), 2u);
  for (const ShownMessage& m : host.messages) {
    EXPECT_EQ(m.caption, "Fahrzeug parken");
    EXPECT_EQ(m.text, "Das Fahrzeug\n\nOpel Astra 7\n\nist schon im Parkplatz.");
    EXPECT_EQ(m.extraHeight, 40);
  }
  // A removed entry no longer counts: the vehicle can be parked again.
  actions.RemoveFromParkdeck(astra->detailurl.str());
  // Each park command that parked saved once; the removal saves too.
  EXPECT_EQ(parkdeck.calls, (std::vector<std::string>{"Save", "Save", "Remove " + astra->detailurl.str(), "Save"}));
  // Succeeds only because the removal above used the same key that parking gave the record. No
  // detail URL function is set here, so that key is the vehicle's own `detailurl`.
  EXPECT_TRUE(actions.ParkVehicle(astra.get()));
  // The list now holds three records: the removed 7, which is inactive, then 8 and the new 7. Two
  // of them count.
  EXPECT_EQ(parkdeck.GetActiveCount(), 2);
}

TEST_F(VehicleActionsTest, ParkdeckRecordCarriesTheVehicleAsParked) {
  // Works on a copy of the current neighbours so that only the owner changes. Passing a fresh
  // struct would drop the Parkdeck and the other pointers.
  VehicleActionNeighbours n = actions.Neighbours();
  // Only the address matters: the record has to carry this same pointer as its `ownerWindow`.
  int owner = 0;
  n.parkdeckOwner = &owner;
  actions.SetNeighbours(n);
  // Returns something other than the `detailurl` set by TestVehicle, so the checks below can tell
  // that the function's result becomes the key.
  actions.SetDetailUrlFunction([](const CarContainer& v) { return "https://detail.example/" + v.URLID; });
  const CarContainerPtr v = TestVehicle("42");
  v->Uhrzeit = "16.12.26 - 12:00:00";
  v->Preis = "12.500 €";
  v->EZ = "03/19";
  v->KM = "45.000 km";
  v->KW = "110 kW";
  v->Telefon = "06172 123";
  v->Entfernung = "35 km";
  v->Farbe = "Blau";
  v->Ort = "D-61348 Bad Homburg";
  v->PricingPrice = "11.900";
  v->PricingID = "P-1";
  v->Source = "spider";
  v->Status = 0x0000FF;  // opened: its text colour
  v->seen = 1;
  v->StatusBackground = 0xB4B4FF;
  v->phone2 = "0171 555";
  ASSERT_TRUE(actions.ParkVehicle(v.get()));
  ASSERT_EQ(parkdeck.entries.size(), 1u);
  // Refers into the record held by `parkdeck.entries`, so it stays valid as long as that list is
  // not cleared.
  const ParkdeckCarContainer& r = *parkdeck.entries[0];
  EXPECT_EQ(r.Key(), "https://detail.example/42");
  EXPECT_EQ(r.AUTOID, "L42");
  EXPECT_EQ(r.Uhrzeit, v->Uhrzeit);
  // At the first parking both times come from the vehicle's `Uhrzeit`.
  EXPECT_EQ(r.UhrzeitGefunden, v->Uhrzeit);
  EXPECT_EQ(r.Autoname, "Opel Astra 42");
  EXPECT_EQ(r.PreisAktuell, "12.500 €");
  // Stays empty on parking; a previous price exists only after a later update, as the test of
  // SetPreisAktuell below shows.
  EXPECT_EQ(r.PreisAlt, "");
  EXPECT_EQ(r.EZAktuell, "03/19");
  EXPECT_EQ(r.KMAktuell, "45.000 km");
  EXPECT_EQ(r.KWAktuell, "110 kW");
  EXPECT_EQ(r.Telefon, "06172 123");
  EXPECT_EQ(r.entfernung, "35 km");
  EXPECT_EQ(r.Source, "spider");
  // The record's `Status` is a text, unlike the vehicle's, which holds a colour and goes to
  // `fontColor`.
  EXPECT_EQ(r.Status, "vorhanden");
  EXPECT_EQ(r.fontColor, 0x0000FFu);
  EXPECT_EQ(r.backColor, 0xB4B4FFu);
  EXPECT_EQ(r.ownerWindow, &owner);
  EXPECT_EQ(r.active, 1);
  EXPECT_EQ(r.vehicle.URLID, "42");
  EXPECT_EQ(r.vehicle.Farbe, "Blau");
  EXPECT_EQ(r.vehicle.Ort, "D-61348 Bad Homburg");
  EXPECT_EQ(r.vehicle.Boerse, "AutoScout24");
  EXPECT_EQ(r.vehicle.PricingPrice, "11.900");
  EXPECT_EQ(r.vehicle.PricingID, "P-1");
  // The inner record is the vehicle the commands get: the values the row shows.
  EXPECT_EQ(r.vehicle.Autoname, "Opel Astra 42");
  EXPECT_EQ(r.vehicle.ID, "L42");
  EXPECT_EQ(r.vehicle.Preis, "12.500 €");
  EXPECT_EQ(r.vehicle.EZ, "03/19");
  EXPECT_EQ(r.vehicle.KM, "45.000 km");
  EXPECT_EQ(r.vehicle.KW, "110 kW");
  EXPECT_EQ(r.vehicle.Telefon, "06172 123");
  EXPECT_EQ(r.vehicle.phone2, "0171 555");
  // The inner vehicle gets the URL from the function too, not the one the original carried. It
  // therefore equals the record's key, and a command given the inner vehicle can find its row.
  EXPECT_EQ(r.vehicle.detailurl.str(), "https://detail.example/42");
}

// A hit not opened yet keeps the row marker (white, or the private colour) in
// its Status: its parked row gets black text, never the marker as text.
TEST_F(VehicleActionsTest, AnUnopenedHitIsParkedWithBlackText) {
  for (const COLORREF marker : {0xFFFFFFu, 0xB4B4FFu}) {
    // The marker is part of the id to give each pass its own key; with the same id the second
    // vehicle would be refused as already parked.
    const CarContainerPtr v = TestVehicle("w" + std::to_string(marker));
    v->Status = marker;
    ASSERT_TRUE(actions.ParkVehicle(v.get()));
    EXPECT_EQ(parkdeck.entries.back()->fontColor, 0u) << marker;
  }
}

// Each update moves the current value to the old one before storing the new. After 10.000 and then
// 9.500, the old price is 10.000.
TEST(ParkdeckCarContainer, UpdatesKeepThePreviousValueAsOld) {
  ParkdeckCarContainer r;
  r.SetPreisAktuell("10.000 €");
  r.SetPreisAktuell("9.500 €");
  EXPECT_EQ(r.PreisAktuell, "9.500 €");
  EXPECT_EQ(r.PreisAlt, "10.000 €");
}

// Empty neighbours replace the ones from the fixture. Both commands must return before any side
// effect, so pricing does not even write its start line.
TEST_F(VehicleActionsTest, WithoutNeighboursNothingHappens) {
  actions.SetNeighbours({});
  const CarContainerPtr v = TestVehicle("1");
  EXPECT_EQ(actions.ParkVehicles({v}), 0);
  actions.PriceVehicle(v.get());
  EXPECT_TRUE(pricingLog.empty());
  EXPECT_TRUE(pricing.shown.empty());
  EXPECT_TRUE(host.messages.empty());
}

// ---- Hit information ----

TEST_F(VehicleActionsTest, HitInformationCountsMinutesOnTheClock) {
  // Declared before the ScopedClock that takes its address, so it is destroyed after it.
  FakeClock clock;
  ScopedClock scoped(&clock);
  // The 30 seconds make the truncation visible. From 11:50:00 to 12:00:30 is 10 min 30 s and shows
  // 10; from 11:50:59 it is 9 min 31 s and shows 9.
  clock.SetLocal(2026, 12, 16, 12, 0, 30);
  struct Case {
    std::string creation, modification, d1, d2;
  } cases[] = {
      // Modified 3 minutes after its creation and 10 minutes ago.
      {"2026-12-16T11:47:00", "2026-12-16T11:50:00", "3", "10"},
      // Truncated toward zero, not rounded.
      {"2026-12-16T11:47:00", "2026-12-16T11:50:59", "3", "9"},
      // Modified before its creation, and a modification in the future.
      {"2026-12-16T11:50:00", "2026-12-16T11:47:00", "-3", "13"},
      {"2026-12-16T11:47:00", "2026-12-16T12:15:30", "28", "-15"},
  };
  for (const Case& c : cases) {
    const CarContainerPtr v = TestVehicle("9");
    v->AgentID = "AGENT1";
    v->ErstelltAm = c.creation;
    v->ModificationTime = c.modification;
    host.messages.clear();
    actions.ShowHitInfo(v.get());
    ASSERT_EQ(host.messages.size(), 1u);
    CarContainer copy(*v);
    // Computed with the switches from the same settings the actions use, so the expected text
    // follows the duplicate settings instead of a fixed hash.
    const std::string hash = copy.GetHash(DuplicateKeySwitchesFrom(settings.supress));
    EXPECT_EQ(host.messages[0].text, "Creation: " + c.creation + "\nModification: " + c.modification +
                                         "\nMinuten Unterschied: " + c.d1 + "\nAlter der Änderungen: " + c.d2 +
                                         " min\n\nURLID: 9\nAgentID: AGENT1\n\n" + hash + "\n");
    EXPECT_EQ(host.messages[0].caption, "Opel Astra 9");
    EXPECT_EQ(host.messages[0].extraHeight, 70);
  }
}

// One missing time is enough, whichever it is: neither difference is shown then, and the ids and
// the hash are left out as well.
TEST_F(VehicleActionsTest, HitInformationWithoutATimeIsNotAvailable) {
  const std::pair<std::string, std::string> times[] = {
      {"", "2026-12-16T11:50:00"}, {"2026-12-16T11:47:00", ""}, {"", ""}};
  for (const auto& [creation, modification] : times) {
    const CarContainerPtr v = TestVehicle("9");
    v->ErstelltAm = creation;
    v->ModificationTime = modification;
    host.messages.clear();
    actions.ShowHitInfo(v.get());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Informationen nicht verfügbar.");
    EXPECT_EQ(host.messages[0].caption, "");  // the product name
    EXPECT_EQ(host.messages[0].extraHeight, 0);
  }
  actions.ShowHitInfo(nullptr);
  // Still the one message from the last pass of the loop, so a null vehicle adds none.
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(VehicleActionsTest, AgentInformationShowsTheSearchTotals) {
  suchparameter agent;
  agent.SetTotalsText("Totals: 42\nPages Total: 3");
  actions.ShowAgentInfo(&agent);
  actions.ShowAgentInfo(nullptr);
  // Both calls come before the check, so a count of 1 shows that the null agent was ignored
  // without a message.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Totals: 42\nPages Total: 3");
  EXPECT_EQ(host.messages[0].caption, "Info");
  EXPECT_EQ(host.messages[0].extraHeight, 20);
}

// ---- Pricing ----

TEST_F(VehicleActionsTest, PricingLogsEachOutcomeAndParksWhenAsked) {
  struct Case {
    bool cancelled;
    std::string proposal;
    bool autoPark;
    bool taken;
  } cases[] = {
      {false, "11.900", true, true},
      {false, "11.900", false, true},
      {true, "11.900", true, false},  // cancelled: the proposal is not taken
      {false, "", true, false},       // "Übernehmen" without a proposal
  };
  for (const Case& c : cases) {
    StartAgain(0);
    settings.movePricedVehiclesToParkdeck = c.autoPark;
    // In the order cancelled, proposal, id. The id is set in all cases, so it is the flag or the
    // empty proposal that decides against taking it.
    pricing.outcome = {c.cancelled, c.proposal, "P-77"};
    pricingLog.clear();
    host.pricingCells.clear();
    const CarContainerPtr v = TestVehicle("4711");

    actions.PriceVehicle(v.get());
    // `shown` is not cleared between cases, so this guards `back()`, and the pointer comparison
    // that follows proves the dialog ran for this case's new vehicle.
    ASSERT_FALSE(pricing.shown.empty());
    EXPECT_EQ(pricing.shown.back(), v.get());
    // Differs from the `Autoname`, which would be "Opel Astra 4711". The number is the URL id, not
    // the listing id "L4711".
    const std::string description = "Opel Astra AdId: 4711";
    if (c.taken) {
      EXPECT_EQ(pricingLog, (std::vector<std::string>{"Einpreisung gestartet: " + description,
                                                      "Einpreisung erfolgreich: " + description +
                                                          " Preisvorschlag: 11.900 ID: P-77"}));
      EXPECT_EQ(v->PricingPrice, "11.900");
      EXPECT_EQ(v->PricingID, "P-77");
      EXPECT_EQ(host.pricingCells, std::vector<const CarContainer*>{v.get()});
    } else {
      // Cancelling and accepting without a proposal end in the same log line; the log does not
      // tell them apart.
      EXPECT_EQ(pricingLog, (std::vector<std::string>{"Einpreisung gestartet: " + description,
                                                      "Einpreisung abgebrochen: " + description}));
      EXPECT_EQ(v->PricingPrice, "");
      EXPECT_TRUE(host.pricingCells.empty());
    }
    const bool parked = c.taken && c.autoPark;
    ASSERT_EQ(parkdeck.entries.size(), parked ? 1u : 0u);
    if (parked) {
      // The record has the new price, so the proposal must be written to the vehicle before it is
      // parked. Parking first would copy the empty price.
      EXPECT_EQ(parkdeck.entries[0]->vehicle.PricingPrice, "11.900");
    }
  }
}

// Pricing and parking are separate steps: a full Parkdeck refuses the vehicle with the usual
// message, but the proposal already taken stays on it.
TEST_F(VehicleActionsTest, PricingParksNotPastTheLimit) {
  parkdeck.activeBefore = 200;
  pricing.outcome = {false, "9.000", "P-1"};
  const CarContainerPtr v = TestVehicle("1");
  actions.PriceVehicle(v.get());
  EXPECT_EQ(v->PricingPrice, "9.000");
  EXPECT_TRUE(parkdeck.entries.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Fahrzeug parken");
}

TEST_F(VehicleActionsTest, PricingPageIsTheServicesAddress) {
  actions.OpenPricingPage();
  EXPECT_EQ(host.urls, std::vector<std::string>{"https://www.kolibra-software.de/tamaro/einpreisung/"});
}

// ---- Contract ----

TEST_F(VehicleActionsTest, ContractWithoutVehicleShowsTheOfferMessage) {
  // Refused before the contract neighbour is reached, so an implementation of Create never has to
  // deal with a missing vehicle from here.
  actions.CreateContract(nullptr);
  EXPECT_TRUE(contract.made.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Angebot erstellen");
  EXPECT_EQ(host.messages[0].text, "Die Fahrzeugdaten konnten nicht ermittelt werden.");
  EXPECT_EQ(host.messages[0].extraHeight, 30);

  const CarContainerPtr v = TestVehicle("3");
  actions.CreateContract(v.get());
  EXPECT_EQ(contract.made, std::vector<const CarContainer*>{v.get()});
  // Unchanged from the null call above: a contract that is created shows no message from the
  // actions.
  EXPECT_EQ(host.messages.size(), 1u);
}

}  // namespace
