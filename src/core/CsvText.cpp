#include "core/CsvText.h"

void AppendCsvField(std::string& line, std::string_view value) {
  // A spreadsheet reads a value that starts with one of these as a formula.
  const bool formula = !value.empty() && (value.front() == '=' || value.front() == '@' ||
                                          value.front() == '+' || value.front() == '-');
  const bool quote = value.find_first_of(",\"\r\n") != std::string_view::npos;
  if (quote) line += '"';
  if (formula) line += '\'';
  for (char c : value) {
    if (c == '"') line += '"';
    line += c;
  }
  if (quote) line += '"';
}

std::string CsvField(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  AppendCsvField(out, value);
  return out;
}
