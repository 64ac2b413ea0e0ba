/*
 * Turns points in time into text and reads them back by fixed character positions. Time stamps and
 * found times pass through LocalTimeFromFields, which checks the fields before MakeLocalTime
 * builds a local time value. Month-year texts become a CalendarDateTime, whose constructor makes
 * its own check. The Try functions answer unreadable text with an empty optional, and their plain
 * counterparts put the current time or 0 in its place. The name tables and the day offset of the
 * serial count are constants.
 */
#include "core/DateText.h"

#include "core/Convert.h"
#include "core/ConvertInternal.h"
#include "platform/Clock.h"

using convert_detail::Mid;
using convert_detail::Right;
using convert_detail::Trimmed;

const std::array<const char*, 7> kGermanDayNames = {"Sonntag",  "Montag",  "Dienstag", "Mittwoch",
                                                    "Donnerstag", "Freitag", "Samstag"};
const std::array<const char*, 7> kGermanDayAbbreviations = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
const std::array<const char*, 12> kGermanMonthNames = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                                       "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const std::array<const char*, 12> kGermanMonthAbbreviations = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                                               "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

namespace {

const std::array<const char*, 7> kEnglishDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
const std::array<const char*, 7> kEnglishDayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char*, 12> kEnglishMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                        "July",    "August",   "September", "October", "November", "December"};
const std::array<const char*, 12> kEnglishMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// An index outside the table gives the empty text, so a std::tm with a bad weekday or month loses
// that name instead of reading past the array.
template <std::size_t N>
const char* NameAt(const std::array<const char*, N>& names, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return "";
  return names[static_cast<std::size_t>(index)];
}

// Pads 0 to 9 only: 7 gives "07", 123 stays "123" and -1 stays "-1", which FormatIsoDateTime
// relies on for a time it cannot break down.
void AppendTwoDigits(std::string& out, long value) {
  if (value >= 0 && value < 10) out += '0';
  out += std::to_string(value);
}

// localtime_r fills the caller's buffer, not the static one that localtime shares between threads.
bool BreakDownLocal(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // is the last day of its year.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted first to round down: -1 gives
  // era -1, and yoe stays within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days before the month, counted from March: April is month 1 and gives (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
  // 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// This is -25569. Subtracting it makes 1899-12-30 day 0, matching the serial of a default
// CalendarDateTime.
const std::int64_t kSerialEpochDays = DaysFromCivil(1899, 12, 30);

// The local time of calendar fields; nothing when they do not form a date
// from 1970 on. Hours, minutes, seconds and days beyond the month's end are
// carried over as mktime does.
std::optional<std::time_t> LocalTimeFromFields(long year, long month, long day, long hour, long minute, long second) {
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const std::time_t t = MakeLocalTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                                      static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
  // -1 is also a real value, one second before 1970 in UTC, so 1970-01-01 00:59:59 at UTC+1 counts
  // as no date too.
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

// Found-time fields by position: dd.mm.yy - HH:MM:SS.
template <typename Reader>
std::optional<std::time_t> FoundTimeFields(std::string_view t, Reader read) {
  const long day = read(Mid(t, 0, 2));
  const long month = read(Mid(t, 3, 2));
  // The century rule of ExpandTwoDigitYear does not apply here: "95" reads as 2095, not 1995.
  const long year = read(Mid(t, 6, 2)) + 2000;
  return LocalTimeFromFields(year, month, day, read(Mid(t, 11, 2)), read(Mid(t, 14, 2)), read(Mid(t, 17, 2)));
}

}  // namespace

// --- German names and time formatting -------------------------------------------

std::string FormatTimeText(const std::tm& tm, std::string_view format, TimeNames names) {
  const bool german = names == TimeNames::German;
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A percent sign at the very end has no letter after it and is copied as it stands.
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    // Steps over the letter as well, so the second sign of "%%" cannot start another pattern.
    const char f = format[++i];
    switch (f) {
      case 'a': out += NameAt(german ? kGermanDayAbbreviations : kEnglishDayAbbreviations, tm.tm_wday); break;
      case 'A': out += NameAt(german ? kGermanDayNames : kEnglishDayNames, tm.tm_wday); break;
      case 'b': out += NameAt(german ? kGermanMonthAbbreviations : kEnglishMonthAbbreviations, tm.tm_mon); break;
      case 'B': out += NameAt(german ? kGermanMonthNames : kEnglishMonthNames, tm.tm_mon); break;
      case 'd': AppendTwoDigits(out, tm.tm_mday); break;
      case 'm': AppendTwoDigits(out, tm.tm_mon + 1L); break;
      // The remainder of a negative year is negative; adding 100 brings it back into 0 to 99, so
      // year -1 gives 99.
      case 'y': AppendTwoDigits(out, ((tm.tm_year + 1900L) % 100 + 100) % 100); break;
      case 'Y': out += std::to_string(tm.tm_year + 1900L); break;
      case 'H': AppendTwoDigits(out, tm.tm_hour); break;
      case 'M': AppendTwoDigits(out, tm.tm_min); break;
      case 'S': AppendTwoDigits(out, tm.tm_sec); break;
      case '%': out += '%'; break;
      default:
        out += '%';
        out += f;
        break;
    }
  }
  return out;
}

std::string FormatLocalTimeText(std::time_t t, std::string_view format, TimeNames names) {
  std::tm tm{};
  if (!BreakDownLocal(t, tm)) return {};
  return FormatTimeText(tm, format, names);
}

std::string FormatCreatedTime(std::time_t t) { return FormatLocalTimeText(t, kCreatedTimeFormat); }
std::string CreatedTimeNow() { return FormatCreatedTime(NowTime()); }
std::string FormatFoundTime(std::time_t t) { return FormatLocalTimeText(t, kFoundTimeFormat); }
std::string FoundTimeNow() { return FormatFoundTime(NowTime()); }

// --- two-digit years ---------------------------------------------------------------

int ExpandTwoDigitYear(int twoDigitYear) { return twoDigitYear > 29 ? 1900 + twoDigitYear : 2000 + twoDigitYear; }

// 1900 is no leap year, 2000 is one.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 28;
  }
}

// --- calendar values ---------------------------------------------------------------

CalendarDateTime::CalendarDateTime(int year, int month, int day, int hour, int minute, int second) {
  // The month is tested before DaysInMonth is asked. A refused date returns with the other members
  // at their initial values, so its serial stays 0.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    status_ = invalid;
    return;
  }
  year_ = year;
  month_ = month;
  day_ = day;
  hour_ = hour;
  minute_ = minute;
  second_ = second;
  // The day count is 64-bit, which the product needs: dates in 2024 lie beyond the 32-bit range.
  // 1900-01-01 00:00:00 gives 2 * 86400 = 172800.
  serial_ = (DaysFromCivil(year, month, day) - kSerialEpochDays) * 86400 + hour * 3600 + minute * 60 + second;
}

CalendarDateTime CalendarDateTime::Now() {
  const std::tm tm = NowLocal();
  // The system may report second 60 for a leap second; the constructor would refuse it and make
  // the present invalid.
  return CalendarDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

// --- time-stamp form -------------------------------------------------------------------

std::optional<std::time_t> TryParseDateText(std::string_view text) {
  // Fields are read by position, so a leading blank would shift every one of them. "2024-02-30"
  // passes the day check and becomes 1 March 2024.
  const std::string_view t = Trimmed(text);
  return LocalTimeFromFields(TextToLongSafe2(Mid(t, 0, 4)), TextToLongSafe2(Mid(t, 5, 2)), TextToLongSafe2(Mid(t, 8, 2)),
                             TextToLongSafe2(Mid(t, 11, 2)), TextToLongSafe2(Mid(t, 14, 2)),
                             TextToLongSafe2(Mid(t, 17, 2)));
}

std::time_t ParseDateText(std::string_view text) {
  if (auto t = TryParseDateText(text)) return *t;
  return NowTime();
}

std::string FormatIsoDateTime(std::time_t t) {
  std::tm tm{};
  // These values remain when the breakdown fails; a time of -1 cannot be mistaken for midnight.
  long year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
  if (BreakDownLocal(t, tm)) {
    year = tm.tm_year + 1900L;
    month = tm.tm_mon + 1L;
    day = tm.tm_mday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
    second = tm.tm_sec;
  }
  std::string out = std::to_string(year);
  out += '-';
  AppendTwoDigits(out, month);
  out += '-';
  AppendTwoDigits(out, day);
  out += 'T';
  AppendTwoDigits(out, hour);
  out += ':';
  AppendTwoDigits(out, minute);
  out += ':';
  AppendTwoDigits(out, second);
  return out;
}

std::optional<long> TryGetVehicleAgeDays(std::string_view text) {
  const auto t = TryParseDateText(text);
  if (!t) return std::nullopt;
  // 90000 seconds back gives 1. A stamp less than a day ahead gives 0, one further ahead a
  // negative number.
  return static_cast<long>((NowTime() - *t) / 86400);
}

// 0 is also the age of a stamp from the last 24 hours; callers that must tell the two apart need
// TryGetVehicleAgeDays.
long GetVehicleAgeDays(std::string_view text) { return TryGetVehicleAgeDays(text).value_or(0); }

long MinutesBetween(std::string_view a, std::string_view b) {
  // Negative when b is earlier than a. An unreadable text counts as the current time; 119 seconds
  // give 1 minute.
  return static_cast<long>((ParseDateText(b) - ParseDateText(a)) / 60);
}

// --- found-time form ---------------------------------------------------------------------

std::optional<std::time_t> TryParseDateTime(std::string_view text) {
  return FoundTimeFields(Trimmed(text), [](std::string_view s) { return TextToLongCaught(s); });
}

std::time_t ParseDateTime(std::string_view text) { return TryParseDateTime(text).value_or(0); }

bool IsWithinDays(std::string_view text, int days) {
  // Must come first: compared as a number, -1 would drop entries found today.
  if (days == -1) return true;
  const auto found = FoundTimeFields(text, [](std::string_view s) { return TextToLongSafe2(s); });
  if (!found) return true;
  const std::time_t elapsedDays = (NowTime() - *found) / 86400;
  // With days = 7, an entry 7 days and 23 hours old stays and one of 8 full days goes.
  return elapsedDays <= days;
}

// --- month-year form -----------------------------------------------------------------------

bool IsMonthYearText(std::string_view text) {
  if (text.size() != 5 || text.find('/') != 2) return false;
  const long month = TextToLongSafe2(text.substr(0, 2));
  const long year = TextToLongSafe2(text.substr(3, 2));
  return month >= 1 && month <= 12 && year >= 0 && year <= 99;
}

int YearFromMonthYear(std::string_view text) {
  return ExpandTwoDigitYear(static_cast<int>(TextToLongSafe2(Right(text, 2))));
}

int MonthFromMonthYear(std::string_view text) { return static_cast<int>(TextToLongSafe2(Mid(text, 0, 2))); }

std::optional<int> FourDigitYearOfMonthYear(std::string_view text) {
  // The length test comes first so that index 2 exists. It also limits the year to four digits, so
  // the sum cannot overflow. The month is left to IsLongMonthYearText.
  if (text.size() != 7 || text[2] != '/') return std::nullopt;
  int year = 0;
  for (char c : text.substr(3)) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + (c - '0');
  }
  return year;
}

bool IsLongMonthYearText(std::string_view text) {
  if (!FourDigitYearOfMonthYear(text)) return false;
  const long month = TextToLongSafe2(text.substr(0, 2));
  return month >= 1 && month <= 12;
}

int GetPricingYear(std::string_view firstRegistration) {
  // YearFromMonthYear sees just the last two digits and would turn "05/1925" into 2025. The check
  // has already established that the optional holds a year.
  if (IsLongMonthYearText(firstRegistration)) return *FourDigitYearOfMonthYear(firstRegistration);
  return IsMonthYearText(firstRegistration) ? YearFromMonthYear(firstRegistration) : -1;
}

int GetPricingMonth(std::string_view firstRegistration) {
  // The same two tests as in GetPricingYear, so year and month are either both -1 or both read.
  return IsMonthYearText(firstRegistration) || IsLongMonthYearText(firstRegistration)
             ? MonthFromMonthYear(firstRegistration)
             : -1;
}

std::optional<CalendarDateTime> TryMonthYearToDate(std::string_view text) {
  if (text.size() != 5 && text.find('/') != 2) return std::nullopt;
  const long month = TextToLongSafe2(Mid(text, 0, 2));
  const long year = TextToLongSafe2(Right(text, 2));
  if (month < 1 || month > 12 || year < 0 || year > 99) return std::nullopt;
  // The four digits replace the two-digit year read above, so "03/1925" stays 1925. A year below
  // 100 gives an invalid value inside the optional, not an empty one.
  if (const auto fourDigits = FourDigitYearOfMonthYear(text))
    return CalendarDateTime(*fourDigits, static_cast<int>(month), 1, 0, 0, 0);
  return CalendarDateTime(ExpandTwoDigitYear(static_cast<int>(year)), static_cast<int>(month), 1, 0, 0, 0);
}

CalendarDateTime MonthYearToDate(std::string_view text) {
  if (auto d = TryMonthYearToDate(text)) return *d;
  // The fallback carries today's day and time of day, not day 1 at midnight.
  return CalendarDateTime::Now();
}

namespace {

std::optional<CalendarDateTime> MonthBound(std::string_view monthText, std::string_view yearText, bool end) {
  long month = TextToLong(monthText);
  const long year = TextToLong(yearText);
  // A month out of range widens the bound to the whole year: for 2020 the start is 1 January and
  // the end 31 December.
  if (month < 1 || month > 12) month = end ? 12 : 1;
  // Years 0 to 99 pass here but not the constructor, so a filled optional still needs IsValid.
  if (year < 0 || year > 2100) return std::nullopt;
  const int m = static_cast<int>(month);
  const int y = static_cast<int>(year);
  if (!end) return CalendarDateTime(y, m, 1, 0, 0, 0);
  // The last second of the month lets an inclusive comparison keep its last day: month 2 of 2024
  // ends on the 29th at 23:59:59.
  return CalendarDateTime(y, m, DaysInMonth(m, y), 23, 59, 59);
}

}  // namespace

std::optional<CalendarDateTime> TryMonthStartDate(std::string_view monthText, std::string_view yearText) {
  return MonthBound(monthText, yearText, false);
}

CalendarDateTime MonthStartDate(std::string_view monthText, std::string_view yearText) {
  if (auto d = TryMonthStartDate(monthText, yearText)) return *d;
  return CalendarDateTime::Now();
}

std::optional<CalendarDateTime> TryMonthEndDate(std::string_view monthText, std::string_view yearText) {
  return MonthBound(monthText, yearText, true);
}

CalendarDateTime MonthEndDate(std::string_view monthText, std::string_view yearText) {
  if (auto d = TryMonthEndDate(monthText, yearText)) return *d;
  return CalendarDateTime::Now();
}

std::string ToMonthYearText(std::string_view text) {
  // The length alone selects this form, and the characters are not checked: "2024-03-05" gives
  // "03/24".
  if (text.size() == 10) return std::string(text.substr(5, 2)) + "/" + std::string(text.substr(2, 2));
  if (text.size() == 7 && text[2] == '/') return std::string(text.substr(0, 2)) + "/" + std::string(text.substr(5, 2));
  return {};
}

std::string YearMonthToMonthYear(std::string_view text) {
  // "202403" gives "03/24": the month from index 4, the year from index 2.
  if (text.size() == 6) return std::string(text.substr(4, 2)) + "/" + std::string(text.substr(2, 2));
  return std::string(text);
}

// --- auction requests ------------------------------------------------------------------------

std::string GetBCALiveTimestamp() {
  const std::time_t now = NowTime();
  const std::tm tm = LocalTime(now);
  // Midnight of today's date: on a day the clocks change, "now minus the time
  // of day" would miss it by the hour gained or lost.
  std::time_t midnight = MakeLocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0);
  // If midnight cannot be built, the time of day is subtracted instead: at 07:08:09 that is 25689
  // seconds.
  if (midnight == -1) midnight = now - (tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec);
  return std::to_string(static_cast<long long>(midnight));
}

std::string GetBCATimeWindowText(int fetchFirstBeforeAuctionsStartHours) {
  // Widened before multiplying, so a large number of hours cannot overflow int; 2 gives "7200".
  return std::to_string(static_cast<long long>(fetchFirstBeforeAuctionsStartHours) * 3600LL);
}
