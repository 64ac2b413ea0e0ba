#pragma once
// Date and time texts: the time stamp "YYYY-MM-DD HH:MM:SS", the found time
// "dd.mm.yy - HH:MM:SS" of a hit, the first-registration month "MM/YY", the
// German long date of the "Erstellt" attributes, and comparisons with the
// present. The present always comes from platform/Clock.h.
//
// A point in time is either a local time value (std::time_t; built from local
// calendar fields, daylight saving decided by the system, days beyond a month's
// end running into the next month) or a CalendarDateTime (calendar fields with
// a valid/invalid status) that the registration filters compare.
#include <array>
#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// --- German names and time formatting -------------------------------------------

// Day names in std::tm::tm_wday order (Sonntag first) and month names in
// tm_mon order, Windows-1252 text.
extern const std::array<const char*, 7> kGermanDayNames;
extern const std::array<const char*, 7> kGermanDayAbbreviations;
extern const std::array<const char*, 12> kGermanMonthNames;
extern const std::array<const char*, 12> kGermanMonthAbbreviations;

enum class TimeNames { German, English };

// The patterns the program's files and logs use.
inline constexpr const char* kCreatedTimeFormat = "%A, %B %d, %Y %H:%M:%S";  // "Erstellt" attributes
inline constexpr const char* kFoundTimeFormat = "%d.%m.%y - %H:%M:%S ";      // found time of a hit (trailing blank)
inline constexpr const char* kLogTimeFormat = "%Y-%m-%d %H:%M:%S";           // log lines
inline constexpr const char* kLogFileTimeFormat = "%Y-%m-%d %H-%M-%S";       // log file names

// strftime-like formatting that never depends on the C locale. Understands
// %a %A %b %B %d %H %M %S %m %y %Y and %%; any other character is copied.
std::string FormatTimeText(const std::tm& tm, std::string_view format, TimeNames names = TimeNames::German);
// The same for a local time value; the empty text when the value cannot be
// broken down into local time.
std::string FormatLocalTimeText(std::time_t t, std::string_view format, TimeNames names = TimeNames::German);
// "Dienstag, März 05, 2024 07:08:09" (local time, German names).
std::string FormatCreatedTime(std::time_t t);
std::string CreatedTimeNow();
// "05.03.24 - 07:08:09 " with its trailing blank (local time).
std::string FormatFoundTime(std::time_t t);
std::string FoundTimeNow();

// --- two-digit years ---------------------------------------------------------------

// The one century rule for two-digit years of first registrations: 00 to 29
// are 2000 to 2029, 30 to 99 are 1930 to 1999.
int ExpandTwoDigitYear(int twoDigitYear);

// Days of a month with real leap years (February 2024 has 29 days); 28 for a
// month number outside 1 to 12.
int DaysInMonth(int month, int year);
bool IsLeapYear(int year);

// --- calendar values ---------------------------------------------------------------

// A calendar date-time without time zone (what the registration filters
// compare). Valid for years 100 to 9999 with real month lengths and times
// 00:00:00 to 23:59:59; any other fields give an invalid value, which holds
// 1899-12-30 00:00:00 and compares as that.
class CalendarDateTime {
 public:
  enum Status { valid = 0, invalid = 1 };

  CalendarDateTime() = default;  // valid, 1899-12-30 00:00:00
  CalendarDateTime(int year, int month, int day, int hour, int minute, int second);
  // The current local time (from the program clock).
  static CalendarDateTime Now();

  Status GetStatus() const { return status_; }
  bool IsValid() const { return status_ == valid; }
  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  // Seconds since 1899-12-30 00:00:00 (negative before).
  std::int64_t SerialSeconds() const { return serial_; }
  // Days since 1899-12-30 with the time of day as fraction.
  double SerialDays() const { return static_cast<double>(serial_) / 86400.0; }

  friend bool operator==(const CalendarDateTime& a, const CalendarDateTime& b) { return a.serial_ == b.serial_; }
  friend std::strong_ordering operator<=>(const CalendarDateTime& a, const CalendarDateTime& b) {
    return a.serial_ <=> b.serial_;
  }

 private:
  Status status_ = valid;
  int year_ = 1899, month_ = 12, day_ = 30, hour_ = 0, minute_ = 0, second_ = 0;
  std::int64_t serial_ = 0;
};

// --- time-stamp form YYYY-MM-DD HH:MM:SS ----------------------------------------------

// The local time of a time stamp read by position (the separators are not
// tested, so "YYYY-MM-DDTHH:MM:SS" reads the same and a date alone reads
// 00:00:00); nothing when the fields give no date from 1970 on (month 1-12,
// day 1-31).
std::optional<std::time_t> TryParseDateText(std::string_view text);
// The same, but the current time for a text that does not form a date. Callers
// that filter by the result use TryParseDateText, so an unreadable time does
// not pass as "just now".
std::time_t ParseDateText(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS" of a local time value ("0-00-00T-1:-1:-1" when it
// cannot be broken down).
std::string FormatIsoDateTime(std::time_t t);
// Whole days (toward zero) from the time stamp to now; nothing when the text
// does not form a date.
std::optional<long> TryGetVehicleAgeDays(std::string_view text);
// The same, 0 when the text does not form a date.
long GetVehicleAgeDays(std::string_view text);
// Whole minutes (toward zero) from time stamp a to time stamp b.
long MinutesBetween(std::string_view a, std::string_view b);

// --- found-time form dd.mm.yy - HH:MM:SS ------------------------------------------------

// The local time of a found time (day, month, year + 2000, hour, minute,
// second by position); nothing when the fields give no date.
std::optional<std::time_t> TryParseDateTime(std::string_view text);
// The same; an unreadable found time gives 0 (it sorts before every real one).
std::time_t ParseDateTime(std::string_view text);
// True when days is -1 or the found time lies at most `days` whole days back.
// An unreadable found time gives true: the entry is kept rather than dropped.
bool IsWithinDays(std::string_view text, int days);

// --- month-year form MM/YYYY ---------------------------------------------------------------

// The Mobile feed keeps first registrations and inspection dates as "MM/YYYY";
// every place that reads a year or a month and year from such a text reads
// this form beside MM/YY. The year of a text of seven characters with "/" at
// index 2 and four digits after it; nothing for any other text (MM/YY
// included). The month is read as in MM/YY, from the first two characters.
std::optional<int> FourDigitYearOfMonthYear(std::string_view text);
// Whether the text is a valid MM/YYYY: the form above with a month of 1 to 12.
bool IsLongMonthYearText(std::string_view text);

// --- month-year form MM/YY -----------------------------------------------------------------

// Exactly 5 characters, the first "/" at index 2, month 1-12, year 0-99.
bool IsMonthYearText(std::string_view text);
// The four-digit year of the last two characters (ExpandTwoDigitYear).
int YearFromMonthYear(std::string_view text);
// The number of the first two characters.
int MonthFromMonthYear(std::string_view text);
// Year and month of a first registration for the pricing; -1 when the text is
// no valid MM/YY or MM/YYYY.
int GetPricingYear(std::string_view firstRegistration);
int GetPricingMonth(std::string_view firstRegistration);
// Day 1, 00:00:00 of an MM/YY month (also of MM/YYYY, with its four-digit
// year); nothing when the text gives no month.
std::optional<CalendarDateTime> TryMonthYearToDate(std::string_view text);
// The same, the current time for a text that gives no month.
CalendarDateTime MonthYearToDate(std::string_view text);
// Day 1, 00:00:00 of the month (a month outside 1-12 counts as 1); nothing for
// a year below 0 or above 2100. A year the calendar cannot hold (below 100)
// gives an invalid value.
std::optional<CalendarDateTime> TryMonthStartDate(std::string_view monthText, std::string_view yearText);
CalendarDateTime MonthStartDate(std::string_view monthText, std::string_view yearText);
// The last day, 23:59:59 of the month (a month outside 1-12 counts as 12).
std::optional<CalendarDateTime> TryMonthEndDate(std::string_view monthText, std::string_view yearText);
CalendarDateTime MonthEndDate(std::string_view monthText, std::string_view yearText);
// "MM/YY" from "YYYY-MM-DD" or "MM/YYYY"; the empty text otherwise.
std::string ToMonthYearText(std::string_view text);
// "MM/YY" from "YYYYMM"; any other text unchanged.
std::string YearMonthToMonthYear(std::string_view text);

// --- auction requests ------------------------------------------------------------------------

// The local midnight that began today, seconds since 1970, as "%ld".
std::string GetBCALiveTimestamp();
// The setting "bcaFetchFirstBeforeAuctionsStartHours" times 3600 as "%ld".
std::string GetBCATimeWindowText(int fetchFirstBeforeAuctionsStartHours);
