#include "core/KeywordMatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST(KeywordMatcher, Expressions) {
  struct Case {
    const char* text;
    const char* expression;
    const char* mode;
    bool expected;
  };
  const Case cases[] = {
      // Default mode AND: every term, blanks ignored on both sides.
      {"Klimaanlage, Lederausstattung", "klima,leder", "AND", true},
      {"Klimaanlage, Stoffsitze", "klima,leder", "AND", false},
      // A leading OR or AND switches the mode.
      {"Klimaanlage, Stoffsitze", "ORklima,leder", "AND", true},
      {"Klimaanlage, Navi", "ORxenon,navi", "AND", true},
      {"Klimaanlage, Navi", "ANDxenon,navi", "OR", false},
      {"Klimaanlage, Navi", "xenon,navi", "OR", true},
      // The prefixes are case-sensitive and only looked for at the very start.
      {"Klimaanlage, Navi", "orxenon,navi", "AND", false},
      {"Klimaanlage, Navi", " ORxenon,navi", "AND", false},
      // ORANGE is the mode OR and the term ANGE (the mode given is overruled).
      {"Metallic Grange", "ORANGE", "XX", true},
      {"Oran", "ORANGE", "XX", false},
      // OR followed by AND: the AND wins.
      {"Klimaanlage", "ORANDklima,navi", "OR", false},
      // A quoted phrase keeps its blank, the other terms do not need it.
      {"Park Distance Control, Navigation", "\"park distance\",navi", "AND", true},
      {"ParkDistance Control, Navigation", "\"park distance\",navi", "AND", false},
      {"VW Golf GTI", "vw golf", "AND", true},
      {"VWGolf", "vw golf", "AND", true},
      // An expression without a term restricts nothing.
      {"irgendwas", "", "AND", true},
      {"irgendwas", "", "OR", true},
      {"irgendwas", "   ", "AND", true},
      {"irgendwas", "OR", "AND", true},
      {"", "", "AND", true},
      // Umlauts, € and ß under the Windows-1252 case rules.
      {"ÖLWECHSEL NEU, TÜV 2026", "ölwechsel,tüv", "AND", true},
      {"Straßenzulassung", "STRAßE", "AND", true},
      {"Preis 12.500 €", "500€", "AND", true},
      {"Preis 12.500 EUR", "€", "AND", false},
      // Any mode other than AND and OR gives false.
      {"Klimaanlage", "klima", "and", false},
      {"Klimaanlage", "klima", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeywordMatcher::MatchKeywordExpression(c.text, c.expression, c.mode), c.expected)
        << "'" << c.text << "' / '" << c.expression << "' / " << c.mode;
  // The same with each text's forms kept over all its expressions (quoted and
  // unquoted ones alike), the whole table twice, as the feed filters keep
  // them over a vehicle's agents.
  std::map<std::string, KeywordTextForms> kept;
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      EXPECT_EQ(KeywordMatcher::MatchKeywordExpression(c.text, kept[c.text], c.expression, c.mode), c.expected)
          << "kept forms: '" << c.text << "' / '" << c.expression << "' / " << c.mode;
}

// A stray empty term (two commas in a list with a quote, or an empty quoted
// term) used to match every text, so an OR expression let everything through.
TEST(KeywordMatcher, EmptyTermsMatchNothing) {
  struct Case {
    const char* text;
    const char* expression;
    bool expected;
  };
  const Case cases[] = {
      {"Stoffsitze", "OR\"sitzheizung\",,xenon", false},
      {"Sitzheizung", "OR\"sitzheizung\",,xenon", true},
      {"Stoffsitze", "ORxenon,\"\"", false},
      {"Stoffsitze", "ORxenon, ,navi", false},
      // In AND an empty term is ignored, as it always passed.
      {"Xenon, Sitzheizung", "\"sitzheizung\",,xenon", true},
      {"Xenon", "\"sitzheizung\",,xenon", false},
      {"Xenon", "xenon, ,", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchKeywordExpression(c.text, c.expression), c.expected)
        << "'" << c.text << "' / '" << c.expression << "'";

  EXPECT_FALSE(KeywordMatcher::MatchTerm("Golf", ""));
  EXPECT_FALSE(KeywordMatcher::MatchTerm("Golf", "   "));
  EXPECT_FALSE(KeywordMatcher::MatchTerm("Golf", "\"\""));
}

// An expression made of empty terms only holds no usable term: it restricts
// nothing in either mode (an agent with the free text "OR," found nothing).
TEST(KeywordMatcher, ExpressionWithoutUsableTermMatchesEveryText) {
  const char* const expressions[] = {"OR,", "AND,", "OR,,", "AND,,", "OR\"\"", "OR \"\", ,", ",", " , ", "OR"};
  for (const char* expression : expressions) {
    EXPECT_TRUE(MatchKeywordExpression("Stoffsitze", expression, "OR")) << expression;
    EXPECT_TRUE(MatchKeywordExpression("Stoffsitze", expression, "AND")) << expression;
    EXPECT_TRUE(MatchKeywordExpression("", expression, "OR")) << expression;
  }
  EXPECT_TRUE(KeywordMatcher::MatchAnyTerm("Golf", ",,\"\""));
  EXPECT_TRUE(KeywordMatcher::MatchAllTerms("Golf", ",,\"\""));
}

TEST(KeywordMatcher, MatchTerm) {
  struct Case {
    const char* text;
    const char* term;
    bool expected;
  };
  const Case cases[] = {
      {"golf", "Golf", true},
      {"GolfGTI", "\"Golf GTI\"", false},
      {"VW Golf GTI", "\"golf gti\"", true},
      {"VW Golf GTI", "golfgti", true},
      {"Kühlwasser", "KÜHL", true},
      {"Fußmatten", "FUSS", false},  // ß stays ß
      {"Golf", "Polo", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeywordMatcher::MatchTerm(c.text, c.term), c.expected)
        << "'" << c.text << "' / '" << c.term << "'";
}

TEST(KeywordMatcher, MatchAnyAndAll) {
  EXPECT_TRUE(KeywordMatcher::MatchAnyTerm("Navi", "xenon,navi"));
  EXPECT_FALSE(KeywordMatcher::MatchAnyTerm("Navi", "xenon,leder"));
  EXPECT_TRUE(KeywordMatcher::MatchAnyTerm("Navi", ","));  // no usable term: no restriction
  EXPECT_TRUE(KeywordMatcher::MatchAllTerms("Navi", ","));  // no term to miss
  EXPECT_TRUE(KeywordMatcher::MatchAllTerms("Navi Xenon", "xenon,navi"));
  EXPECT_FALSE(KeywordMatcher::MatchAllTerms("Navi", "xenon,navi"));
}

TEST(KeywordMatcher, SplitTerms) {
  std::vector<std::string> plain{"vorher"};
  KeywordMatcher::SplitTermsPlain("a,,b ,", plain);
  EXPECT_EQ(plain, (std::vector<std::string>{"vorher", "a", "b "}));

  std::vector<std::string> quoted;
  KeywordMatcher::SplitTermsQuoted(" \"park distance\" , navi,,\"a,b\",  x y ", quoted);
  EXPECT_EQ(quoted,
            (std::vector<std::string>{"\"park distance\"", "navi", "", "\"a,b\"", "xy"}));

  std::vector<std::string> trailing;
  KeywordMatcher::SplitTermsQuoted("\"a\",", trailing);
  EXPECT_EQ(trailing, (std::vector<std::string>{"\"a\""}));
}

TEST(KeywordMatcher, CommaInsideQuotesStaysInTheTerm) {
  EXPECT_TRUE(MatchKeywordExpression("Preis 1,5 Mio", "\"1,5 mio\""));
  EXPECT_FALSE(MatchKeywordExpression("Preis 15 Mio", "\"1,5 mio\""));
  EXPECT_TRUE(theKeywordMatcher.MatchKeywordExpression("Preis 1,5 Mio", "OR\"1,5 mio\",xyz", "AND"));
}
