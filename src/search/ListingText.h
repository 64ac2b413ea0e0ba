#pragma once
// Marker cutting over result-page texts for the listing readers of the
// AutoScout24 threads. Every cut answers "not there" as an empty optional, so
// a reader never takes the rest of a page, or the text up to a stray quote,
// for a value, and no offset is ever computed from a marker that was not
// found. Views point into the caller's text; they live as long as it does.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace listing_text {

// The text after the first occurrence of the marker.
std::optional<std::string_view> After(std::string_view text, std::string_view marker);
// The text before the first occurrence of the marker.
std::optional<std::string_view> Before(std::string_view text, std::string_view marker);
// The text after `open` up to the first `close` after it.
std::optional<std::string_view> Between(std::string_view text, std::string_view open, std::string_view close);
// The text that begins `skip` characters after the start of the first
// occurrence of the marker (the marker and what always follows it).
std::optional<std::string_view> AfterSkip(std::string_view text, std::string_view marker, std::size_t skip);
// The text up to the first `close`, or empty when there is none.
std::string_view UpTo(std::string_view text, std::string_view close);
// The text after `open` up to the first `close` after it; empty when either
// is missing.
std::string_view Field(std::string_view text, std::string_view open, std::string_view close);
// Copy of the text without any occurrence of `what`.
std::string Without(std::string_view text, std::string_view what);
// Trimmed of blanks, tabs, CR and LF.
std::string_view TrimView(std::string_view text);
// Copy of the text with every `what` replaced by `with`.
std::string Replaced(std::string_view text, std::string_view what, std::string_view with);
// How often the marker occurs (non-overlapping).
int Count(std::string_view text, std::string_view marker);

// A value cut out of a JSON string (the markers matched the escaped text)
// with the escapes undone: \" \\ \/ \b \f \n \r \t, and \uXXXX (a pair
// of surrogates too) as the character in UTF-8, so the value goes on like
// any other page text; a character without a Windows-1252 form becomes "?",
// a broken \u escape or lone surrogate too. Any other byte, and a backslash
// before anything else, stays as it is.
std::string JsonUnescaped(std::string_view text);
// The escaped text of a JSON string after `open` (which ends with the
// string's opening quote) up to its closing quote: a quote after a backslash
// belongs to the value. None when `open` or the closing quote is missing.
std::optional<std::string_view> JsonStringField(std::string_view text, std::string_view open);

}  // namespace listing_text
