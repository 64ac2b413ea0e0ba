// The car master's two agents from one form: the translation tables of the
// Mobile agent, and one table over price, power, mileage, ad age, make,
// model, post code and radius that gives both agents' fields; the colour of
// each new agent.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/mobile/PkwMasterAgents.h"

namespace {

// Gives the starting point from which each test changes only what it examines. Post code, name and
// version are not set here and stay empty, so the radius "Alle" alone gives the Mobile agent
// "kein".
PkwMasterForm UntouchedForm() {
  PkwMasterForm f;
  f.make = f.model = "(beliebig)";
  f.priceFrom = f.priceTo = f.yearFrom = f.yearTo = f.powerFrom = f.powerTo = f.kmFrom = f.kmTo = "(beliebig)";
  f.fuel = f.colour = f.gearbox = f.euroClass = f.sticker = "(beliebig)";
  f.adAge = "1 Tag";
  f.country = "Deutschland";
  f.damage = "Nicht anzeigen";
  f.seller = "Händler- und Privatangebote";
  f.radius = "Alle";
  return f;
}

}  // namespace

// Values without a translation come back unchanged, and the comparison is exact in case and
// length: "VOLKSWAGEN" becomes "VW" while "Volkswagen" stays, "SL" becomes "SL-Klasse (alle)"
// while "sl" and "SL 500" stay. Ad ages go to a coarser scale: 2 to 4 days give "3 Tage", 5 and 6
// days give "1 Woche".
TEST(PkwMasterAgents, AdAgesMakesModelsColoursCountriesAndRadiiInMobileWords) {
  const struct {
    // A plain function pointer lets one loop run all the mappers, so each of them must keep this
    // exact signature.
    std::string (*map)(std::string_view);
    const char* form;
    const char* mobile;
  } rows[] = {
      {MapAdAgeToMobile, "(beliebig)", "(beliebig)"}, {MapAdAgeToMobile, "1 Tag", "1 Tag"},
      {MapAdAgeToMobile, "2 Tage", "3 Tage"},         {MapAdAgeToMobile, "3 Tage", "3 Tage"},
      {MapAdAgeToMobile, "4 Tage", "3 Tage"},         {MapAdAgeToMobile, "5 Tage", "1 Woche"},
      {MapAdAgeToMobile, "6 Tage", "1 Woche"},        {MapAdAgeToMobile, "1 Woche", "1 Woche"},
      {MapAdAgeToMobile, "2 Wochen", "2 Wochen"},
      {MapMakeToMobile, "VOLKSWAGEN", "VW"},          {MapMakeToMobile, "Volkswagen", "Volkswagen"},
      {MapMakeToMobile, "ROLLS-ROYCE", "Rolls Royce"}, {MapMakeToMobile, "BMW", "BMW"},
      {MapModelToMobile, "CL", "CL-Klasse (alle)"},   {MapModelToMobile, "CLS", "CLS-Klasse (alle)"},
      {MapModelToMobile, "CLC", "CLC-Klasse (alle)"}, {MapModelToMobile, "CLK", "CLK-Klasse (alle)"},
      {MapModelToMobile, "G", "G-Klasse (alle)"},     {MapModelToMobile, "SLK", "SLK-Klasse (alle)"},
      {MapModelToMobile, "SL", "SL-Klasse (alle)"},   {MapModelToMobile, "V", "V-Klasse (alle)"},
      {MapModelToMobile, "V12 Vanquish", "Vanquish"}, {MapModelToMobile, "T2", "T2 (alle)"},
      {MapModelToMobile, "T3", "T3 (alle)"},          {MapModelToMobile, "T4", "T4 (alle)"},
      {MapModelToMobile, "T5", "T5 (alle)"},          {MapModelToMobile, "SL 500", "SL 500"},
      {MapModelToMobile, "sl", "sl"},
      {MapColourToMobile, "violet", "violett"},       {MapColourToMobile, "blau", "blau"},
      {MapCountryToMobile, "England", "Großbritannien"}, {MapCountryToMobile, "Österreich", "Österreich"},
      {MapCountryToMobile, "(alle Länder)", "(alle Länder)"},
      {MapRadiusToMobile, "Alle", "alle"},            {MapRadiusToMobile, "50 km", "50"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.map(r.form), r.mobile) << r.form;
}

// One form value at a time; both agents' fields.
TEST(PkwMasterAgents, OneFormGivesBothAgentsFields) {
  // Pointers to members choose which form field is set and which agent fields are read, so a new
  // case needs only a new row. Where exact is nullptr, the two numbers in the row are fillers that
  // are not compared.
  struct Case {
    std::string PkwMasterForm::*input;
    const char* value;
    std::string suchparameter::*text;
    int suchparameter::*exact;  // nullptr: no number
    const char* asText;
    int asExact;
    const char* mobileText;
    int mobileExact;
  };
  using P = PkwMasterForm;
  using S = suchparameter;
  // The same input lands in different places. For "12.500" the AutoScout agent gets the text
  // "12500" and the number -1, while the Mobile agent gets an empty text and the number 12500.
  // Mileage keeps its dot in the AutoScout text, and of "110 (150 PS)" the Mobile agent takes the
  // leading 110. With "(beliebig)" both agents keep the text and have -1, the mark for no exact
  // number.
  const Case cases[] = {
      {&P::priceFrom, "12.500", &S::Preisvon, &S::genauPreisvon, "12500", -1, "", 12500},
      {&P::priceTo, "100.000", &S::Preisbis, &S::genauPreisbis, "100000", -1, "", 100000},
      {&P::priceFrom, "(beliebig)", &S::Preisvon, &S::genauPreisvon, "(beliebig)", -1, "(beliebig)", -1},
      {&P::powerFrom, "110 (150 PS)", &S::kwvon, &S::genaukwvon, "110 (150 PS)", -1, "", 110},
      {&P::powerTo, "44 (60 PS)", &S::kwbis, &S::genaukwbis, "44 (60 PS)", -1, "", 44},
      {&P::kmTo, "125.000", &S::kmbis, &S::genaukmbis, "125.000", -1, "", 125000},
      {&P::kmFrom, "5.000", &S::kmvon, &S::genaukmvon, "5.000", -1, "", 5000},
      {&P::kmFrom, "(beliebig)", &S::kmvon, &S::genaukmvon, "(beliebig)", -1, "(beliebig)", -1},
      {&P::adAge, "4 Tage", &S::AlterderAnzeige, nullptr, "4 Tage", 0, "3 Tage", 0},
      {&P::adAge, "5 Tage", &S::AlterderAnzeige, nullptr, "5 Tage", 0, "1 Woche", 0},
      {&P::make, "VOLKSWAGEN", &S::Marke, nullptr, "VOLKSWAGEN", 0, "VW", 0},
      {&P::model, "SLK", &S::Model, nullptr, "SLK", 0, "SLK-Klasse (alle)", 0},
      {&P::postCode, " 80331 ", &S::PLZ, nullptr, " 80331 ", 0, "80331", 0},
      {&P::colour, "violet", &S::Farbe, nullptr, "violett", 0, "violett", 0},
      {&P::colour, "blau", &S::Farbe, nullptr, "blau", 0, "blau", 0},
      {&P::country, "England", &S::Land, nullptr, "England", 0, "Großbritannien", 0},
  };
  for (const Case& c : cases) {
    PkwMasterForm form = UntouchedForm();
    // The member access c.input binds tighter than the pointer-to-member operator, so this writes
    // the form field chosen by the row and needs no parentheses.
    form.*c.input = c.value;
    // Form and agents are created anew in each pass, so no value of an earlier row can satisfy a
    // later check.
    suchparameter as, mobile;
    FillAutoscoutMasterAgent(form, as);
    FillMobileMasterAgent(form, mobile);
    EXPECT_EQ(as.*c.text, c.asText) << c.value;
    EXPECT_EQ(mobile.*c.text, c.mobileText) << c.value;
    if (c.exact) {
      EXPECT_EQ(as.*c.exact, c.asExact) << c.value;
      EXPECT_EQ(mobile.*c.exact, c.mobileExact) << c.value;
    }
  }
}

// The radius goes to the Mobile agent only with a post code.
TEST(PkwMasterAgents, RadiusWithAndWithoutAPostCode) {
  // The AutoScout agent receives the radius without " km" and the post code exactly as typed,
  // blanks included. The Mobile agent receives the trimmed post code, and the trimming counts for
  // the radius as well: three blanks become an empty post code, so "Alle" turns into "kein"
  // instead of "alle".
  const struct {
    const char* postCode;
    const char* radius;
    const char* asRadius;
    const char* mobilePostCode;
    const char* mobileRadius;
  } rows[] = {
      {"", "50 km", "50", "", "kein"},           {"   ", "Alle", "Alle", "", "kein"},
      {"80331", "50 km", "50", "80331", "50"},   {" 80331 ", "Alle", "Alle", "80331", "alle"},
      {"80331", "200 km", "200", "80331", "200"},
  };
  for (const auto& r : rows) {
    PkwMasterForm form = UntouchedForm();
    form.postCode = r.postCode;
    form.radius = r.radius;
    suchparameter as, mobile;
    FillAutoscoutMasterAgent(form, as);
    FillMobileMasterAgent(form, mobile);
    EXPECT_EQ(as.PLZ, r.postCode);
    EXPECT_EQ(as.PLZUmkreis, r.asRadius) << r.radius;
    EXPECT_EQ(mobile.PLZ, r.mobilePostCode) << r.postCode;
    EXPECT_EQ(mobile.PLZUmkreis, r.mobileRadius) << r.postCode << "/" << r.radius;
  }
}

TEST(PkwMasterAgents, NamesSellerClimateAndFlags) {
  PkwMasterForm form = UntouchedForm();
  suchparameter as, mobile;
  FillAutoscoutMasterAgent(form, as);
  FillMobileMasterAgent(form, mobile);
  // With no name typed, the name is made of make and model with a blank between them, even when
  // both are "(beliebig)".
  EXPECT_EQ(as.Agentname, "(beliebig) (beliebig)");
  EXPECT_EQ(mobile.Agentname, "(beliebig) (beliebig)");
  EXPECT_EQ(mobile.Klimatisierung, "(beliebig)");
  // The flags cannot be negative, so a sum of 0 proves that both are off: the combined seller
  // entry restricts neither agent.
  EXPECT_EQ(as.NurHaendler + as.NurPrivat, 0);

  form.name = "Mein Golf";
  form.make = "VOLKSWAGEN";
  form.model = "Golf";
  form.version = "GTI";
  form.climate = true;
  form.metallic = true;
  form.seller = "Nur Privatangebote";
  // The second round fills new agents, since the first pair already holds the values of the
  // untouched form.
  suchparameter as2, mobile2;
  FillAutoscoutMasterAgent(form, as2);
  FillMobileMasterAgent(form, mobile2);
  EXPECT_EQ(as2.Agentname, "Mein Golf");
  EXPECT_EQ(mobile2.Agentname, "Mein Golf");
  EXPECT_EQ(as2.Klimaanlage, 1);
  // The climate tick goes to different fields: the AutoScout agent sets its flag, whereas the
  // Mobile agent leaves that flag at 0 and carries the wish as text in Klimatisierung.
  EXPECT_EQ(mobile2.Klimaanlage, 0);
  EXPECT_EQ(mobile2.Klimatisierung, "Klimaanlage oder -automatik");
  EXPECT_EQ(as2.Metallic, 1);
  EXPECT_EQ(mobile2.Metallic, 1);
  EXPECT_EQ(as2.NurPrivat, 1);
  EXPECT_EQ(mobile2.NurPrivat, 1);
  EXPECT_EQ(mobile2.NurHaendler, 0);
  EXPECT_EQ(mobile2.Variante, "GTI");

  // Without a typed name the untranslated make names both agents.
  form.name.clear();
  // The form still holds the version "GTI", yet the expected name is only "VOLKSWAGEN Golf": the
  // version does not enter it. The name keeps the form's spelling although Marke is already
  // translated to "VW".
  suchparameter mobile3;
  FillMobileMasterAgent(form, mobile3);
  EXPECT_EQ(mobile3.Agentname, "VOLKSWAGEN Golf");
  EXPECT_EQ(mobile3.Marke, "VW");
}

TEST(PkwMasterAgents, EachAgentDrawsItsOwnColourOnlyWhenAskedAndLeftWhite) {
  int draws = 0;
  // The counter is captured by reference, so it goes on counting across calls even if the callable
  // is copied. It is raised before the addition, which makes the first colour 0x646465 and the
  // second 0x646466.
  auto draw = [&draws] { return static_cast<COLORREF>(0x646464 + ++draws); };
  EXPECT_EQ(MasterAgentColour(0xFFFFFF, true, draw), 0x646465u);
  EXPECT_EQ(MasterAgentColour(0xFFFFFF, true, draw), 0x646466u);
  // White stays white when no colour is asked for, and in the next line a colour other than white
  // is kept although one is asked for.
  EXPECT_EQ(MasterAgentColour(0xFFFFFF, false, draw), 0xFFFFFFu);
  EXPECT_EQ(MasterAgentColour(0x00FF00, true, draw), 0x00FF00u);
  // Two draws for four calls show that the callable is not run at all when its result is not
  // needed; comparing the returned colours alone would not reveal a wasted draw.
  EXPECT_EQ(draws, 2);
}
