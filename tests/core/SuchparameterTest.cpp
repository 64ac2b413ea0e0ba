/*
 * Tests with GoogleTest how a search agent record turns its text criteria into numbers and display
 * texts, and what it remembers while a search runs. Criteria are plain text members that the
 * getters parse, with separate exact numbers taking precedence once set. During a run, IDs are
 * collected in a stock list and a run list, and comparing the two yields the missing ones. Reset,
 * copying and ResetRunCounters each clear a different part of that memory, so much of the code
 * pins down what survives which call. A search address can also be left waiting and built on first
 * use. Each test creates its own records, so nothing carries over between them.
 */
#include "core/Suchparameter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

TEST(Suchparameter, NewRecord) {
  suchparameter a;
  // An untouched record reports "no limit" differently per range: -1 for kilometres and power, but
  // 0 for price and radius. Callers can't test them all against one value.
  EXPECT_EQ(a.GetKmFrom(), -1);
  EXPECT_EQ(a.GetPowerTo(), -1);
  EXPECT_EQ(a.GetPriceFrom(), 0);
  EXPECT_EQ(a.GetRadius(), 0);
  EXPECT_EQ(a.GetRegistrationFromText(), "(beliebig)");
  EXPECT_EQ(a.GetStateText(), "erzeugt");
  EXPECT_EQ(a.GetStateColour(), 0xFFFFFFu);
  EXPECT_EQ(a.GetColourText(), "#255#255#255");
  EXPECT_EQ(a.GetColumnText(17, true), "JA");
  EXPECT_EQ(a.GetProgressText(), "Init");
  EXPECT_EQ(a.GetTotalsText(), "");
  EXPECT_EQ(a.GetCommandText(), "");
  EXPECT_EQ(a.Land, "Deutschland");
  EXPECT_EQ(a.Unfallfahrzeug, "Auch anzeigen");
  EXPECT_EQ(a.ezVonMonth, "1");
  EXPECT_EQ(a.ezBisMonth, "12");
  EXPECT_EQ(a.Bruttopreis, 1);
  EXPECT_EQ(a.Nettpreis, 0);
  EXPECT_EQ(a.startDelay, 2);
  EXPECT_EQ(a.Agentaktiv, 1);
  EXPECT_EQ(a.visible, 1);
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoFilterFromAuctions, 1);
  // -1 marks the exact price as unset, so GetPriceFrom falls back to the text, as its 0 above
  // shows.
  EXPECT_EQ(a.genauPreisvon, -1);
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  EXPECT_FALSE(a.HasInteriorFilter());
}

TEST(Suchparameter, FieldTablesMatchTheAgentFile) {
  std::set<std::string> names;
  // insert().second is false for a name already present. As one set serves all three loops, a name
  // may not repeat across the text, number and flag tables either.
  for (const auto& f : suchparameter::TextFields()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
  for (const auto& f : suchparameter::NumberFields()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
  for (const auto& f : suchparameter::FlagFields()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
  // These names have to be in the tables letter for letter, odd spellings included; tidying one up
  // would break this check. A name can also differ from its member: "Elek.Fenster" holds a dot,
  // which no C++ identifier can.
  for (const char* n : {"Elek.Fenster", "Mwst.ausweisbar", "PerformaceHandlingSystem", "HasLaneDepatureWarning",
                        "HasSchluesseloseZentralverriegerlung", "GesammtGewichtvon", "Platzhalter8", "HasWifiHotspot",
                        "Gebrauchtanzeigen", "Unfall", "Verkleidung", "pairBond4Bis"})
    EXPECT_TRUE(names.count(n)) << n;
  // 9 options + 68 + 9 + 25 + 4 + 40 + 6 + 8 + 29 equipment flags.
  EXPECT_EQ(suchparameter::FlagFields().size(), 9u + 189u);
  suchparameter a;
  // Each table row holds a pointer to member, so a.*f.member reads the field the row describes.
  // This ties the constructor's defaults to the initial values in the tables: change one and the
  // other must follow.
  for (const auto& f : suchparameter::TextFields()) EXPECT_EQ(a.*f.member, f.initial) << f.name;
  for (const auto& f : suchparameter::NumberFields()) EXPECT_EQ(a.*f.member, f.initial) << f.name;
  for (const auto& f : suchparameter::FlagFields()) EXPECT_EQ(a.*f.member, f.initial) << f.name;
}

TEST(Suchparameter, RangeGetters) {
  suchparameter a;
  // The dot is a thousands separator, not a decimal point, so "15.000" reads as 15000.
  a.Preisvon = "15.000";
  EXPECT_EQ(a.GetPriceFrom(), 15000);
  // An exact value wins over the text: Preisvon still says "15.000", yet 14500 comes back.
  a.genauPreisvon = 14500;
  EXPECT_EQ(a.GetPriceFrom(), 14500);
  // A number too large for an int is held at 2147483647 instead of wrapping round.
  a.Preisbis = "99.999.999.999";
  EXPECT_EQ(a.GetPriceTo(), 2147483647);
  a.kmbis = " 150.000 ";
  EXPECT_EQ(a.GetKmTo(), 150000);
  // Empty text counts as 0, unlike the -1 that a fresh record gives for the same getter.
  a.kmvon = "";
  EXPECT_EQ(a.GetKmFrom(), 0);
  a.genaukmvon = 5;
  EXPECT_EQ(a.GetKmFrom(), 5);
  // Reading stops after the leading digits, so a unit behind the number does no harm.
  a.kwvon = "75 kW";
  EXPECT_EQ(a.GetPowerFrom(), 75);

  struct Case {
    const char* radius;
    int expected;
  };
  // Only the exact lower-case "alle" gives -1. Other text without a leading number gives 0, so
  // "Alle" ends up the same as "kein" or an empty radius.
  for (const Case& c : {Case{"50 km", 50}, Case{"kein", 0}, Case{"alle", -1}, Case{"Kein", 0}, Case{"", 0},
                        Case{"100", 100}, Case{"Alle", 0}}) {
    a.PLZUmkreis = c.radius;
    EXPECT_EQ(a.GetRadius(), c.expected) << c.radius;
  }

  // Setting the year is enough to replace "(beliebig)"; the month comes from the default "1",
  // which makes "1/2015".
  a.EZvon = "2015";
  EXPECT_EQ(a.GetRegistrationFromText(), "1/2015");
  a.EZbis = "2020";
  a.ezBisMonth = "6";
  EXPECT_EQ(a.GetRegistrationToText(), "6/2020");

  a.PLZ = "80331";
  a.zipCity = "München";
  EXPECT_EQ(a.GetZipAndCityText(), "80331 München");
  // The city is left out when the postcode is incomplete: "8033" has four digits, so "München" is
  // not appended although it is still set.
  a.PLZ = "8033";
  EXPECT_EQ(a.GetZipAndCityText(), "8033");
  a.PLZ = "80331";
  // Without a city the postcode stands alone, with no trailing blank.
  a.zipCity.clear();
  EXPECT_EQ(a.GetZipAndCityText(), "80331");

  a.HasAlcantaraInterior = 1;
  EXPECT_TRUE(a.HasInteriorFilter());
}

TEST(Suchparameter, Colours) {
  suchparameter a;
  a.SetColourFromText("#010#020#030");
  // Red sits in the lowest byte, as in a Windows COLORREF: 10 + 20 * 256 + 30 * 65536 = 1971210.
  // The text lists red, green and blue in that order, three digits each.
  EXPECT_EQ(a.Agentenfarbe, 10u + 20u * 256u + 30u * 65536u);
  EXPECT_EQ(a.GetColourText(), "#010#020#030");
  a.SetColourFromText("");
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  a.SetColourFromText("#300#x");  // short and broken: missing parts read 0, each cut to a byte
  // 300 cut to a byte is 44 for red; "x" and the absent third part both give 0.
  EXPECT_EQ(a.Agentenfarbe, 300u & 0xFF);
  // A lone "#" is parsed as three missing parts and gives black. Only the empty text above falls
  // back to white.
  a.SetColourFromText("#");
  EXPECT_EQ(a.Agentenfarbe, 0u);
}

TEST(Suchparameter, StatesAndColumns) {
  struct Case {
    int state;
    const char* text;
    COLORREF colour;
  };
  // Text and colour are independent: states 1 and 2 share a text but not a colour, as do 5 and 6.
  // The last two rows lie outside the known states and must give an empty text and white. Colours
  // are in COLORREF order, so 0x303BFF has 0xFF as its red part.
  const Case cases[] = {
      {0, "erzeugt", 0xFFFFFF},    {1, "gestartet", 0x303BFF}, {2, "gestartet", 0x64D94C},
      {3, "Fehler!", 0x00CCFF},    {4, "angehalten", 0xE6E6E6}, {5, "zuviele", 0x00CCFF},
      {6, "zuviele", 0x64D94C},    {7, "Bad Request", 0x00CCFF}, {8, "überarbeiten", 0xFF9100},
      {9, "", 0xFFFFFF},           {-1, "", 0xFFFFFF},
  };
  suchparameter a;
  for (const Case& c : cases) {
    a.state = c.state;
    EXPECT_EQ(a.GetStateText(), c.text);
    EXPECT_EQ(a.GetStateColour(), c.colour) << c.state;
  }

  a.state = 2;
  a.Agentname = "Golf";
  a.Preisvon = "5.000";
  a.kmbis = "(beliebig)";
  a.newHits = 3;
  a.stockHits = 12;
  a.Agentaktiv = 0;
  EXPECT_EQ(a.GetColumnText(1, true), "Golf");
  EXPECT_EQ(a.GetColumnText(2, true), "(beliebig)");
  // The column shows the parsed number, not the text "5.000" as entered.
  EXPECT_EQ(a.GetColumnText(4, true), "5000");
  EXPECT_EQ(a.GetColumnText(11, true), "-1");
  // The second argument decides whether stock hits are added: 3 + 12 = 15 with it, 3 without.
  EXPECT_EQ(a.GetColumnText(14, true), "15");
  EXPECT_EQ(a.GetColumnText(14, false), "3");
  EXPECT_EQ(a.GetColumnText(15, true), "2");
  EXPECT_EQ(a.GetColumnText(17, true), "NEIN");
  // Column numbers outside the valid range yield the literal text "zero", not an empty string or
  // an error.
  EXPECT_EQ(a.GetColumnText(0, true), "zero");
  EXPECT_EQ(a.GetColumnText(18, true), "zero");
}

TEST(Suchparameter, HitCounters) {
  suchparameter a;
  a.CountHit(1);
  a.CountHit(2);
  a.CountHit(3);
  // No call is dropped, not even one with 0: of the four, one counts as a new hit and three as
  // stock hits. With the one loaded vehicle the total is 5.
  a.CountHit(0);
  a.CountLoaded();
  EXPECT_EQ(a.newHits, 1);
  EXPECT_EQ(a.stockHits, 3);
  EXPECT_EQ(a.loadedHits, 1);
  EXPECT_EQ(a.GetHitTotal(), 5);

  suchparameter b;
  b.newHits = 3;
  b.stockHits = 12;
  b.suppressedDuplicates = 2;
  b.loadedHits = 40;
  b.loadedSuppressedDuplicates = 4;
  HitCountOptions o;
  o.showSuppressedDuplicates = false;
  o.useDoubleCounting = true;
  o.loadVehiclesOnStartup = true;
  // Suppressed duplicates are taken off each group: 12 - 2 = 10 from stock and 40 - 4 = 36 loaded.
  // The new hits stay at 3.
  EXPECT_EQ(b.GetHitCountText(o), "3 [10] / 36");
  o.loadVehiclesOnStartup = false;
  EXPECT_EQ(b.GetHitCountText(o), "3 / 10");
  o.useDoubleCounting = false;
  // Without double counting a single sum appears: 3 + 12 + 40 = 55, less 2 + 4 suppressed, gives
  // 49. Loaded hits are included even though loadVehiclesOnStartup is off here.
  EXPECT_EQ(b.GetHitCountText(o), "49");
  o.showSuppressedDuplicates = true;
  EXPECT_EQ(b.GetHitCountText(o), "55");

  b.suppressedZip = 1;
  b.suppressedSpareParts = 1;
  // Clears what belongs to a single run; stock and loaded hits have to outlast it, unlike with
  // Reset.
  b.ResetRunCounters();
  EXPECT_EQ(b.newHits, 0);
  EXPECT_EQ(b.suppressedDuplicates, 0);
  EXPECT_EQ(b.suppressedZip, 0);
  EXPECT_EQ(b.suppressedSpareParts, 0);
  EXPECT_EQ(b.stockHits, 12);
  EXPECT_EQ(b.loadedHits, 40);
}

TEST(Suchparameter, KnownIds) {
  suchparameter a;
  // The result says whether the ID was known before the call; a new one is stored at the same
  // time. With false it goes to the stock list only, with true to the run list as well.
  EXPECT_FALSE(a.AddKnownId("AB12", false));
  EXPECT_EQ(a.GetStockIds(), std::vector<std::string>{"AB12"});
  EXPECT_TRUE(a.GetRunIds().empty());
  // Blanks at the ends and letter case are ignored when comparing, but the run list keeps the
  // spelling it was handed. The result is true because the stock list knows the ID, although this
  // run had not seen it yet.
  EXPECT_TRUE(a.AddKnownId(" ab12 ", true));
  EXPECT_EQ(a.GetStockIds(), std::vector<std::string>{"AB12"});
  EXPECT_EQ(a.GetRunIds(), std::vector<std::string>{" ab12 "});
  EXPECT_TRUE(a.AddKnownId("Ab12", true));  // already in this run as well
  EXPECT_EQ(a.GetRunIds().size(), 1u);
  EXPECT_FALSE(a.AddKnownId("ÄB12", true));  // umlauts fold with the Windows-1252 rules
  EXPECT_TRUE(a.AddKnownId("äb12", false));
  EXPECT_EQ(a.GetStockIds().size(), 2u);
}

TEST(Suchparameter, MissingIds) {
  suchparameter a;
  for (const char* id : {"1", "2", "3", "4"}) a.AddKnownId(id, false);
  // Reporting an ID with true marks it as seen in this run. "1" and "3" never are, so they remain
  // as missing, in stock order.
  a.AddKnownId("2", true);
  a.AddKnownId("4", true);
  const std::string report = a.CollectMissingIds();
  EXPECT_EQ(a.GetMissingIds(), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(report, "Folgende IDs aus dem gespeicherten Bestand fehlen jetzt\n\n\n1\n3\n\nDas sind 2 von 4");
  EXPECT_TRUE(a.IsMissingId("1"));
  EXPECT_FALSE(a.IsMissingId("2"));
  // Unlike AddKnownId, this lookup takes the ID literally, leading blank included.
  EXPECT_FALSE(a.IsMissingId(" 1"));
  // A second call reports the same, not twice as many.
  EXPECT_EQ(a.CollectMissingIds(), report);
  EXPECT_EQ(a.GetMissingIds().size(), 2u);
}

TEST(Suchparameter, StockHashes) {
  suchparameter a;
  // The query also stores the hash, so asking twice gives false, then true. Don't call it merely
  // to look.
  EXPECT_FALSE(a.IsKnownStockHash("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_TRUE(a.IsKnownStockHash("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_FALSE(a.IsKnownStockHash("D41D8CD98F00B204E9800998ECF8427E"));  // exact comparison
  a.Reset();
  EXPECT_FALSE(a.IsKnownStockHash("d41d8cd98f00b204e9800998ecf8427e"));
}

TEST(Suchparameter, SplitModelTextsDoesNotRepeat) {
  suchparameter a;
  // Empty parts are dropped but blanks are kept, hence " R" with its leading space.
  a.Variante = "GTI,,GTD, R";
  a.SplitModelTexts();
  EXPECT_EQ(a.modelTexts, (std::vector<std::string>{"GTI", "GTD", " R"}));
  a.SplitModelTexts();
  EXPECT_EQ(a.modelTexts.size(), 3u);
  // A single text without a comma leaves the list empty, and the entries of the earlier split are
  // gone too.
  a.Variante = "GTI";
  a.SplitModelTexts();
  EXPECT_TRUE(a.modelTexts.empty());
}

TEST(Suchparameter, ResetPreparesANewRun) {
  suchparameter a;
  a.newHits = a.stockHits = a.loadedHits = 5;
  a.suppressedZip = a.loadedSuppressedZip = a.loadedSuppressedDuplicates = a.loadedSuppressedSpareParts = 1;
  a.searchUrl = "http://x";
  a.command = AgentCommand::Break;
  a.state = 5;
  // Reset does not keep these two switches: an agent that was turned off or hidden comes back
  // active and visible.
  a.Agentaktiv = 0;
  a.visible = 0;
  a.roundCount = 7;
  a.Model = "Golf";
  a.AddKnownId("1", true);
  a.Reset();
  EXPECT_EQ(a.newHits + a.stockHits + a.loadedHits, 0);
  EXPECT_EQ(a.suppressedZip + a.loadedSuppressedZip + a.loadedSuppressedDuplicates + a.loadedSuppressedSpareParts, 0);
  EXPECT_EQ(a.searchUrl, "");
  EXPECT_EQ(a.command.load(), AgentCommand::None);
  EXPECT_EQ(a.state, 0);
  EXPECT_EQ(a.Agentaktiv, 1);
  EXPECT_EQ(a.visible, 1);
  EXPECT_EQ(a.roundCount, 0);
  EXPECT_TRUE(a.GetStockIds().empty());
  EXPECT_EQ(a.GetRunIds().size(), 1u);  // the run list stays
  EXPECT_EQ(a.Model, "Golf");
}

TEST(Suchparameter, CopyTakesCriteriaNotIdentityOrRunState) {
  suchparameter a;
  a.ID = "ABCDEFGHIJ";
  a.Agentname = "Golf GTI";
  a.Marke = "VW";
  a.Model = "Golf";
  a.Preisbis = "20.000";
  a.genaukmbis = 150000;
  a.Klimaanlage = 1;
  a.Elek_Fenster = 1;
  a.HasWifiHotspot = 1;
  a.Platzhalter3 = 1;
  a.pairBond2Von = "x";
  a.Agentenfarbe = 0x123456;
  a.newHits = 3;
  a.stockHits = 4;
  a.loadedHits = 5;
  a.suppressedZip = 6;
  a.roundCount = 2;
  a.Agentaktiv = 0;
  a.searchUrl = "http://search";
  a.secondUrl = "http://second";
  a.zipCity = "München";
  a.startDelay = 9;
  a.isHomeAgent = 1;
  a.state = 2;
  a.started = 1;
  a.command = AgentCommand::Suspend;
  a.SetProgressText("Runde 2");
  a.SetTotalsText("12 Fahrzeuge");
  a.Variante = "A,B";
  a.SplitModelTexts();
  a.AddKnownId("1", true);
  // Called only for its side effect, so that the original holds a hash which the copy must not
  // inherit.
  a.IsKnownStockHash("h");

  suchparameter c(a);
  EXPECT_EQ(c.ID, "");
  EXPECT_EQ(c.Agentname, "Golf GTI");
  EXPECT_EQ(c.Marke, "VW");
  EXPECT_EQ(c.Model, "Golf");
  EXPECT_EQ(c.GetPriceTo(), 20000);
  EXPECT_EQ(c.GetKmTo(), 150000);
  EXPECT_EQ(c.Klimaanlage, 1);
  EXPECT_EQ(c.Elek_Fenster, 1);
  EXPECT_EQ(c.HasWifiHotspot, 1);
  EXPECT_EQ(c.Platzhalter3, 1);
  EXPECT_EQ(c.pairBond2Von, "x");
  EXPECT_EQ(c.Agentenfarbe, 0x123456u);
  // Counters do travel with a copy, so it starts out with the original's hits until Reset is
  // called.
  EXPECT_EQ(c.newHits, 3);
  EXPECT_EQ(c.loadedHits, 5);
  EXPECT_EQ(c.suppressedZip, 6);
  EXPECT_EQ(c.roundCount, 2);
  EXPECT_EQ(c.Agentaktiv, 0);
  EXPECT_EQ(c.searchUrl, "http://search");
  // Only the first address is copied; secondUrl and the city start empty.
  EXPECT_EQ(c.secondUrl, "");
  EXPECT_EQ(c.zipCity, "");
  // Back to the default of 2, not the 9 set in the original.
  EXPECT_EQ(c.startDelay, 2);
  EXPECT_EQ(c.isHomeAgent, 0);
  EXPECT_EQ(c.state, 0);
  EXPECT_EQ(c.started, 0);
  EXPECT_EQ(c.command.load(), AgentCommand::None);
  // Differs from a newly created record, whose progress text is "Init".
  EXPECT_EQ(c.GetProgressText(), "");
  EXPECT_EQ(c.GetTotalsText(), "");
  EXPECT_TRUE(c.modelTexts.empty());
  EXPECT_TRUE(c.GetStockIds().empty());
  EXPECT_TRUE(c.GetRunIds().empty());
  EXPECT_FALSE(c.IsKnownStockHash("h"));
  // The agent list resets a copy before it runs.
  c.Reset();
  EXPECT_EQ(c.state, 0);
  EXPECT_EQ(c.Agentaktiv, 1);
  EXPECT_EQ(c.Marke, "VW");
}

TEST(Suchparameter, Commands) {
  suchparameter a;
  a.command = suchparameter::CommandFromText("break");
  EXPECT_EQ(a.GetCommandText(), "break");
  a.command = suchparameter::CommandFromText("suspend");
  EXPECT_EQ(a.GetCommandText(), "suspend");
  // Commands are matched by exact case; an unknown word acts like no command and has an empty
  // text.
  a.command = suchparameter::CommandFromText("Break");
  EXPECT_EQ(a.GetCommandText(), "");
}

TEST(Suchparameter, ForgetKnownIdMakesTheIdNewAgain) {
  suchparameter a;
  a.AddKnownId("AB12", true);
  a.AddKnownId("CD34", true);
  // The ID is matched as loosely as in AddKnownId and leaves both lists, so it counts as new when
  // it turns up again.
  a.ForgetKnownId(" ab12 ");
  EXPECT_EQ(a.GetStockIds(), std::vector<std::string>{"CD34"});
  EXPECT_EQ(a.GetRunIds(), std::vector<std::string>{"CD34"});
  EXPECT_FALSE(a.AddKnownId("AB12", false));
  a.ForgetKnownId("unknown");
  // Forgetting an unknown ID changes nothing. The re-added one goes to the end instead of its old
  // place.
  EXPECT_EQ(a.GetStockIds(), (std::vector<std::string>{"CD34", "AB12"}));
}

// The request a load leaves waiting: built by the first EnsureRequest only,
// never twice, and not at all once a full build replaced it.
TEST(Suchparameter, WaitingRequestIsBuiltOnceOnFirstUse) {
  int builds = 0;
  // The builder receives the record as an argument instead of capturing one, which lets several
  // records share it.
  const auto builder = std::make_shared<const suchparameter::RequestBuilder>([&](suchparameter& a) {
    ++builds;
    a.searchUrl = "https://suche/?make=" + a.Marke;
    // The nested call must find nothing left to build. If the request still counted as waiting
    // here, the builder would call itself without end.
    a.EnsureRequest();  // a builder that asks again does not run itself twice
  });
  suchparameter a;
  a.Marke = "Audi";
  EXPECT_FALSE(a.IsRequestDeferred());
  a.EnsureRequest();  // nothing waits: nothing happens
  EXPECT_EQ(a.searchUrl, "");

  a.DeferRequest(builder);
  EXPECT_TRUE(a.IsRequestDeferred());
  EXPECT_EQ(a.searchUrl, "");
  EXPECT_EQ(builds, 0);
  a.EnsureRequest();
  EXPECT_FALSE(a.IsRequestDeferred());
  EXPECT_EQ(a.searchUrl, "https://suche/?make=Audi");
  // Changing the criteria after the build does not refresh the address; the builder has been used
  // up.
  a.Marke = "BMW";
  a.EnsureRequest();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(a.searchUrl, "https://suche/?make=Audi");

  suchparameter b;
  b.DeferRequest(builder);
  // Discards the waiting builder without running it, so the later EnsureRequest leaves searchUrl
  // empty.
  b.DropDeferredRequest();
  b.EnsureRequest();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(b.searchUrl, "");

  suchparameter empty;
  // The pointer is valid but the std::function in it is empty, and calling that would throw.
  // EnsureRequest has to skip the call and still end the waiting state.
  empty.DeferRequest(std::make_shared<const suchparameter::RequestBuilder>());
  empty.EnsureRequest();
  EXPECT_FALSE(empty.IsRequestDeferred());
}

// A copy takes the search address along; one still waiting is built for the
// copy from the copy's own criteria, and the original keeps its own.
TEST(Suchparameter, CopyCarriesAWaitingRequest) {
  int builds = 0;
  const auto builder = std::make_shared<const suchparameter::RequestBuilder>([&](suchparameter& a) {
    ++builds;
    a.searchUrl = "https://suche/?make=" + a.Marke;
  });
  suchparameter original;
  original.Marke = "Audi";
  original.DeferRequest(builder);
  suchparameter copy(original);
  EXPECT_TRUE(copy.IsRequestDeferred());
  // Changed after copying but before the build, so the address shows which record the builder was
  // given.
  copy.Marke = "Opel";
  copy.EnsureRequest();
  EXPECT_EQ(copy.searchUrl, "https://suche/?make=Opel");
  EXPECT_TRUE(original.IsRequestDeferred());
  original.EnsureRequest();
  EXPECT_EQ(original.searchUrl, "https://suche/?make=Audi");
  // One build per record: running the copy's request does not use up the original's.
  EXPECT_EQ(builds, 2);
}
