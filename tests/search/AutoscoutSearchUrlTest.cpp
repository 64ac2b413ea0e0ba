// AutoScout24 car and motorbike search addresses and the criterion getters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SearchUrlTestSupport.h"
#include "lookup/LookupData.h"
#include "search/URLCreator.h"

namespace {

// The expected addresses are written out in full here instead of being taken from the program's
// host table, so a changed host or parameter shows up as a failure.
const std::string kCarBase = "https://www.autoscout24.de/lst/";
// Closing parameters shared by the car cases. Both tails and the order of the parameters are part
// of the comparison, since the tests compare whole strings.
const std::string kCarTail = "&page=1&maxresults=500&results=80&sort=age&desc=1&um=True&size=20";
// Contains the question mark already, unlike the car base, because a car address may have make,
// model and free text as path parts in front of it.
const std::string kMotoBase = "https://www.autoscout24.de/ergebnisse?";
const std::string kMotoTail = "&page=1&maxresults=500&results=80&atype=B&sort=age&desc=1&um=True&size=20";

// setUp changes an agent that comes from AnyAgent, so each case states just the criteria that
// differ from it.
struct UrlCase {
  const char* name;
  std::function<void(suchparameter&)> setUp;
  std::string expected;
};

// Takes the place of the random source so that the address tests do not depend on chance; its
// value does not appear in the address.
int FixedDelay(int, int) { return 4; }

// The creator returns nothing useful here but writes the address into the agent, from where it is
// copied out before the agent is released.
std::string CarUrl(const std::function<void(suchparameter&)>& setUp) {
  auto a = AnyAgent();
  setUp(*a);
  URLCreator().CreateAutoscoutSearchUrl(*a, FixedDelay);
  return a->searchUrl;
}

}  // namespace

TEST(AutoscoutCarUrl, GoldenUrls) {
  // The path is built as make/model/ve_free text, lower-cased. With the criteria left at any,
  // pricefrom=0 and powertype=kw are still sent, whereas the other limits are left out. A colour
  // without a known name still sends an empty bcol.
  const UrlCase cases[] = {
      {"everything any", [](suchparameter&) {}, kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"make with a blank", [](suchparameter& a) { a.Marke = "Mercedes Benz"; },
       kCarBase + "mercedes-benz?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"model free text trimmed, comma replaced, blank to dash",
       [](suchparameter& a) {
         // Traces the free text: " 320d, 330d " is trimmed, its comma becomes %2c and the inner
         // blank a dash, which gives "ve_320d%2c-330d".
         a.Marke = "BMW";
         a.Model = "3er";
         a.Variante = " 320d, 330d ";
       },
       kCarBase + "bmw/3er/ve_320d%2c-330d?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"free text without model",
       [](suchparameter& a) {
         // Without a model the free text follows the make directly; no empty path part is left
         // between them.
         a.Marke = "Audi";
         a.Variante = "RS";
       },
       kCarBase + "audi/ve_rs?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"model without make gives no path",
       [](suchparameter& a) {
         // Model and free text are dropped when no make is set, because the path would otherwise
         // begin with the wrong part.
         a.Model = "Golf";
         a.Variante = "GTI";
       },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"exact price wins over the text",
       [](suchparameter& a) {
         // The exact number 12500 is sent and the text "15.000" is ignored.
         a.genauPreisvon = 12500;
         a.Preisvon = "15.000";
       },
       kCarBase + "?&mmvco=1&pricefrom=12500&powertype=kw" + kCarTail},
      {"colours keep the trailing comma", [](suchparameter& a) { a.Farbe = "blau rot "; },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw&bcol=2,10," + kCarTail},
      {"colour list in table order", [](suchparameter& a) { a.Farbe = "weiß silber schwarz "; },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw&bcol=11,12,14," + kCarTail},
      {"colour without a known name", [](suchparameter& a) { a.Farbe = "lila "; },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw&bcol=" + kCarTail},
      {"empty colour", [](suchparameter& a) { a.Farbe = ""; },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"EURO 6 has no class", [](suchparameter& a) { a.Schadstoffklasse = "EURO 6"; },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"Euro 5 any case", [](suchparameter& a) { a.Schadstoffklasse = "Euro 5"; },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw&emclass=5" + kCarTail},
      {"radius Alle",
       [](suchparameter& a) {
         // "Alle" means no radius, so the post code is left out as well. The next case expects the
         // same for the spelling in capitals.
         a.PLZ = "80331";
         a.PLZUmkreis = "Alle";
       },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"radius ALLE",
       [](suchparameter& a) {
         a.PLZ = "80331";
         a.PLZUmkreis = "ALLE";
       },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw" + kCarTail},
      {"radius 50 whatever the country",
       [](suchparameter& a) {
         // No country is set, yet zipc=D accompanies the post code.
         a.PLZ = "80331";
         a.PLZUmkreis = "50";
       },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw&zipr=50&zip=80331&zipc=D" + kCarTail},
      {"CD and radio share key 10, each at its place",
       [](suchparameter& a) {
         // The keys appear in the order ABS 1, CD 10, navigation 23, radio 10. Key 10 is sent
         // twice and must not be merged, since the whole string is compared.
         a.ABS = 1;
         a.CD = 1;
         a.Navigationssystem = 1;
         a.Radio = 1;
       },
       kCarBase + "?&mmvco=1&pricefrom=0&powertype=kw&eq=1&eq=10&eq=23&eq=10" + kCarTail},
      {"every table",
       [](suchparameter& a) {
         a.EZvon = "2015";
         a.EZbis = "2018";
         a.Preisbis = "20.000";
         a.kmvon = "10.000";
         a.kmbis = "100.000";
         // The leading number of "81 (110 PS)" is sent as powerfrom=81, while a text without a
         // number, as in the next line, leaves powerto out.
         a.kwvon = "81 (110 PS)";
         a.kwbis = "unbekannt";
         a.Kraftstoff = "Hybrid (alle)";
         a.Aufbau = "Kombi";
         // One choice fills two parameters: "4/5" becomes doorfrom=4 and doorto=5.
         a.Tuerenbis = "4/5";
         a.Getriebe = "Automatik";
         a.Fahrzeugart = "Vorführwagen";
         a.Unfallfahrzeug = "Nicht anzeigen";
         a.AlterderAnzeige = "1 Woche";
         a.Land = "Österreich";
         a.Feinstaubplakette = "Grün";
         a.Mwst_ausweisbar = 1;
         a.Gebrauchtwagengarantie = 1;
         a.NurHaendler = 1;
         a.Metallic = 1;
       },
       kCarBase +
           "?&mmvco=1&fregfrom=2015&fregto=2018&pricefrom=0&priceto=20000&kmfrom=10000&kmto=100000&powertype=kw"
           "&powerfrom=81&fuel=2,3&body=5&doorfrom=4&doorto=5&gear=A&offer=D&ustate=N,U&adage=7&cy=A&ensticker=4"
           "&vatDed=True&eq=37&custtype=D&ptype=M" +
           kCarTail},
  };
  for (const UrlCase& c : cases) EXPECT_EQ(CarUrl(c.setUp), c.expected) << c.name;
}

// Encoding twice would turn the percent sign of %2c into %252c. The free text "Ü&A, 100%" is
// lower-cased, gets its comma and blank replaced, and has the other special characters encoded,
// its own percent sign included.
TEST(AutoscoutCarUrl, TextsWithSpecialCharactersAreEncodedOnce) {
  const std::string url = CarUrl([](suchparameter& a) {
    a.Marke = "Rolls Royce";
    a.Model = "Phantom+";
    a.Variante = "Ü&A, 100%";
  });
  // Cuts out the part between the base and the question mark; the second argument of substr is a
  // length, hence the subtraction.
  const std::string path = url.substr(kCarBase.size(), url.find('?') - kCarBase.size());
  EXPECT_EQ(path, "rolls-royce/phantom%2B/ve_%C3%BC%26a%2c-100%25");
  // A single decoding has to give readable text again, which confirms that there is one layer of
  // encoding. The dash stays because the blank was replaced, not encoded.
  EXPECT_EQ(PercentDecoded(path), "rolls-royce/phantom+/ve_ü&a,-100%");
}

TEST(AutoscoutCarUrl, StartDelayFromTheRandomSource) {
  auto a = AnyAgent();
  int low = 0, high = 0;
  // Records the limits that the creator passes in and returns a fixed value, so both the requested
  // range and the unchanged use of the result can be checked.
  URLCreator().CreateAutoscoutSearchUrl(*a, [&](int l, int h) {
    low = l;
    high = h;
    return 7;
  });
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 10);
  EXPECT_EQ(a->startDelay, 7);
  // Uses the default random source, where just the range can be checked; repeating it makes a
  // value outside 1 to 10 likely to show up.
  for (int i = 0; i < 200; ++i) {
    URLCreator().CreateAutoscoutSearchUrl(*a);
    EXPECT_GE(a->startDelay, 1);
    EXPECT_LE(a->startDelay, 10);
  }
}

TEST(AutoscoutCarUrl, SplitsTheModelFreeTextIntoTerms) {
  auto a = AnyAgent();
  // Besides building the address, the creator splits the free text at the comma and stores the
  // terms in the agent.
  a->Variante = "320d,330d";
  URLCreator().CreateAutoscoutSearchUrl(*a, FixedDelay);
  EXPECT_EQ(a->modelTexts.size(), 2u);
}

TEST(URLCreatorGetters, ExactNumberElseTextAsDigits) {
  // An exact number from zero upwards wins, so 0 yields "0" and not the text, while -1 and -5
  // count as not set. The text then loses its separators ("1 000,5" becomes "10005"), but
  // "(beliebig)" is passed through unchanged.
  struct Case {
    int exact;
    const char* text;
    const char* expected;
  } cases[] = {
      {-1, "(beliebig)", "(beliebig)"}, {-1, "15.000", "15000"}, {7500, "(beliebig)", "7500"},
      {0, "15.000", "0"},               {-1, "1 000,5", "10005"}, {-5, "99", "99"},
  };
  using Getter = std::string (URLCreator::*)(const suchparameter&) const;
  // Ties a getter to the two agent fields it must read. Running the six rows against all six
  // getters also catches one that reads the field of its neighbour.
  struct Field {
    Getter getter;
    int suchparameter::*exact;
    std::string suchparameter::*text;
  } fields[] = {
      {&URLCreator::GetPriceFrom, &suchparameter::genauPreisvon, &suchparameter::Preisvon},
      {&URLCreator::GetPriceTo, &suchparameter::genauPreisbis, &suchparameter::Preisbis},
      {&URLCreator::GetPowerFrom, &suchparameter::genaukwvon, &suchparameter::kwvon},
      {&URLCreator::GetPowerTo, &suchparameter::genaukwbis, &suchparameter::kwbis},
      {&URLCreator::GetMileageFrom, &suchparameter::genaukmvon, &suchparameter::kmvon},
      {&URLCreator::GetMileageTo, &suchparameter::genaukmbis, &suchparameter::kmbis},
  };
  for (const Field& f : fields)
    for (const Case& c : cases) {
      suchparameter a;
      a.*f.exact = c.exact;
      a.*f.text = c.text;
      // The parentheses are needed because a call binds tighter than the member pointer operator.
      EXPECT_EQ((URLCreator().*f.getter)(a), c.expected) << c.text << " " << c.exact;
    }
}

// ---- motorbikes ---------------------------------------------------------------------

TEST(AutoscoutMotoUrl, GoldenUrls) {
  // Static so that the lambdas below can take the addresses without a capture, and so that the
  // agents' entry pointers stay valid.
  static const HierarchicalLookupData honda("50", "Honda", "50", "Honda");
  static const HierarchicalLookupData cb("51", "CB 500", "51", "CB 500");
  static const HierarchicalLookupData allMakes("all", "alle", "all", "Alle Marken");
  const UrlCase cases[] = {
      {"make any: empty make keys, no model even when stored",
       [](suchparameter& a) {
         // A stored model record is ignored while no make is chosen: the make parameters are sent
         // empty and no model parameter appears.
         a.Model = "CB 500";
         a.modelEntry = &cb;
       },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw" + kMotoTail},
      {"make without record",
       [](suchparameter& a) { a.Marke = "Honda"; },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw" + kMotoTail},
      {"make and model keys",
       [](suchparameter& a) {
         // The keys come from the records, not from the texts. Make and model are each sent under
         // two names, and mmvco=1 follows when a model is present.
         a.Marke = "Honda";
         a.makeEntry = &honda;
         a.Model = "CB 500";
         a.modelEntry = &cb;
       },
       kMotoBase + "&mmvmk0=50&make=50&mmvmd0=51&model=51&mmvco=1&pricefrom=0&powertype=kw" + kMotoTail},
      {"make key all",
       [](suchparameter& a) {
         // The key "all" leaves the make parameters out entirely, unlike a make without a record,
         // which sends them empty.
         a.Marke = "Alle Marken";
         a.makeEntry = &allMakes;
       },
       kMotoBase + "&pricefrom=0&powertype=kw" + kMotoTail},
      {"listed and unlisted power",
       [](suchparameter& a) {
         // 57 is found in the power table and sent; 60 is not listed, so powerto is left out
         // instead of being sent as typed.
         a.kwvon = "57 (77 PS)";
         a.kwbis = "60 (82 PS)";
       },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw&powerfrom=57" + kMotoTail},
      {"colour Violett", [](suchparameter& a) { a.Farbe = "Violett"; },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw&bcol=13" + kMotoTail},
      {"Austria with a post code has no location",
       [](suchparameter& a) {
         // The radius search is tied to Germany here: for Austria the post code and radius are
         // dropped and just the country is sent. In contrast to the car address, the German case
         // below has no zipc.
         a.Land = "Österreich";
         a.PLZ = "80331";
         a.PLZUmkreis = "50";
       },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw&cy=A" + kMotoTail},
      {"Germany with radius 50",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "80331";
         a.PLZUmkreis = "50";
       },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw&cy=D&zipr=50&zip=80331" + kMotoTail},
      {"radius Alle",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "80331";
         a.PLZUmkreis = "Alle";
       },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw&cy=D" + kMotoTail},
      {"radius any",
       [](suchparameter& a) {
         a.Land = "Deutschland";
         a.PLZ = "80331";
         a.PLZUmkreis = "(beliebig)";
       },
       kMotoBase + "&mmvmk0=&make=&pricefrom=0&powertype=kw&cy=D" + kMotoTail},
      {"further countries", [](suchparameter& a) { a.Land = "Weitere Länder"; },
       kMotoBase +
           "&mmvmk0=&make=&pricefrom=0&powertype=kw&cy=CH%2CHR%2CLT%2CLV%2CPL%2CS%2CSLO%2CUA%2CRUS%2CRO%2CBG%2CCZ"
           "%2CTR%2CUK%2CSK" +
           kMotoTail},
      {"every table",
       [](suchparameter& a) {
         // Several values differ from the car address for the same criterion: vatDed=true is
         // lower-cased, and a dealer is custtype=M instead of D.
         a.Aufbau = "Naked Bike";
         a.Preisvon = "1.000";
         a.Preisbis = "9.000";
         a.Fahrzeugart = "Gebraucht";
         a.kwbis = "99 (135 PS)";
         a.Farbe = "Schwarz";
         a.kmvon = "5.000";
         a.kmbis = "50.000";
         a.Kraftstoff = "Benzin 2T";
         a.EZvon = "2010";
         a.EZbis = "2020";
         a.AlterderAnzeige = "2 Tage";
         a.Hubvon = "500";
         a.Hubbis = "1000";
         a.ABS = 1;
         a.Koffer = 1;
         a.Unfallfahrzeug = "Nur anzeigen";
         a.Mwst_ausweisbar = 1;
         a.NurHaendler = 1;
         a.Schadstoffklasse = "EURO 4";
         a.Getriebe = "Halbautomatik";
       },
       kMotoBase +
           "&mmvmk0=&make=&body=117&pricefrom=1000&priceto=9000&offer=G&powertype=kw&powerto=99&bcol=11"
           "&kmfrom=5000&kmto=50000&fuel=T&fregfrom=2010&fregto=2020&adage=2&ccmfrom=500&ccmto=1000&eq=1&eq=105"
           "&ustate=A&vatDed=true&custtype=M&emclass=4&gear=S" +
           kMotoTail},
      {"unknown body and the hobbyist offer send empty values",
       [](suchparameter& a) {
         // An unlisted body and this offer keep their parameter with an empty value, whereas an
         // unlisted power drops it.
         a.Aufbau = "Fahrrad";
         a.Fahrzeugart = "Für Bastler";
       },
       kMotoBase + "&mmvmk0=&make=&body=&pricefrom=0&offer=&powertype=kw" + kMotoTail},
  };
  for (const UrlCase& c : cases) {
    auto a = AnyAgent();
    c.setUp(*a);
    URLCreator().CreateAutoscoutMotoUrl(*a);
    EXPECT_EQ(a->searchUrl, c.expected) << c.name;
    // The motorbike address takes no random source; its start delay is always 2.
    EXPECT_EQ(a->startDelay, 2) << c.name;
  }
}

// A colour missing from the table is passed on as text, with its blank as %20. The car address
// behaves differently and sends an empty bcol for an unknown name.
TEST(AutoscoutMotoUrl, UnlistedColourIsSentLowerCasedAndEncoded) {
  auto a = AnyAgent();
  a->Farbe = "Dunkel Rot";
  URLCreator().CreateAutoscoutMotoUrl(*a);
  EXPECT_EQ(ValueOf(a->searchUrl, "&bcol="), "dunkel%20rot");
  EXPECT_EQ(PercentDecoded(ValueOf(a->searchUrl, "&bcol=")), "dunkel rot");
}
