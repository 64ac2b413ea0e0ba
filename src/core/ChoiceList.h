#pragma once
// The rules of the agent dialogs' choice lists (combo boxes whose first entry
// is "(beliebig)"), apart from the widgets. Entries and texts are
// Windows-1252; searches ignore case under the Windows-1252 rules.
#include <string>
#include <string_view>
#include <vector>

// The value for "any": the first entry of every choice list.
inline constexpr std::string_view kAnyChoice = "(beliebig)";

// Index of the first entry equal to the text ignoring case, or -1.
int FindChoiceExact(const std::vector<std::string>& entries, std::string_view text);
// Index of the first entry that begins with the text ignoring case, or -1.
int FindChoicePrefix(const std::vector<std::string>& entries, std::string_view text);

// The entry to select for a stored text: when an entry equals the text, the
// first entry that begins with it; otherwise the first entry that begins with
// the fallback; -1 when there is none.
int ChoiceIndexFor(const std::vector<std::string>& entries, std::string_view text, std::string_view fallback);
// The same with "(beliebig)" as the fallback.
int ChoiceIndexOrAny(const std::vector<std::string>& entries, std::string_view text);

// The number a choice shows: -1 when its trimmed text is empty or
// "(beliebig)", else the text without "." read as a whole number (0 when it
// holds none).
long ChoiceTextToNumber(std::string_view text);
// The text a choice shows for a number: the decimal digits grouped with "."
// (125000 gives 125.000).
std::string ChoiceNumberText(long number);
// The plain decimal text of a number.
std::string ChoiceDecimalText(long number);
