#include "search/ListingText.h"

namespace listing_text {

std::optional<std::string_view> After(std::string_view text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return text.substr(at + marker.size());
}

std::optional<std::string_view> Before(std::string_view text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  return text.substr(0, at);
}

std::optional<std::string_view> Between(std::string_view text, std::string_view open, std::string_view close) {
  const auto rest = After(text, open);
  if (!rest) return std::nullopt;
  return Before(*rest, close);
}

std::optional<std::string_view> AfterSkip(std::string_view text, std::string_view marker, std::size_t skip) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos || text.size() - at < skip) return std::nullopt;
  return text.substr(at + skip);
}

std::string_view UpTo(std::string_view text, std::string_view close) { return Before(text, close).value_or(""); }

std::string_view Field(std::string_view text, std::string_view open, std::string_view close) {
  return Between(text, open, close).value_or("");
}

std::string Without(std::string_view text, std::string_view what) { return Replaced(text, what, ""); }

std::string_view TrimView(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::string Replaced(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  if (what.empty()) return std::string(text);
  out.reserve(text.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(what, from);
    if (at == std::string_view::npos) break;
    out.append(text.substr(from, at - from));
    out.append(with);
    from = at + what.size();
  }
  out.append(text.substr(from));
  return out;
}

int Count(std::string_view text, std::string_view marker) {
  if (marker.empty()) return 0;
  int n = 0;
  for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + marker.size()))
    ++n;
  return n;
}

}  // namespace listing_text
