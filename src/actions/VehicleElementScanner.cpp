#include "actions/VehicleElementScanner.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// "<name>" at `pos`: the element's start tag without attributes.
bool PlainStartTagAt(std::string_view text, std::size_t pos, std::string_view name) {
  return text.size() - pos >= name.size() + 2 && text[pos] == '<' && text.compare(pos + 1, name.size(), name) == 0 &&
         text[pos + 1 + name.size()] == '>';
}

// "</name>" at `pos`.
bool EndTagAt(std::string_view text, std::size_t pos, std::string_view name) {
  return text.size() - pos >= name.size() + 3 && text.compare(pos, 2, "</") == 0 &&
         text.compare(pos + 2, name.size(), name) == 0 && text[pos + 2 + name.size()] == '>';
}

}  // namespace

VehicleElementScanner::VehicleElementScanner(std::string_view text, std::string_view root, std::string_view vehicle)
    : text_(text), root_(root), vehicle_(vehicle), endTag_("</" + std::string(vehicle) + ">") {
  if (!ReadRootStartTag()) state_ = State::kFailed;
}

bool VehicleElementScanner::ReadRootStartTag() {
  std::size_t pos = text_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  pos = SkipBlanks(text_, pos);
  // The declaration, as the XML layer takes it off before parsing.
  if (text_.compare(pos, 5, "<?xml") == 0 && pos + 5 < text_.size() &&
      (IsBlank(text_[pos + 5]) || text_[pos + 5] == '?')) {
    const std::size_t end = text_.find("?>", pos);
    if (end == std::string_view::npos) return false;
    pos = SkipBlanks(text_, end + 2);
  }
  if (text_.size() - pos < root_.size() + 2 || text_[pos] != '<' || text_.compare(pos + 1, root_.size(), root_) != 0)
    return false;
  pos += 1 + root_.size();
  // Attributes: blanks, a name, "=", a quoted value without "<".
  for (;;) {
    if (pos >= text_.size()) return false;
    if (text_[pos] == '>') break;
    if (!IsBlank(text_[pos])) return false;
    pos = SkipBlanks(text_, pos);
    if (pos < text_.size() && text_[pos] == '>') break;
    if (pos >= text_.size() || !IsNameStart(text_[pos])) return false;
    while (pos < text_.size() && IsNameChar(text_[pos])) ++pos;
    if (pos + 1 >= text_.size() || text_[pos] != '=' || (text_[pos + 1] != '"' && text_[pos + 1] != '\'')) return false;
    const char quote = text_[pos + 1];
    const std::size_t close = text_.find(quote, pos + 2);
    if (close == std::string_view::npos) return false;
    if (text_.substr(pos + 2, close - pos - 2).find('<') != std::string_view::npos) return false;
    pos = close + 1;
  }
  pos_ = pos + 1;
  return true;
}

bool VehicleElementScanner::Next(std::string_view& element) {
  if (state_ != State::kWalking) return false;
  const std::size_t pos = SkipBlanks(text_, pos_);
  if (EndTagAt(text_, pos, root_)) {
    if (SkipBlanks(text_, pos + root_.size() + 3) != text_.size()) return Fail();
    state_ = State::kDone;
    return false;
  }
  if (!PlainStartTagAt(text_, pos, vehicle_)) return Fail();
  // The first vehicle end tag behind it closes it. Should that tag stand in
  // a comment, CDATA section or attribute value, or close a vehicle nested
  // in this one, the element is cut where the parser cannot read it, or the
  // next step finds no vehicle start tag: either way the caller goes on
  // with the whole document.
  const char* const base = text_.data();
  const std::size_t from = pos + vehicle_.size() + 2;
  const void* found = memmem(base + from, text_.size() - from, endTag_.data(), endTag_.size());
  if (!found) return Fail();
  const std::size_t after = static_cast<std::size_t>(static_cast<const char*>(found) - base) + endTag_.size();
  element = text_.substr(pos, after - pos);
  pos_ = after;
  return true;
}
