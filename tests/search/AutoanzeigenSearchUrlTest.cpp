// The Autoanzeigen search addresses of the three kinds.
#include "search/AutoanzeigenSearchUrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Suchparameter.h"
#include "search/SearchUrlDispatcher.h"
#include "SearchUrlTestSupport.h"

namespace {

// Every criterion the builders read "(beliebig)", model and post code empty.
std::unique_ptr<suchparameter> AllDefault() {
  // The loop goes over pointers to members, so one assignment serves all the listed fields. A
  // criterion missing from the list would keep whatever AnyAgent gave it and could change the
  // exact addresses expected below.
  auto a = AnyAgent();
  for (std::string suchparameter::*field :
       {&suchparameter::Marke, &suchparameter::PLZUmkreis, &suchparameter::Land, &suchparameter::Preisvon,
        &suchparameter::Preisbis, &suchparameter::kmvon, &suchparameter::kmbis, &suchparameter::EZvon,
        &suchparameter::EZbis, &suchparameter::kwvon, &suchparameter::kwbis, &suchparameter::Hubvon,
        &suchparameter::Hubbis, &suchparameter::Kategorie, &suchparameter::Getriebe, &suchparameter::Kraftstoff,
        &suchparameter::Tuerenbis, &suchparameter::Farbe, &suchparameter::AlterderAnzeige})
    (*a).*field = "(beliebig)";
  // Model and post code are free texts, where "not set" is the empty string; "(beliebig)" would
  // count as a typed value.
  a->Model = "";
  a->PLZ = "";
  return a;
}

// Pairs of the name an agent holds and the text the address carries. The table test finds
// "MERCEDES-BENZ" here in spite of its capitals and expects "mercedes+benz", the blank sent as a
// plus sign.
MakeList Makes() {
  MakeList makes;
  makes.push_back(std::make_unique<OD_Marken>("Mercedes-Benz", "mercedes benz"));
  makes.push_back(std::make_unique<OD_Marken>("BMW", "bmw"));
  return makes;
}

}  // namespace

// Compares the whole address, so a changed order or an extra parameter fails too. An unset
// criterion reads "Alle", but the lower price is -1, the radius 0, and make, model, post code and
// city stay empty.
TEST(AutoanzeigenUrl, AllDefaultCarAddressIsExact) {
  EXPECT_EQ(AutoanzeigenSearchUrl(*AllDefault(), AutoanzeigenKind::Pkw, {}),
            "http://www.autoanzeigen.de/isa/autoanzeigen/c_searchCar?category=1&make=&model_ilike=&zipcode="
            "&perimeter=0&city=&country=Alle&price_geq=-1&price_leq=Alle&kilometres_geq=Alle&kilometres_leq=Alle"
            "&firstRegistration_geq=Alle&firstRegistration_leq=Alle&enginePerformance_geq=Alle"
            "&enginePerformance_leq=Alle&constructionType=Alle&fuelType=Alle&doors=Alle&color_ilike=Alle"
            "&ageInDays=Alle&sortOrder=price&adsPerPage=100");
}

// The motorbike address has displacement and drive type but no doors; the motorhome address has
// doors but neither of those two. Both carry "reserved=1" and leave out the city that the car
// address sends.
TEST(AutoanzeigenUrl, KindsTakeTheirOwnParts) {
  auto a = AllDefault();
  EXPECT_EQ(AutoanzeigenSearchUrl(*a, AutoanzeigenKind::Motorrad, {}),
            "http://www.autoanzeigen.de/isa/autoanzeigen/b_searchBike?reserved=1&category=7&make=&model_ilike="
            "&zipcode=&perimeter=0&country=Alle&price_geq=-1&price_leq=Alle&kilometres_geq=Alle"
            "&kilometres_leq=Alle&firstRegistration_geq=Alle&firstRegistration_leq=Alle"
            "&enginePerformance_geq=Alle&enginePerformance_leq=Alle&displacement_geq=Alle&displacement_leq=Alle"
            "&constructionType=Alle&driveType=Alle&fuelType=Alle&color_ilike=Alle&ageInDays=Alle"
            "&sortOrder=price&adsPerPage=100");
  // Set after the motorbike check on the same agent. The body type goes into the motorhome address
  // as it stands, while the car address looks it up in a table.
  a->Kategorie = "Alkoven";
  a->Tuerenbis = "4";
  EXPECT_EQ(AutoanzeigenSearchUrl(*a, AutoanzeigenKind::Wohn, {}),
            "http://www.autoanzeigen.de/isa/autoanzeigen/v_searchCaravan?reserved=1&category=5&make=&model_ilike="
            "&zipcode=&perimeter=0&country=Alle&price_geq=-1&price_leq=Alle&kilometres_geq=Alle"
            "&kilometres_leq=Alle&firstRegistration_geq=Alle&firstRegistration_leq=Alle"
            "&enginePerformance_geq=Alle&enginePerformance_leq=Alle&constructionType=Alkoven&fuelType=Alle"
            "&doors=4&color_ilike=Alle&ageInDays=Alle&sortOrder=price&adsPerPage=100");
}

// Each row changes one criterion of a default agent and looks at one key. Power and displacement
// follow tables rather than arithmetic: "über 20" gives 21 but "über 35" gives 35, and "über 1500"
// gives 1501 but "über 500" gives 500. A text outside such a table, like the power "50", drops the
// whole parameter, whereas an unknown make keeps its key with an empty value.
TEST(AutoanzeigenUrl, CriteriaAndTables) {
  struct Case {
    const char* what;
    AutoanzeigenKind kind;
    std::function<void(suchparameter&)> setUp;
    const char* key;
    const char* value;  // nullptr: the key is missing
  } cases[] = {
      {"make from the list", AutoanzeigenKind::Pkw, [](auto& a) { a.Marke = "MERCEDES-BENZ"; }, "&make=",
       "mercedes+benz"},
      {"make outside the list", AutoanzeigenKind::Pkw, [](auto& a) { a.Marke = "Lada"; }, "&make=", ""},
      {"radius up to its blank", AutoanzeigenKind::Pkw, [](auto& a) { a.PLZUmkreis = "100 km"; }, "&perimeter=",
       "100"},
      {"Austria", AutoanzeigenKind::Pkw, [](auto& a) { a.Land = "Österreich"; }, "&country=", "AT"},
      {"Italy adds no country", AutoanzeigenKind::Pkw, [](auto& a) { a.Land = "Italien"; }, "&country=", nullptr},
      {"price without dots", AutoanzeigenKind::Pkw, [](auto& a) { a.Preisvon = "12.500"; }, "&price_geq=",
       "12500"},
      {"mileage without dots", AutoanzeigenKind::Pkw, [](auto& a) { a.kmbis = "150.000"; }, "&kilometres_leq=",
       "150000"},
      {"car power up to its blank", AutoanzeigenKind::Pkw, [](auto& a) { a.kwvon = "110 kW"; },
       "&enginePerformance_geq=", "110"},
      {"motorbike power über 35", AutoanzeigenKind::Motorrad, [](auto& a) { a.kwvon = "über 35"; },
       "&enginePerformance_geq=", "35"},
      {"motorbike power über 20", AutoanzeigenKind::Motorrad, [](auto& a) { a.kwvon = "über 20"; },
       "&enginePerformance_geq=", "21"},
      {"motorbike power über 66", AutoanzeigenKind::Motorrad, [](auto& a) { a.kwvon = "über 66"; },
       "&enginePerformance_geq=", "66"},
      {"motorbike power outside the table", AutoanzeigenKind::Motorrad, [](auto& a) { a.kwvon = "50"; },
       "&enginePerformance_geq=", nullptr},
      {"displacement über 250", AutoanzeigenKind::Motorrad, [](auto& a) { a.Hubvon = "über 250"; },
       "&displacement_geq=", "250"},
      {"displacement über 500", AutoanzeigenKind::Motorrad, [](auto& a) { a.Hubvon = "über 500"; },
       "&displacement_geq=", "500"},
      {"displacement über 1500", AutoanzeigenKind::Motorrad, [](auto& a) { a.Hubvon = "über 1500"; },
       "&displacement_geq=", "1501"},
      {"car body by the table", AutoanzeigenKind::Pkw, [](auto& a) { a.Kategorie = "Geländewagen/Pickup"; },
       "&constructionType=", "Gelaendewagen/Pickup"},
      {"car body outside the table", AutoanzeigenKind::Pkw, [](auto& a) { a.Kategorie = "Bus"; },
       "&constructionType=", nullptr},
      {"ad age 2 Wochen", AutoanzeigenKind::Pkw, [](auto& a) { a.AlterderAnzeige = "2 Wochen"; }, "&ageInDays=",
       "14"},
      {"ad age 3 Tage adds nothing", AutoanzeigenKind::Pkw, [](auto& a) { a.AlterderAnzeige = "3 Tage"; },
       "&ageInDays=", nullptr},
      {"model encoded", AutoanzeigenKind::Pkw, [](auto& a) { a.Model = "Golf GTI & Co"; }, "&model_ilike=",
       "Golf%20GTI%20%26%20Co"},
      {"colour encoded", AutoanzeigenKind::Motorrad, [](auto& a) { a.Farbe = "Dunkel Rot"; }, "&color_ilike=",
       "Dunkel%20Rot"},
  };
  const MakeList makes = Makes();
  for (const Case& c : cases) {
    // A fresh agent for each row, so no criterion set by an earlier row leaks into this one.
    auto a = AllDefault();
    c.setUp(*a);
    const std::string url = AutoanzeigenSearchUrl(*a, c.kind, makes);
    // A null value means the key must not occur at all, which is a different result from an empty
    // value.
    if (!c.value) {
      EXPECT_EQ(url.find(c.key), std::string::npos) << c.what << ": " << url;
    } else {
      // Checked apart from the value, so that a row expecting an empty text, like the make outside
      // the list, cannot pass with its key left out.
      EXPECT_NE(url.find(c.key), std::string::npos) << c.what << ": " << url;
      EXPECT_EQ(ValueOf(url, c.key), c.value) << c.what;
    }
  }
  // The texts sent encoded read back as the agent holds them.
  auto a = AllDefault();
  // The blanks and the "&" are the point here: sent raw, the "&" would end the parameter after
  // "Golf GTI ".
  a->Model = "Golf GTI & Co";
  EXPECT_EQ(PercentDecoded(ValueOf(AutoanzeigenSearchUrl(*a, AutoanzeigenKind::Pkw, makes), "&model_ilike=")),
            "Golf GTI & Co");
}

// Sets five flags and compares the exact run of parameters they add. Cars drop the oldtimer flag
// and motorbikes the sliding roof, and the order differs: "abs" comes last for cars and first for
// motorbikes. NurPrivat appears as "commercial_not".
TEST(AutoanzeigenUrl, FlagsInTheKindsOrder) {
  auto a = AllDefault();
  a->NurPrivat = 1;
  a->Automatik = 1;
  a->ABS = 1;
  a->Oldtimer = 1;  // motorbikes only
  a->Schiebedach = 1;  // cars and motorhomes only
  // Cuts out the text between the ad age and the sort order. The 15 is the length of
  // "&ageInDays=Alle", so this works just for agents whose ad age is left at its default.
  auto flags = [](const std::string& url) {
    const std::size_t from = url.find("&ageInDays=Alle") + 15;
    return url.substr(from, url.find("&sortOrder=") - from);
  };
  EXPECT_EQ(flags(AutoanzeigenSearchUrl(*a, AutoanzeigenKind::Pkw, {})),
            "&automaticTransmission=true&slidingRoof=true&commercial_not=true&abs=true");
  EXPECT_EQ(flags(AutoanzeigenSearchUrl(*a, AutoanzeigenKind::Motorrad, {})),
            "&abs=true&automaticTransmission=true&oldtimer=true&commercial_not=true");
}

// The agent's Boerse text picks the dispatcher's row, and the address comes back in the agent's
// searchUrl with state at 0. The path up to its question mark tells the three kinds apart.
TEST(AutoanzeigenUrl, DispatcherRowsStoreTheAddress) {
  const SearchUrlDispatcher dispatcher(DirectSearchUrlSteps());
  struct Case {
    const char* key;
    const char* path;
  } cases[] = {
      {"Autoanzeigen (PKW)", "/c_searchCar?"},
      {"Autoanzeigen (Motorrad)", "/b_searchBike?"},
      {"Autoanzeigen (Wohn)", "/v_searchCaravan?"},
  };
  for (const Case& c : cases) {
    auto a = AllDefault();
    a->Boerse = c.key;
    dispatcher.CreateSearchUrl(*a);
    EXPECT_NE(a->searchUrl.find(c.path), std::string::npos) << c.key << ": " << a->searchUrl;
    EXPECT_EQ(a->state.load(), 0) << c.key;
  }
  // The program's lists are used once start-up has filled them.
  TheAutoanzeigenMakeLists().cars = Makes();
  // The make list was filled above, after the dispatcher was built, and "bmw" must still be found:
  // the row has to read the list when it is called, not keep a copy from its construction.
  auto a = AllDefault();
  a->Boerse = "Autoanzeigen (PKW)";
  a->Marke = "BMW";
  dispatcher.CreateSearchUrl(*a);
  // The lists are shared by the whole program, so the entry is removed again for later tests. The
  // address is already stored in the agent and can be checked afterwards.
  TheAutoanzeigenMakeLists().cars.clear();
  EXPECT_EQ(ValueOf(a->searchUrl, "&make="), "bmw");
}
