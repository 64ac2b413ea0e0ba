#pragma once
// Helpers of the search-URL tests: an agent with no restriction at all, and
// the way back from a percent-encoded URL part to the agent's text.
#include <memory>
#include <string>

#include "core/Suchparameter.h"
#include "platform/Cp1252.h"

// Every criterion a builder reads "(beliebig)" (or empty), no flags.
inline std::unique_ptr<suchparameter> AnyAgent() {
  auto a = std::make_unique<suchparameter>();
  a->Unfallfahrzeug = "(beliebig)";
  a->Land = "(alle Länder)";
  a->Farbe = "(beliebig)";
  a->Bruttopreis = 0;
  return a;
}

// "%xx" turned back into bytes, the UTF-8 letters into Windows-1252.
inline std::string PercentDecoded(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return cp1252::Utf8ToCp1252(bytes);
}

// The text between `key` and the next "&" (or the end); empty when the key is missing.
inline std::string ValueOf(const std::string& url, const std::string& key) {
  const std::size_t at = url.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return url.substr(start, url.find('&', start) - start);
}
