#pragma once
// Small text pieces used by the vehicle and agent records.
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

}  // namespace record_convert
