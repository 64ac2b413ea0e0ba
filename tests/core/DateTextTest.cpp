#include "core/DateText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace {

class DateTextTest : public ::testing::Test {
 protected:
  void SetUp() override { clock_.SetLocal(2024, 3, 10, 12, 0, 0); }
  FakeClock clock_;
  ScopedClock scope_{&clock_};
};

void ExpectCalendar(const CalendarDateTime& d, int y, int mo, int day, int h, int mi, int s) {
  EXPECT_TRUE(d.IsValid());
  EXPECT_EQ(d.Year(), y);
  EXPECT_EQ(d.Month(), mo);
  EXPECT_EQ(d.Day(), day);
  EXPECT_EQ(d.Hour(), h);
  EXPECT_EQ(d.Minute(), mi);
  EXPECT_EQ(d.Second(), s);
}

// --- names and formatting -------------------------------------------------------

TEST_F(DateTextTest, GermanLongDateOfTheCreatedAttribute) {
  const std::time_t t = MakeLocalTime(2024, 3, 5, 7, 8, 9);
  EXPECT_EQ(FormatCreatedTime(t), "Dienstag, M\xE4rz 05, 2024 07:08:09");
  clock_.SetLocal(2023, 12, 31, 23, 59, 58);
  EXPECT_EQ(CreatedTimeNow(), "Sonntag, Dezember 31, 2023 23:59:58");
}

TEST_F(DateTextTest, EveryDayAndMonthName) {
  const std::vector<std::string> days = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  for (int i = 0; i < 7; ++i)  // 3 March 2024 was a Sunday
    EXPECT_EQ(FormatLocalTimeText(MakeLocalTime(2024, 3, 3 + i, 12, 0, 0), "%A"), days[static_cast<std::size_t>(i)]);
  const std::vector<std::string> months = {"Januar",  "Februar",   "M\xE4rz",  "April",    "Mai",     "Juni",
                                           "Juli",    "August",    "September", "Oktober", "November", "Dezember"};
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(FormatLocalTimeText(MakeLocalTime(2024, m, 15, 12, 0, 0), "%B"), months[static_cast<std::size_t>(m - 1)]);
}

TEST_F(DateTextTest, OtherPatterns) {
  const std::time_t t = MakeLocalTime(2024, 3, 5, 7, 8, 9);
  EXPECT_EQ(FormatFoundTime(t), "05.03.24 - 07:08:09 ");
  EXPECT_EQ(FoundTimeNow(), "10.03.24 - 12:00:00 ");
  EXPECT_EQ(FormatLocalTimeText(t, kLogTimeFormat), "2024-03-05 07:08:09");
  EXPECT_EQ(FormatLocalTimeText(t, kLogFileTimeFormat), "2024-03-05 07-08-09");
  EXPECT_EQ(FormatLocalTimeText(t, "%a, %d %b %Y %H:%M:%S", TimeNames::English), "Tue, 05 Mar 2024 07:08:09");
  EXPECT_EQ(FormatLocalTimeText(t, "100%% %q"), "100% %q");
  EXPECT_EQ(FormatLocalTimeText(std::numeric_limits<std::time_t>::max(), kCreatedTimeFormat), "");
}

// --- two-digit years and month lengths --------------------------------------------

TEST(DateText, CenturyPivot) {
  const std::vector<std::pair<int, int>> cases = {{0, 2000}, {5, 2005}, {29, 2029}, {30, 1930}, {31, 1931}, {99, 1999}};
  for (auto [yy, year] : cases) EXPECT_EQ(ExpandTwoDigitYear(yy), year) << yy;
}

TEST(DateText, DaysInMonthKnowsLeapYears) {
  struct Case {
    int month, year, days;
  };
  const std::vector<Case> cases = {
      {1, 2023, 31}, {2, 2023, 28}, {2, 2024, 29}, {2, 2000, 29}, {2, 2100, 28}, {2, 1900, 28},
      {4, 2024, 30}, {12, 2024, 31}, {0, 2024, 28}, {13, 2024, 28},
  };
  for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// --- time-stamp form -----------------------------------------------------------------

TEST_F(DateTextTest, ParseDateTextReadsByPosition) {
  const std::time_t expected = MakeLocalTime(2016, 3, 5, 7, 8, 9);
  EXPECT_EQ(ParseDateText("2016-03-05 07:08:09"), expected);
  EXPECT_EQ(ParseDateText("2016-03-05T07:08:09"), expected);
  EXPECT_EQ(ParseDateText("  2016-03-05 07:08:09 \r\n"), expected);
  EXPECT_EQ(ParseDateText("2016-03-05"), MakeLocalTime(2016, 3, 5, 0, 0, 0));
  EXPECT_EQ(ParseDateText("2016-07-05 07:08:09"), MakeLocalTime(2016, 7, 5, 7, 8, 9));  // summer time
  EXPECT_EQ(ParseDateText("2016-02-30"), MakeLocalTime(2016, 3, 1, 0, 0, 0));  // runs over into March
}

TEST_F(DateTextTest, UnreadableTimeStampsAreReportedNotNow) {
  const std::time_t now = NowTime();
  for (const char* text : {"", "   ", "garbage", "1969-12-31 23:00:00", "2016-13-01", "2016-00-10", "2016-01-32"}) {
    EXPECT_FALSE(TryParseDateText(text).has_value()) << text;
    EXPECT_FALSE(TryGetVehicleAgeDays(text).has_value()) << text;
    EXPECT_EQ(ParseDateText(text), now) << text;  // the documented fallback stays
    EXPECT_EQ(GetVehicleAgeDays(text), 0) << text;
  }
}

TEST_F(DateTextTest, VehicleAgeInWholeDays) {
  EXPECT_EQ(GetVehicleAgeDays("2024-03-01 12:00:00"), 9);
  EXPECT_EQ(GetVehicleAgeDays("2024-03-09 13:00:00"), 0);  // 23 hours
  EXPECT_EQ(GetVehicleAgeDays("2024-03-09 12:00:00"), 1);
  EXPECT_EQ(GetVehicleAgeDays("2024-03-12 12:00:00"), -2);  // in the future
  EXPECT_EQ(TryGetVehicleAgeDays("2024-03-01 12:00:00"), 9);
  // Across the change to summer time two calendar days are only 47 hours.
  clock_.SetLocal(2024, 4, 1, 12, 0, 0);
  EXPECT_EQ(GetVehicleAgeDays("2024-03-30 12:00:00"), 1);
}

TEST_F(DateTextTest, MinutesBetweenTimeStamps) {
  EXPECT_EQ(MinutesBetween("2024-03-01T12:00:00", "2024-03-01T13:30:59"), 90);
  EXPECT_EQ(MinutesBetween("2024-03-01T13:30:59", "2024-03-01T12:00:00"), -90);
  EXPECT_EQ(MinutesBetween("2024-03-01 12:00:00", "2024-03-02 12:00:00"), 1440);
}

TEST_F(DateTextTest, FormatIsoDateTime) {
  EXPECT_EQ(FormatIsoDateTime(MakeLocalTime(2016, 3, 5, 7, 8, 9)), "2016-03-05T07:08:09");
  EXPECT_EQ(FormatIsoDateTime(MakeLocalTime(2016, 11, 25, 17, 48, 59)), "2016-11-25T17:48:59");
  EXPECT_EQ(FormatIsoDateTime(std::numeric_limits<std::time_t>::max()), "0-00-00T-1:-1:-1");
  const std::time_t t = MakeLocalTime(2024, 7, 1, 0, 0, 1);
  EXPECT_EQ(ParseDateText(FormatIsoDateTime(t)), t);
}

// --- found-time form --------------------------------------------------------------------

TEST_F(DateTextTest, ParseDateTimeOfFoundTimes) {
  EXPECT_EQ(ParseDateTime("05.03.21 - 14:07:09"), MakeLocalTime(2021, 3, 5, 14, 7, 9));
  EXPECT_EQ(ParseDateTime(" 05.03.21 - 14:07:09 "), MakeLocalTime(2021, 3, 5, 14, 7, 9));
  EXPECT_EQ(ParseDateTime(FormatFoundTime(MakeLocalTime(2024, 2, 29, 23, 59, 59))), MakeLocalTime(2024, 2, 29, 23, 59, 59));
  // 31 January sorts before 1 February, not by the texts.
  EXPECT_LT(ParseDateTime("31.01.24 - 10:00:00"), ParseDateTime("01.02.24 - 09:00:00"));
}

TEST_F(DateTextTest, UnreadableFoundTimes) {
  for (const char* text : {"null", "", "00.03.24 - 10:00:00", "05.13.24 - 10:00:00", "xx"}) {
    EXPECT_FALSE(TryParseDateTime(text).has_value()) << text;
    EXPECT_EQ(ParseDateTime(text), 0) << text;  // sorts before every real found time
  }
}

TEST_F(DateTextTest, IsWithinDays) {
  struct Case {
    const char* found;
    int days;
    bool within;
  };
  const std::vector<Case> cases = {
      {"10.03.24 - 08:00:00 ", 0, true},   // earlier the same day
      {"09.03.24 - 13:00:00 ", 0, true},   // 23 hours: 0 whole days
      {"09.03.24 - 11:00:00 ", 0, false},  // 25 hours
      {"09.03.24 - 11:00:00 ", 1, true},
      {"01.01.20 - 00:00:00 ", 30, false},
      {"01.01.20 - 00:00:00 ", -1, true},  // no limit
      {"garbage", -1, true},
      {"garbage", 7, true},                // unreadable: kept, not dropped
      {"null", 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWithinDays(c.found, c.days), c.within) << c.found << " " << c.days;
}

// --- month-year form ---------------------------------------------------------------------

TEST(DateText, IsMonthYearText) {
  struct Case {
    const char* text;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"03/15", true},  {"12/99", true},    {"01/00", true},  {"3/15", false}, {"13/15", false}, {"00/15", false},
      {"03-15", false}, {"03/2015", false}, {"", false},      {"ab/cd", false}, {"03/1a", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsMonthYearText(c.text), c.valid) << c.text;
}

TEST(DateText, YearsAndMonthsOfFirstRegistrations) {
  EXPECT_EQ(YearFromMonthYear("02/31"), 1931);
  EXPECT_EQ(YearFromMonthYear("02/30"), 1930);  // one pivot for every two-digit year
  EXPECT_EQ(YearFromMonthYear("02/29"), 2029);
  EXPECT_EQ(YearFromMonthYear("02/00"), 2000);
  EXPECT_EQ(MonthFromMonthYear("02/30"), 2);
  EXPECT_EQ(GetPricingYear("05/12"), 2012);
  EXPECT_EQ(GetPricingMonth("05/12"), 5);
  EXPECT_EQ(GetPricingYear("02/30"), 1930);
  EXPECT_EQ(GetPricingYear("5/12"), -1);
  EXPECT_EQ(GetPricingMonth("13/12"), -1);
  EXPECT_EQ(GetPricingYear(""), -1);
}

TEST_F(DateTextTest, MonthYearToDate) {
  ExpectCalendar(MonthYearToDate("02/30"), 1930, 2, 1, 0, 0, 0);
  ExpectCalendar(MonthYearToDate("12/29"), 2029, 12, 1, 0, 0, 0);
  ExpectCalendar(MonthYearToDate("01/00"), 2000, 1, 1, 0, 0, 0);
  ExpectCalendar(MonthYearToDate("03/2015"), 2015, 3, 1, 0, 0, 0);  // MM/YYYY by its last two digits
  ExpectCalendar(MonthYearToDate("02/24"), 2024, 2, 1, 0, 0, 0);
  for (const char* text : {"13/15", "00/15", "ab/cd", "", "2015", "03-2015x"}) {
    EXPECT_FALSE(TryMonthYearToDate(text).has_value()) << text;
    EXPECT_EQ(MonthYearToDate(text), CalendarDateTime::Now()) << text;
  }
}

TEST_F(DateTextTest, MonthBounds) {
  ExpectCalendar(MonthStartDate("2", "2024"), 2024, 2, 1, 0, 0, 0);
  ExpectCalendar(MonthStartDate("13", "2024"), 2024, 1, 1, 0, 0, 0);
  ExpectCalendar(MonthStartDate("(beliebig)", "2005"), 2005, 1, 1, 0, 0, 0);
  ExpectCalendar(MonthEndDate("2", "2024"), 2024, 2, 29, 23, 59, 59);  // leap year
  ExpectCalendar(MonthEndDate("2", "2023"), 2023, 2, 28, 23, 59, 59);
  ExpectCalendar(MonthEndDate("2", "2100"), 2100, 2, 28, 23, 59, 59);
  ExpectCalendar(MonthEndDate("2", "2000"), 2000, 2, 29, 23, 59, 59);
  ExpectCalendar(MonthEndDate("0", "2024"), 2024, 12, 31, 23, 59, 59);
  ExpectCalendar(MonthEndDate("4", "2024"), 2024, 4, 30, 23, 59, 59);

  EXPECT_FALSE(TryMonthStartDate("2", "2101").has_value());
  EXPECT_FALSE(TryMonthEndDate("2", "-1").has_value());
  EXPECT_EQ(MonthStartDate("2", "2101"), CalendarDateTime::Now());
  EXPECT_EQ(MonthEndDate("2", "2101"), CalendarDateTime::Now());
  // A two-digit year is no calendar year: invalid, but still no "now".
  ASSERT_TRUE(TryMonthStartDate("2", "15").has_value());
  EXPECT_EQ(MonthStartDate("2", "15").GetStatus(), CalendarDateTime::invalid);
}

TEST_F(DateTextTest, RegistrationFilterComparisons) {
  // Agent "from June 2005", "to December 2005" (month text no number).
  const CalendarDateTime from = MonthStartDate("6", "2005");
  const CalendarDateTime to = MonthEndDate("x", "2005");
  EXPECT_LT(MonthYearToDate("05/05"), from);
  EXPECT_GE(MonthYearToDate("06/05"), from);
  EXPECT_LE(MonthYearToDate("12/05"), to);
  EXPECT_GT(MonthYearToDate("01/06"), to);
  EXPECT_GT(MonthYearToDate("12/29"), to);  // December 2029
  EXPECT_LT(MonthYearToDate("01/30"), from);  // January 1930
}

TEST(DateText, CalendarValues) {
  EXPECT_FALSE(CalendarDateTime(2023, 2, 29, 0, 0, 0).IsValid());
  EXPECT_TRUE(CalendarDateTime(2024, 2, 29, 0, 0, 0).IsValid());
  EXPECT_FALSE(CalendarDateTime(2024, 1, 1, 24, 0, 0).IsValid());
  EXPECT_FALSE(CalendarDateTime(99, 1, 1, 0, 0, 0).IsValid());
  EXPECT_DOUBLE_EQ(CalendarDateTime(1900, 1, 1, 12, 0, 0).SerialDays(), 2.5);
  EXPECT_DOUBLE_EQ(CalendarDateTime(2000, 1, 1, 0, 0, 0).SerialDays(), 36526.0);
  EXPECT_LT(CalendarDateTime(2024, 2, 29, 23, 59, 59), CalendarDateTime(2024, 3, 1, 0, 0, 0));
}

TEST(DateText, MonthYearTextForms) {
  EXPECT_EQ(ToMonthYearText("2015-03-01"), "03/15");
  EXPECT_EQ(ToMonthYearText("03/2015"), "03/15");
  EXPECT_EQ(ToMonthYearText("2015-3-1"), "");
  EXPECT_EQ(ToMonthYearText("03-2015"), "");
  EXPECT_EQ(ToMonthYearText(""), "");
  EXPECT_EQ(YearMonthToMonthYear("201503"), "03/15");
  EXPECT_EQ(YearMonthToMonthYear("2015-03"), "2015-03");
  EXPECT_EQ(YearMonthToMonthYear(""), "");
}

// --- auction requests ------------------------------------------------------------------------

TEST_F(DateTextTest, AuctionRequestValues) {
  clock_.SetLocal(2024, 3, 10, 12, 34, 56);
  EXPECT_EQ(GetBCALiveTimestamp(), std::to_string(MakeLocalTime(2024, 3, 10, 0, 0, 0)));
  EXPECT_EQ(GetBCATimeWindowText(48), "172800");
  EXPECT_EQ(GetBCATimeWindowText(0), "0");
}

// Midnight comes from the date: on the days the clocks change the day is 23
// or 25 hours long (Europe/Berlin in the tests).
TEST_F(DateTextTest, AuctionTimestampOnTheDaysTheClocksChange) {
  clock_.SetLocal(2026, 3, 29, 12, 0, 0);
  EXPECT_EQ(GetBCALiveTimestamp(), "1774738800");  // 2026-03-28T23:00:00Z
  clock_.SetLocal(2026, 10, 25, 23, 30, 0);
  EXPECT_EQ(GetBCALiveTimestamp(), "1792879200");  // 2026-10-24T22:00:00Z
  clock_.SetLocal(2026, 12, 17, 0, 0, 0);
  EXPECT_EQ(GetBCALiveTimestamp(), "1797462000");
}

}  // namespace
