#include "core/LogMask.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

struct Secret {
  std::string value;
  std::string base64;
  std::string mask;
};

std::shared_mutex g_mu;
std::map<std::string, Secret> g_secrets;  // by registered name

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

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// Letters and digits, the Windows-1252 letters above 0x7F included: what a
// word or a number is made of. A registered secret only counts as a token
// where no such character touches it on either side.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A stretch of the text to hide and what stands in its place.
struct Range {
  std::size_t from, to;
  std::string mask;
};

// What the registered secrets are while one text is masked (a copy, so the
// lock is not held while the text is scanned).
class Secrets {
 public:
  Secrets() {
    std::shared_lock<std::shared_mutex> l(g_mu);
    for (const auto& [name, s] : g_secrets) list_.push_back(s);
    // The longer secret wins where one contains the other.
    std::stable_sort(list_.begin(), list_.end(),
                     [](const Secret& a, const Secret& b) { return a.value.size() > b.value.size(); });
  }

  // The mask for a value found in a credential place: the registered
  // secret's own mask when the whole value is one (or its Base64 form).
  std::string MaskFor(std::string_view value) const {
    for (const Secret& s : list_)
      if (value == s.value || value == s.base64) return s.mask;
    return kSecretMask;
  }

  // Every whole-token occurrence of a secret long enough to be told apart
  // from ordinary words and numbers.
  void AddTokens(std::string_view text, std::vector<Range>& ranges) const {
    for (const Secret& s : list_) {
      for (const std::string* v : {&s.value, &s.base64}) {
        if (v->size() < kMinTokenSecretLength) continue;
        std::size_t pos = 0;
        while ((pos = text.find(*v, pos)) != std::string_view::npos) {
          const std::size_t end = pos + v->size();
          const bool whole = (pos == 0 || !IsWordChar(text[pos - 1])) && (end == text.size() || !IsWordChar(text[end]));
          if (whole) ranges.push_back({pos, end, s.mask});
          pos = whole ? end : pos + 1;
        }
      }
    }
  }

 private:
  std::vector<Secret> list_;
};

// The credential of every "Authorization:" and "Proxy-Authorization:" header;
// the scheme word ("Basic") stays.
void AddAuthorization(std::string_view text, std::string_view lower, const Secrets& secrets,
                      std::vector<Range>& ranges) {
  constexpr std::string_view kWord = "authorization:";
  std::size_t hit = 0;
  while ((hit = lower.find(kWord, hit)) != std::string_view::npos) {
    std::size_t p = hit + kWord.size();
    hit = p;
    while (p < text.size() && IsBlank(text[p])) ++p;
    std::size_t lineEnd = text.find_first_of("\r\n", p);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::size_t wordEnd = p;
    while (wordEnd < lineEnd && !IsBlank(text[wordEnd])) ++wordEnd;
    std::size_t credStart = wordEnd;
    while (credStart < lineEnd && IsBlank(text[credStart])) ++credStart;
    if (credStart >= lineEnd) credStart = p;  // no scheme: the whole value is the credential
    std::size_t credEnd = lineEnd;
    while (credEnd > credStart && IsBlank(text[credEnd - 1])) --credEnd;
    if (credEnd > credStart)
      ranges.push_back({credStart, credEnd, secrets.MaskFor(text.substr(credStart, credEnd - credStart))});
  }
}

// The password of the user information in a URL: scheme://user:password@host.
// When the whole "user:password" is a registered secret, all of it.
void AddUrlUserInfo(std::string_view text, const Secrets& secrets, std::vector<Range>& ranges) {
  std::size_t hit = 0;
  while ((hit = text.find("://", hit)) != std::string_view::npos) {
    const std::size_t start = hit + 3;
    hit = start;
    const std::size_t end = std::min(text.find_first_of("/?#\"'<> \t\r\n", start), text.size());
    // The last "@" of this URL only; looking further back would walk the
    // whole text again for every URL.
    const std::size_t atInUrl = text.substr(start, end - start).rfind('@');
    if (atInUrl == std::string_view::npos) continue;
    const std::size_t at = start + atInUrl;
    const std::string_view info = text.substr(start, at - start);
    const std::size_t colon = info.find(':');
    if (colon == std::string_view::npos) continue;  // a user name alone
    const std::string wholeMask = secrets.MaskFor(info);
    if (wholeMask != kSecretMask)
      ranges.push_back({start, at, wholeMask});
    else if (at > start + colon + 1)
      ranges.push_back({start + colon + 1, at, secrets.MaskFor(info.substr(colon + 1))});
  }
}

// Field names whose values are secrets; a name matches when it ends in one of
// these (so "ASP.NET_SessionId" and "SearchSessionId" match "sessionid").
constexpr std::string_view kSecretFields[] = {"clienttoken", "clientkey", "sessionid", "session_id",
                                              "password",    "passwort",  "kennwort",  "proxypass"};

// The end of the value that begins at p, for the given form.
std::size_t ValueEnd(std::string_view text, std::size_t p, char form) {
  std::string_view stops;
  switch (form) {
    case ':': stops = "\r\n"; break;
    case '=': stops = "\r\n;&\"'<> \t,"; break;
    case '"': stops = "\""; break;
    case '\'': stops = "'"; break;
    default: stops = "<\r\n"; break;  // element content
  }
  std::size_t e = text.find_first_of(stops, p);
  return e == std::string_view::npos ? text.size() : e;
}

// The content of an element whose start tag names the field: <x:Name a="1">value<
bool ElementValue(std::string_view text, std::size_t nameStart, std::size_t nameEnd, std::size_t* from,
                  std::size_t* to) {
  std::size_t start = nameStart;
  while (start > 0 && (IsNameChar(text[start - 1]) || text[start - 1] == ':')) --start;
  if (start == 0 || text[start - 1] != '<') return false;
  if (nameEnd < text.size() && !(text[nameEnd] == '>' || IsBlank(text[nameEnd]))) return false;
  std::size_t close = text.find('>', nameEnd);
  if (close == std::string_view::npos || text[close - 1] == '/') return false;
  *from = close + 1;
  *to = ValueEnd(text, *from, '>');
  return true;
}

// The value of name: value, name=value, name="value", name='value' and of a
// quoted name ("password": "value").
bool AssignedValue(std::string_view text, std::size_t nameStart, std::size_t nameEnd, std::size_t* from,
                   std::size_t* to) {
  std::size_t p = nameEnd;
  if (p < text.size() && (text[p] == '"' || text[p] == '\'') && nameStart > 0 && text[nameStart - 1] == text[p]) ++p;
  while (p < text.size() && IsBlank(text[p])) ++p;
  if (p >= text.size() || (text[p] != ':' && text[p] != '=')) return false;
  char form = text[p++];
  while (p < text.size() && IsBlank(text[p])) ++p;
  if (p < text.size() && (text[p] == '"' || text[p] == '\'')) form = text[p++];
  *from = p;
  *to = ValueEnd(text, p, form);
  return true;
}

void AddFields(std::string_view text, std::string_view lower, const Secrets& secrets,
               std::vector<Range>& ranges) {
  for (std::string_view field : kSecretFields) {
    std::size_t pos = 0;
    while ((pos = lower.find(field, pos)) != std::string_view::npos) {
      const std::size_t nameStart = pos;
      const std::size_t nameEnd = pos + field.size();
      pos = nameEnd;
      if (nameEnd < text.size() && IsNameChar(text[nameEnd])) continue;  // part of a longer word
      std::size_t from = 0, to = 0;
      if ((ElementValue(text, nameStart, nameEnd, &from, &to) || AssignedValue(text, nameStart, nameEnd, &from, &to)) &&
          to > from)
        ranges.push_back({from, to, secrets.MaskFor(text.substr(from, to - from))});
    }
  }
}

}  // namespace

void SetLogSecret(const std::string& name, const std::string& value) {
  std::unique_lock<std::shared_mutex> l(g_mu);
  if (value.empty()) {
    g_secrets.erase(name);
    return;
  }
  const std::string mask = name == kServiceCredentialSecret ? kServiceCredentialMask : kSecretMask;
  g_secrets[name] = Secret{value, Base64(value), mask};
}

void ClearLogSecrets() {
  std::unique_lock<std::shared_mutex> l(g_mu);
  g_secrets.clear();
}

std::string MaskSecrets(std::string_view input) {
  const std::string_view text = input;
  std::string lower(text.size(), '\0');
  std::transform(text.begin(), text.end(), lower.begin(), AsciiLower);
  const Secrets secrets;
  std::vector<Range> ranges;
  AddAuthorization(text, lower, secrets, ranges);
  AddUrlUserInfo(text, secrets, ranges);
  AddFields(text, lower, secrets, ranges);
  secrets.AddTokens(text, ranges);
  if (ranges.empty()) return std::string(text);
  // Earlier first; where two overlap, the first one's mask covers both.
  std::stable_sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) {
    return a.from != b.from ? a.from < b.from : a.to > b.to;
  });
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (const Range& r : ranges) {
    if (r.to <= at) continue;  // inside a stretch masked already
    if (r.from < at) {
      at = r.to;  // reaches past it: the mask in place covers the rest too
      continue;
    }
    out.append(text, at, r.from - at);
    out += r.mask;
    at = r.to;
  }
  out.append(text, at, std::string_view::npos);
  return out;
}
