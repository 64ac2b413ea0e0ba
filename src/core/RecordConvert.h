#pragma once
// Number, colour and found-time readers used by the vehicle and agent records.
// Internal to the records: they follow the program's usual conversion rules
// (atol-style reading, "#rrr#ggg#bbb" colours, "dd.mm.yy - HH:MM:SS" found
// times) and never raise or overflow.
#include <cstdint>
#include <ctime>
#include <string>

using COLORREF = std::uint32_t;

namespace record_convert {

// Trimmed of blanks, tabs, CR, LF, VT and FF.
std::string Trim(const std::string& text);
// The part of `text` from `pos`, at most `count` characters; empty when `pos`
// lies behind the end.
std::string Mid(const std::string& text, std::size_t pos, std::size_t count = std::string::npos);
// Every occurrence of `what` removed.
void RemoveAll(std::string& text, const std::string& what);
// Every occurrence of `what` replaced by `with`.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);

// atol: leading white space, a sign, the digits up to the first other
// character; no digits gives 0. Clamped to the 32-bit range.
long LocalTextToLongCaught(const std::string& text);
// The same on the trimmed text (an empty text gives 0).
long LocalTextToLongSafe2(const std::string& text);
// "." as thousands separator by length (4 to 7 characters); a text that holds
// a "." already keeps its digits; a leading "-" is kept.
std::string LocalFormatThousands(const std::string& text);
// "#rrr#ggg#bbb".
std::string LocalColourToText(COLORREF colour);
// Red, green and blue from the three digits behind positions 0, 4 and 8.
COLORREF LocalTextToColour(const std::string& text);
// Local time value of a found time "dd.mm.yy - HH:MM:SS", read by position
// (the year gets 2000 added). Always the same value for the same text; fields
// that form no date give whatever the C library's normalisation makes of them.
std::int64_t LocalParseFoundTime(const std::string& text);

}  // namespace record_convert
