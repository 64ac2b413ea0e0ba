#pragma once
// The text conversions with which the BCA vehicle reader turns the auction
// data server's values into the program's display texts: thousands grouping,
// a unit after a value, month and year of a date, the server's decimal
// numbers and dates, and the vehicle id in a page address.
//
// Pure functions on Windows-1252 texts; any thread.
#include <optional>
#include <string>
#include <string_view>

// "12500" -> "12.500", "1234567" -> "1.234.567", "-1234" -> "-1.234"; a text
// that holds a "." already comes back trimmed and otherwise unchanged.
std::string GroupThousands(std::string_view text);
// Value and unit, both trimmed, joined by one blank; the empty text for an
// empty value (no unit without a value).
std::string AppendUnit(std::string_view value, std::string_view unit);
// "MM/YY" from "YYYY-MM-DD" or "MM/YYYY"; the empty text for anything else.
std::string ToMonthYear(std::string_view text);
// A decimal number of the server ("12500", "12500.00", "-3.5"): the whole
// number, rounded half away from zero; nothing for any other text.
std::optional<long long> ReadServerNumber(std::string_view text);
// A number value as the vehicle lists show it: the server's number grouped
// ("12500.00" -> "12.500"); any other text grouped as it stands.
std::string GroupServerNumber(std::string_view text);
// An auction date in the found-time form "dd.mm.yy - HH:MM:SS" (local time),
// which the auction lists sort by: that form stays as it is; ISO 8601
// ("2026-03-29T10:00:00", with "Z" or "+01:00" read as that zone, without a
// zone as local time) is converted; any other text stays as it is.
std::string ToAuctionDateText(std::string_view text);
// Percent-encodes every byte other than letters, digits and "-._~".
std::string PercentEncode(std::string_view text);
