#include "core/LogMask.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

struct Secret {
  std::string value;
  std::string mask;
};

std::shared_mutex g_mu;
std::map<std::string, std::vector<Secret>> g_secrets;  // by registered name

std::string Base64(std::string_view in) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  while (i + 2 < in.size()) {
    unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                 static_cast<unsigned char>(in[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
    i += 3;
  }
  if (i + 1 == in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  if (pos + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (AsciiLower(text[pos + i]) != word[i]) return false;
  return true;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Replaces every occurrence of the registered secrets (longest first).
std::string MaskRegistered(std::string_view text) {
  std::vector<const Secret*> all;
  std::vector<Secret> encoded;
  std::shared_lock<std::shared_mutex> l(g_mu);
  for (const auto& [name, list] : g_secrets)
    for (const auto& s : list) all.push_back(&s);
  std::string out(text);
  if (all.empty()) return out;
  encoded.reserve(all.size());
  for (const Secret* s : all) encoded.push_back({Base64(s->value), s->mask});
  for (auto& e : encoded) all.push_back(&e);
  std::stable_sort(all.begin(), all.end(),
                   [](const Secret* a, const Secret* b) { return a->value.size() > b->value.size(); });
  for (const Secret* s : all) {
    if (s->value.empty()) continue;
    std::size_t pos = 0;
    while ((pos = out.find(s->value, pos)) != std::string::npos) {
      out.replace(pos, s->value.size(), s->mask);
      pos += s->mask.size();
    }
  }
  return out;
}

// Masks the credential of every "authorization:" header: the scheme word stays.
std::string MaskAuthorization(std::string text) {
  constexpr std::string_view kWord = "authorization:";
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t hit = std::string::npos;
    for (std::size_t i = pos; i + kWord.size() <= text.size(); ++i) {
      if (StartsWithNoCase(text, i, kWord)) {
        hit = i;
        break;
      }
    }
    if (hit == std::string::npos) break;
    std::size_t p = hit + kWord.size();
    while (p < text.size() && IsBlank(text[p])) ++p;
    std::size_t lineEnd = text.find_first_of("\r\n", p);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    // A scheme word followed by a credential: keep the word.
    std::size_t wordEnd = p;
    while (wordEnd < lineEnd && !IsBlank(text[wordEnd])) ++wordEnd;
    std::size_t credStart = wordEnd;
    while (credStart < lineEnd && IsBlank(text[credStart])) ++credStart;
    if (credStart >= lineEnd) credStart = p;  // no scheme: the whole value is the credential
    if (credStart < lineEnd && text.compare(credStart, lineEnd - credStart, kSecretMask) != 0) {
      text.replace(credStart, lineEnd - credStart, kSecretMask);
      lineEnd = credStart + std::string_view(kSecretMask).size();
    }
    pos = lineEnd;
  }
  return text;
}

// Field names whose values are secrets; a name matches when it ends in one of
// these (so "ASP.NET_SessionId" and "SearchSessionId" match "sessionid").
constexpr std::string_view kSecretFields[] = {"clienttoken", "sessionid", "session_id", "password",
                                              "passwort",    "kennwort",  "proxypass"};

// The end of the value that begins at p, for the given form.
std::size_t ValueEnd(const std::string& text, std::size_t p, char form) {
  std::string_view stops;
  switch (form) {
    case ':': stops = "\r\n"; break;
    case '=': stops = "\r\n;&\"'<> \t,"; break;
    case '"': stops = "\""; break;
    case '\'': stops = "'"; break;
    default: stops = "<\r\n"; break;  // element content
  }
  std::size_t e = text.find_first_of(stops, p);
  return e == std::string::npos ? text.size() : e;
}

struct Range {
  std::size_t from, to;
};

// The content of an element whose start tag names the field: <x:Name a="1">value<
bool ElementValue(const std::string& text, std::size_t nameStart, std::size_t nameEnd, Range* r) {
  std::size_t start = nameStart;
  while (start > 0 && (IsNameChar(text[start - 1]) || text[start - 1] == ':')) --start;
  if (start == 0 || text[start - 1] != '<') return false;
  if (nameEnd < text.size() && !(text[nameEnd] == '>' || IsBlank(text[nameEnd]))) return false;
  std::size_t close = text.find('>', nameEnd);
  if (close == std::string::npos || text[close - 1] == '/') return false;
  r->from = close + 1;
  r->to = ValueEnd(text, r->from, '>');
  return true;
}

// The value of name: value, name=value, name="value" or name='value'.
bool AssignedValue(const std::string& text, std::size_t nameEnd, Range* r) {
  std::size_t p = nameEnd;
  while (p < text.size() && IsBlank(text[p])) ++p;
  if (p >= text.size() || (text[p] != ':' && text[p] != '=')) return false;
  char form = text[p++];
  while (p < text.size() && IsBlank(text[p])) ++p;
  if (form == '=' && p < text.size() && (text[p] == '"' || text[p] == '\'')) form = text[p++];
  r->from = p;
  r->to = ValueEnd(text, p, form);
  return true;
}

std::string MaskFields(const std::string& text) {
  std::string lower(text.size(), '\0');
  std::transform(text.begin(), text.end(), lower.begin(), AsciiLower);
  std::vector<Range> ranges;
  for (std::string_view field : kSecretFields) {
    std::size_t pos = 0;
    while ((pos = lower.find(field, pos)) != std::string::npos) {
      std::size_t nameStart = pos;
      std::size_t nameEnd = pos + field.size();
      pos = nameEnd;
      if (nameEnd < text.size() && IsNameChar(text[nameEnd])) continue;  // part of a longer word
      Range r{};
      if ((ElementValue(text, nameStart, nameEnd, &r) || AssignedValue(text, nameEnd, &r)) && r.to > r.from)
        ranges.push_back(r);
    }
  }
  if (ranges.empty()) return text;
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
  std::string out;
  std::size_t at = 0;
  for (const Range& r : ranges) {
    if (r.from < at) continue;  // inside a value masked already
    out.append(text, at, r.from - at);
    out += kSecretMask;
    at = r.to;
  }
  out.append(text, at, std::string::npos);
  return out;
}

}  // namespace

void SetLogSecret(const std::string& name, const std::string& value) {
  std::unique_lock<std::shared_mutex> l(g_mu);
  if (value.empty()) {
    g_secrets.erase(name);
    return;
  }
  const std::string mask = name == kServiceCredentialSecret ? kServiceCredentialMask : kSecretMask;
  g_secrets[name] = {Secret{value, mask}};
}

void ClearLogSecrets() {
  std::unique_lock<std::shared_mutex> l(g_mu);
  g_secrets.clear();
}

std::string MaskSecrets(std::string_view text) {
  std::string out = MaskRegistered(text);
  out = MaskAuthorization(std::move(out));
  return MaskFields(out);
}
