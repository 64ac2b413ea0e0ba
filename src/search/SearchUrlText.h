#pragma once
// Pieces shared by the search-URL builders: the few text steps their rules
// repeat, the encoding of texts the agent holds as the dealer typed or chose
// them, the guard that keeps a failed build from reaching the caller, and the
// random source of the start delays.
//
// Encoding rule of every builder: a text taken from the agent as it is stored
// (make, model, free texts, colour names, years, post codes) goes through
// UrlEncodeText; codes from the builders' own tables and the builders' own
// replacements ("-" for blanks in paths, "%2c", "%7C") are written as they
// stand. Nothing is encoded twice.
//
// Stateless; the guard reports on the calling thread (the builders run on the
// UI thread).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/SmallServices.h"
#include "core/Suchparameter.h"

namespace search_url {

inline constexpr std::string_view kAny = "(beliebig)";

// The text percent-encoded for a URL (UrlEncodeText).
std::string Encoded(const std::string& text);
// The text without any occurrence of `what`.
std::string Without(std::string text, const std::string& what);
// Every `what` replaced by `with`.
std::string Replaced(std::string text, const std::string& what, const std::string& with);
// Trimmed of white space at both ends.
std::string Trimmed(const std::string& text);
// Lower-cased with the Windows-1252 case rules.
std::string Lowered(const std::string& text);

// One row of a text-to-code table.
struct Code {
  const char* text;
  const char* code;
};
// The code of the row whose text equals `text` exactly; nullptr when none does.
template <std::size_t N>
const char* FindCode(const Code (&table)[N], const std::string& text) {
  for (const Code& c : table)
    if (text == c.text) return c.code;
  return nullptr;
}

// Appends key + code when the text is in the table (key may be empty when the
// code is a whole parameter).
template <std::size_t N>
void AppendCode(std::string& url, const char* key, const std::string& text, const Code (&table)[N]) {
  if (const char* code = FindCode(table, text)) url += std::string(key) + code;
}

// One row of a flag table: the agent's one-byte flag and what it adds when set.
struct FlagCode {
  unsigned char suchparameter::*flag;
  const char* code;
};
// Calls add(code) for every row whose flag is 1, in table order.
template <std::size_t N, typename Add>
void ForEachSetFlag(const suchparameter& agent, const FlagCode (&table)[N], Add&& add) {
  for (const FlagCode& f : table)
    if (agent.*f.flag == 1) add(f.code);
}

// Runs one build. An exception it throws is caught: its message (at most 255
// characters) goes to the error log under `place`, the dealer is told, and
// false comes back. Builders write the agent only at their very end, so a
// failed build leaves the agent's old request data in place.
bool GuardUrlBuild(const char* place, const std::function<void()>& build);

}  // namespace search_url

// A whole number from low to high, both included: the start delays drawn by
// the builders. Tests put fixed numbers in; the program's source is
// DrawRandomRange.
using RandomSource = std::function<int(int low, int high)>;
