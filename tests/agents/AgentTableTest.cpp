// The cells of the agent list, the picture of its first column and the quick filter.
#include "agents/AgentTable.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/ApplicationConfig.h"

namespace {

// fill changes a fresh agent, and column is the index into the agent list. name becomes part of
// the test's name, so it must be unique and consist of letters, digits or underscores only.
struct CellCase {
  const char* name;
  std::function<void(suchparameter&)> fill;
  int column;
  const char* expected;
};

class AgentTableCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(AgentTableCells, ShowTheAgentAsTheDealerReadsIt) {
  suchparameter a;
  GetParam().fill(a);
  EXPECT_EQ(AgentCellText(a, GetParam().column), GetParam().expected);
}

// Exact numbers and stored texts take different ways: genaukwvon 75 becomes "75 kW", whereas the
// text "150" in kwbis is shown unchanged. Prices are grouped in thousands in both forms. The town
// appears only behind a post code of five digits, and a radius counts only if there is a post code
// at all.
const CellCase kCells[] = {
    {"ExactPriceInThousands", [](suchparameter& a) { a.genauPreisvon = 15000; }, 3, "15.000"},
    {"PriceTextInThousands", [](suchparameter& a) { a.Preisbis = "22000"; }, 4, "22.000"},
    {"NoPriceIsBeliebig", [](suchparameter&) {}, 3, "beliebig"},
    {"ExactPowerInKw", [](suchparameter& a) { a.genaukwvon = 75; }, 7, "75 kW"},
    {"PowerTextAsStored", [](suchparameter& a) { a.kwbis = "150"; }, 8, "150"},
    {"ExactMileageInThousands", [](suchparameter& a) { a.genaukmbis = 1234567; }, 10, "1.234.567"},
    {"RegistrationMonthAndYear", [](suchparameter& a) { a.EZvon = "2015"; a.ezVonMonth = "3"; }, 5, "3/2015"},
    {"NoRegistrationIsBeliebig", [](suchparameter&) {}, 6, "beliebig"},
    {"MakeBeliebig", [](suchparameter&) {}, 1, "beliebig"},
    {"MakeAsStored", [](suchparameter& a) { a.Marke = "BMW"; }, 1, "BMW"},
    {"FiveDigitPostCodeWithTown", [](suchparameter& a) { a.PLZ = "10115"; a.zipCity = "Berlin"; }, 11, "10115 Berlin"},
    {"FourDigitPostCodeAlone", [](suchparameter& a) { a.PLZ = "1010"; a.zipCity = "Wien"; }, 11, "1010"},
    {"RadiusNumber", [](suchparameter& a) { a.PLZ = "10115"; a.PLZUmkreis = "50"; }, 12, "50 km"},
    {"RadiusWithKm", [](suchparameter& a) { a.PLZ = "10115"; a.PLZUmkreis = "1 km"; }, 12, "1 km"},
    {"RadiusKein", [](suchparameter& a) { a.PLZ = "10115"; a.PLZUmkreis = "kein"; }, 12, "kein Umkreis"},
    {"RadiusEmpty", [](suchparameter& a) { a.PLZ = "10115"; }, 12, "beliebig"},
    {"RadiusAlle", [](suchparameter& a) { a.PLZ = "10115"; a.PLZUmkreis = "alle"; }, 12, "beliebig"},
    {"RadiusBeliebig", [](suchparameter& a) { a.PLZ = "10115"; a.PLZUmkreis = "(beliebig)"; }, 12, "beliebig"},
    {"RadiusWithoutPostCode", [](suchparameter& a) { a.PLZUmkreis = "50"; }, 12, "beliebig"},
    {"StateText", [](suchparameter& a) { a.state = 5; }, 14, "zuviele"},
    {"MarketKey", [](suchparameter& a) { a.Boerse = "Mobile (PKW)"; }, 15, "Mobile (PKW)"},
    {"ActiveBoxHasNoText", [](suchparameter&) {}, 16, ""},
    {"EmailRecipient", [](suchparameter& a) { a.emailRecipient = "a@b.de"; }, 17, "a@b.de"},
};

// The generator turns the name of each row into the test's suffix, so a failing cell is reported
// by name instead of by number.
INSTANTIATE_TEST_SUITE_P(Cases, AgentTableCells, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

struct ImageCase {
  unsigned char email, home, active;
  int image;
};

// The rows overlap on purpose to fix the order of precedence: with all three flags set the picture
// is 3, and taking away only the active flag makes it 2, whatever the others say. Picture 1 needs
// email without home agent.
TEST(AgentTableImage, InactiveBeforeHomeAgentBeforeEmail) {
  const ImageCase cases[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 3}, {0, 1, 1, 3}, {1, 1, 0, 2}, {0, 1, 0, 2}};
  for (const ImageCase& c : cases) {
    suchparameter a;
    a.DoSendEmail = c.email;
    a.isHomeAgent = c.home;
    a.Agentaktiv = c.active;
    // The casts print the flags as numbers; an unsigned char would be written as a character.
    EXPECT_EQ(AgentRowImage(a), c.image) << int(c.email) << int(c.home) << int(c.active);
  }
}

// The filter text is trimmed and compared without regard to case, so " BMW " finds "bmw". A filter
// that is empty after trimming lets every agent through.
TEST(AgentTableFilter, FindsTextsNotExactNumbers) {
  suchparameter bmw;
  bmw.Marke = "bmw";
  bmw.genauPreisvon = 15000;
  EXPECT_TRUE(MatchesFilter(bmw, " BMW "));
  EXPECT_TRUE(MatchesFilter(bmw, ""));
  EXPECT_TRUE(MatchesFilter(bmw, "   "));
  // The exact price is not one of the texts.
  EXPECT_FALSE(MatchesFilter(bmw, "15000"));
  suchparameter mobile;
  mobile.Boerse = "Mobile (PKW)";
  EXPECT_TRUE(MatchesFilter(mobile, "mobile"));
  EXPECT_FALSE(MatchesFilter(mobile, "autoscout"));
  // Umlauts follow the program's case rules.
  suchparameter umlaut;
  umlaut.Agentname = "ÄRZTE-Kombi";
  // In UTF-8 an umlaut takes two bytes, so lowering only the ASCII letters would not make these
  // two texts match.
  EXPECT_TRUE(MatchesFilter(umlaut, "ärzte"));
}

// The indices are the same ones that AgentCellText takes: 16 is the active box, whose cell has no
// text, and 17 the recipient's address.
TEST(AgentTableColumns, CaptionsAndWidths) {
  EXPECT_STREQ(AgentTableColumnAt(0).caption, "Agentenname");
  EXPECT_EQ(AgentTableColumnAt(0).width, 120);
  EXPECT_STREQ(AgentTableColumnAt(16).caption, "Aktiv");
  EXPECT_TRUE(AgentTableColumnAt(16).right);
  EXPECT_STREQ(AgentTableColumnAt(17).caption, "E-Mail");
  EXPECT_FALSE(AgentTableColumnAt(17).right);
}

}  // namespace
