#pragma once
// The text conversions of the feed criteria, Windows-1252 case rules: upper,
// lower, no blanks (every blank removed), trimmed, and the number readings the
// criteria share.
#include <string>
#include <string_view>

namespace feed_text {

std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
// Every blank (' ') removed.
std::string NoBlanks(std::string_view text);
std::string UpperNoBlanks(std::string_view text);
std::string LowerNoBlanks(std::string_view text);
std::string Trimmed(std::string_view text);
// The same without a copy: a view into `text`.
std::string_view TrimmedView(std::string_view text);
// Every occurrence of `what` removed.
std::string Without(std::string text, std::string_view what);

}  // namespace feed_text
