#pragma once
// Number, flag and colour texts: the small conversions every dialog, record,
// settings file and search thread shares. All functions are stateless.
//
// Whole numbers are 32-bit values carried in a `long`: every reading function
// clamps what it reads into -2147483648 .. 2147483647, so a text with too many
// digits gives the nearest limit instead of an arbitrary value.
#include <cstdint>
#include <string>
#include <string_view>

// A Windows colour value: red in the lowest byte, then green, then blue; the
// top byte 0.
typedef std::uint32_t COLORREF;

// --- whole numbers to text -------------------------------------------------

// "%d" text: minus sign for negative values, no grouping.
std::string IntToString(int value);
// The same text; callers pass values of at most seven characters.
std::string IntToText(int value);
// "%d" for 0 and above, the empty text for a negative value (a -1 that stands
// for "no value" becomes empty).
std::string NonNegativeIntToText(int value);
// Lower-case hex digits without prefix or leading zeros; a negative value shows
// its 32-bit two's complement (0xC0000005 gives "c0000005").
std::string LongToHex(long value);
// The number text with "." as thousands separator: trimmed, a leading "-" set
// aside, dots inserted by length when the text holds none yet (4 to 7
// characters), the "-" put back. Not a number test: "(beliebig)" comes back as is.
std::string FormatThousands(std::string_view text);
std::string FormatThousandsInt(int value);

// --- text to whole numbers ----------------------------------------------------

// The leading decimal number as the C library's atoi/atol read it: leading
// white space, an optional sign, the digits up to the first other character;
// 0 when there are no digits. Not trimmed at the end (nothing to trim there).
long TextToInt(std::string_view text);
long TextToLong(std::string_view text);
long TextToLongCaught(std::string_view text);
// Trimmed; the empty (or all-blank) text gives -1, else TextToLong.
long TextToLongSafe(std::string_view text);
// Trimmed; the empty text gives 0, else TextToLong.
long TextToLongSafe2(std::string_view text);
// Trimmed; the empty text or a value below minimum or above maximum gives the
// default.
long TextToLongInRange(std::string_view text, long minimum, long maximum, long defaultValue);
// A number with grouping characters: every ".", "," and blank removed, then
// read base 10; -1 when anything but the number remains ("12.500 €" gives -1,
// "12.500" gives 12500); the empty text gives 0.
long CStringToInt(std::string_view text);

// --- flags ---------------------------------------------------------------------

// Trimmed, case ignored: "true"/"ja" give true, "false"/"nein" give false,
// anything else the default.
bool TextToBool(std::string_view text, bool defaultValue);
// "Ja" or "Nein".
std::string BoolToText(bool value);

// --- decimal values ------------------------------------------------------------

// x rounded half away from zero to n decimal places.
double RoundToDecimals(double x, int n);
// The whole-number part of price·1.19 (15 significant digits, rounded), without
// sign or separators; empty below 1. The text is read as a German decimal
// number (decimal comma).
std::string GrossPriceText(std::string_view text);
// The same with every "." turned into "," before reading and 8 significant
// digits.
std::string GrossPriceTextComma(std::string_view text);
// The whole-number part of a / (b + 1) (8 significant digits); empty below 1
// and when b is -1 (no quotient).
std::string WholeQuotientText(std::string_view a, std::string_view b);
// The same, always computed in floating point (WholeQuotientText takes this
// way for any text its whole-number reading does not cover).
std::string WholeQuotientTextInFloatingPoint(std::string_view a, std::string_view b);

// --- tests ---------------------------------------------------------------------

// True when the trimmed text without "." and "," is exactly the decimal form
// of a 32-bit number ("1.234" yes; "0012", "+5", "1 2", "" no).
bool IsWholeNumberText(std::string_view text);
// True when every character is 0-9, a-f or A-F; the empty text passes.
bool IsHexText(std::string_view text);

// --- colours -------------------------------------------------------------------

// "#RRR#GGG#BBB", three decimal digits each (white is "#255#255#255").
std::string ColourToText(COLORREF colour);
// "#" and the component as three digits (7 gives "#007").
std::string PadColourComponent(int component);
// Reads a colour text by position (characters 1-3, 5-7, 9-11); an unreadable
// part is 0; each part keeps its lowest 8 bits. The empty text gives white.
COLORREF TextToColour(std::string_view text);
// "COLOR r,g,b" in decimal ("COLOR 255,0,128").
std::string ColourToRgbText(COLORREF colour);
