// One value of a comma-separated line: quoted as RFC 4180 says, formulas kept
// as text.
#include <gtest/gtest.h>

#include "core/CsvText.h"

TEST(CsvText, QuotesAndFormulaGuard) {
  struct Case {
    const char* value;
    const char* field;
  } const cases[] = {
      {"", ""},
      {"VW Golf", "VW Golf"},
      {"12.500,- EUR", "\"12.500,- EUR\""},              // a comma: quoted, kept
      {"Blau \"Metallic\"", "\"Blau \"\"Metallic\"\"\""},  // quotes doubled inside quotes
      {"Zeile\r\nzwei", "\"Zeile\r\nzwei\""},
      {"eins\nzwei", "\"eins\nzwei\""},
      {"=SUMME(A1)", "'=SUMME(A1)"},                     // a formula shown as text
      {"@0171 555", "'@0171 555"},
      {"=A1,B1", "\"'=A1,B1\""},                         // guard inside the quotes
      {"a=b", "a=b"},                                    // only at the beginning
      {"+49 171/555", "'+49 171/555"},                   // a phone number stays readable
      {"-0171 555", "'-0171 555"},
      {"+HYPERLINK(\"x\")", "\"'+HYPERLINK(\"\"x\"\")\""},
      {"-5", "'-5"},
      {"a+b-c", "a+b-c"},
      {"'quoted'", "'quoted'"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.value), c.field) << c.value;
}

TEST(CsvText, AppendsToALine) {
  std::string line = "a,";
  AppendCsvField(line, "b,c");
  EXPECT_EQ(line, "a,\"b,c\"");
}
