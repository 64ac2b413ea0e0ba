#include "search/ListingText.h"

#include <charconv>

#include "platform/Cp1252.h"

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

namespace {

bool Hex4(std::string_view text, std::size_t at, char32_t& value) {
  if (at + 4 > text.size()) return false;
  const char* first = text.data() + at;
  unsigned digits = 0;
  const auto [end, error] = std::from_chars(first, first + 4, digits, 16);
  if (error != std::errc() || end != first + 4) return false;
  value = digits;
  return true;
}

// The character as the page would carry it: UTF-8, or "?" when Windows-1252
// has no form for it.
void AppendCharacter(std::string& out, char32_t u) {
  unsigned char byte = 0;
  if (u > 0xFF && !cp1252::FromUnicode(u, byte)) out += '?';
  else cp1252::AppendUtf8(out, u);
}

}  // namespace

std::string JsonUnescaped(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char e = text[++i];
    switch (e) {
      case '"': case '\\': case '/': out += e; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        char32_t u = 0;
        if (!Hex4(text, i + 1, u)) {
          out += '?';
          break;
        }
        i += 4;
        if (u >= 0xD800 && u <= 0xDBFF) {
          char32_t low = 0;
          if (i + 6 < text.size() && text[i + 1] == '\\' && text[i + 2] == 'u' && Hex4(text, i + 3, low) &&
              low >= 0xDC00 && low <= 0xDFFF) {
            i += 6;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          } else {
            out += '?';
            break;
          }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
          out += '?';
          break;
        }
        AppendCharacter(out, u);
        break;
      }
      default:
        out += '\\';
        out += e;
        break;
    }
  }
  return out;
}

std::optional<std::string_view> JsonStringField(std::string_view text, std::string_view open) {
  const std::size_t at = text.find(open);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + open.size();
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;  // the escaped byte belongs to the value
    } else if (text[i] == '"') {
      return text.substr(start, i - start);
    }
  }
  return std::nullopt;
}

}  // namespace listing_text
