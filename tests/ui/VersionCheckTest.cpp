// Reading the maker's version answer and comparing versions.
#include <gtest/gtest.h>

#include "app/VersionCheck.h"

namespace {

TEST(VersionCheck, AnswersAgainstTheOwnVersion) {
  struct Case {
    bool requestOk;
    int status;
    const char* answer;
    bool current;
  };
  const Case cases[] = {
      {true, 200, "<html>TAMARO: 5.78.0<br>sonst</html>", false},
      {true, 200, "TAMARO: 5.77.5z<br>", true},
      {true, 200, "TAMARO: 6.0<br>", false},
      {true, 200, "TAMARO: 5.78<br>", false},
      {true, 200, "TAMARO:  5.77.5 <br>", true},
      {true, 200, "TAMARO: 5.77.4<br>", true},
      {true, 200, "TAMARO: 5.77.10<br>", false},
      {true, 200, "TAMARO: 5.8<br>", true},  // 8 < 77, though joined digits 58 < 5775 agree here
      {true, 200, "TAMARO: 10.0<br>", false},  // joined digits read 100 < 5775: wrongly current
      {true, 200, "<html>keine Angabe</html>", true},
      {true, 200, "TAMARO: 9.9", true},  // no "<br>": nothing announced
      {true, 200, "tamaro: 9.9<br>", true},  // the marker is upper case
      {true, 200, "TAMARO: kaputt<br>", true},
      {true, 500, "TAMARO: 9.9<br>", true},
      {false, -1, "", true},
  };
  for (const Case& c : cases) {
    const VersionCheckOutcome out = EvaluateVersionAnswer(c.requestOk, c.status, c.answer, "5.77.5");
    EXPECT_EQ(out.current, c.current) << c.answer << " status " << c.status;
    // A log line is due in every case, also when the request failed.
    EXPECT_FALSE(out.logLine.empty()) << c.answer;
  }
}

TEST(VersionCheck, ComponentsAreTheLeadingDigitsOfEachPart) {
  EXPECT_EQ(VersionComponents("5.77.5z"), (std::vector<long long>{5, 77, 5}));
  EXPECT_EQ(VersionComponents(" 6.0 "), (std::vector<long long>{6, 0}));
  // A part without leading digits still keeps its place, as 0.
  EXPECT_EQ(VersionComponents("x.1"), (std::vector<long long>{0, 1}));
  EXPECT_TRUE(VersionComponents("").empty());
  EXPECT_FALSE(IsNewerVersion("5.77.5.0", "5.77.5"));
  // Far beyond the range of long long: equal oversized numbers must not make one version look
  // newer.
  EXPECT_FALSE(IsNewerVersion("99999999999999999999999.1", "99999999999999999999999.1"));
  // Text before the marker is skipped, the first marker wins, and the version ends at the first
  // "<br>".
  EXPECT_EQ(AnnouncedVersion("xxTAMARO: 5.78.0<br>TAMARO: 1<br>"), "5.78.0");
  EXPECT_EQ(AnnouncedVersion("TAMARO"), "");
}

}  // namespace
