#include "core/WebSupport.h"

#include "platform/Cp1252.h"

#include "core/LogMask.h"
#include "platform/HttpFile.h"

#include <openssl/evp.h>

#include <array>
#include <mutex>
#include <utility>

namespace {

constexpr std::size_t kAccountCount = 6;

const char* SecretName(WebAccountKind kind) {
  switch (kind) {
    case WebAccountKind::MakerServer: return "makerServerPassword";
    case WebAccountKind::AuctionServer: return "auctionServerPassword";
    case WebAccountKind::LookupServer: return "lookupServerPassword";
    case WebAccountKind::MobileBridge: return "mobileBridgePassword";
    case WebAccountKind::MobileFeed: return "mobileFeedPassword";
    case WebAccountKind::AS24Feed: return "as24FeedPassword";
  }
  return "webAccountPassword";
}

struct WebSettingsStore {
  std::mutex mu;
  std::array<WebAccount, kAccountCount> accounts;
  std::function<ProxySettings()> proxySource;


  // Runs during static initialisation too (the settings install their proxy
  // source then), so it touches nothing outside this store.
  WebSettingsStore() {
    for (WebAccountKind k : {WebAccountKind::MakerServer, WebAccountKind::AuctionServer, WebAccountKind::LookupServer,
                             WebAccountKind::MobileBridge, WebAccountKind::MobileFeed, WebAccountKind::AS24Feed})
      accounts[static_cast<std::size_t>(k)] = DefaultWebAccount(k);
  }
};

WebSettingsStore& Store() {
  static WebSettingsStore store;
  return store;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Name of a header line, blanks before the colon dropped; empty without a colon.
std::string_view LineHeaderName(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view name = line.substr(0, colon);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  return name;
}

bool NameIs(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && cp1252::StartsWithNoCase(name, wanted);
}

// Copies text line by line (LF ends a line, the line end kept with its line),
// leaving out the lines whose header name drop() refuses.
template <class Drop>
std::string WithoutLines(std::string_view text, Drop drop) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::size_t len = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(0, len);
    text.remove_prefix(len);
    std::string_view content = line;
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.remove_suffix(1);
    if (drop(LineHeaderName(content))) continue;
    out.append(line);
  }
  return out;
}

}  // namespace

WebAccount DefaultWebAccount(WebAccountKind kind) {
  // Only the maker server's user name is known in advance; every other value
  // (and every password) comes from the settings. Nothing made up is built in.
  switch (kind) {
    case WebAccountKind::MakerServer: return {"klwebuser", ""};
    case WebAccountKind::AuctionServer: return {};
    case WebAccountKind::LookupServer: return {};
    case WebAccountKind::MobileBridge: return {};
    case WebAccountKind::MobileFeed: return {"MIASPWeb", ""};
    case WebAccountKind::AS24Feed: return {"ASIASPWeb", ""};
  }
  return {};
}

WebAccount GetWebAccount(WebAccountKind kind) {
  WebSettingsStore& s = Store();
  std::lock_guard<std::mutex> lock(s.mu);
  return s.accounts[static_cast<std::size_t>(kind)];
}

bool WebAccountComplete(const WebAccount& account) { return !account.user.empty() && !account.password.empty(); }

std::string WebAccountMissingText(WebAccountKind kind) {
  switch (kind) {
    case WebAccountKind::MakerServer: return "Zugangsdaten für den Hersteller-Server fehlen.";
    case WebAccountKind::AuctionServer: return "Zugangsdaten für den Auktions-Server fehlen.";
    case WebAccountKind::LookupServer: return "Zugangsdaten für den Lookup-Server fehlen.";
    case WebAccountKind::MobileBridge: return "Zugangsdaten für die Mobile-Bridge fehlen.";
    case WebAccountKind::MobileFeed: return "Zugangsdaten für den Mobile-Fahrzeugserver fehlen.";
    case WebAccountKind::AS24Feed: return "Zugangsdaten für den AutoScout24-Fahrzeugserver fehlen.";
  }
  return "Zugangsdaten fehlen.";
}

void SetWebAccount(WebAccountKind kind, WebAccount account) {
  WebSettingsStore& s = Store();
  SetLogSecret(SecretName(kind), account.password);
  std::lock_guard<std::mutex> lock(s.mu);
  std::swap(s.accounts[static_cast<std::size_t>(kind)], account);
}

ProxySettings GetWebProxy() {
  WebSettingsStore& s = Store();
  std::function<ProxySettings()> source;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    source = s.proxySource;
  }
  return source ? source() : ProxySettings{};
}

void SetWebProxySource(std::function<ProxySettings()> source) {
  WebSettingsStore& s = Store();
  std::lock_guard<std::mutex> lock(s.mu);
  s.proxySource = std::move(source);
}

HttpProxy WebRequestProxy(const ProxySettings& proxy) {
  HttpProxy p;
  if (!proxy.useProxy) {
    p.mode = HttpProxy::Mode::Direct;
  } else if (proxy.isAutoProxy) {
    p.mode = HttpProxy::Mode::Environment;
  } else {
    p.mode = HttpProxy::Mode::Named;
    p.host = proxy.proxyserver;
    p.port = proxy.proxyPort;
    if (!proxy.proxyuser.empty()) p.auth = HttpBasicCredentials{proxy.proxyuser, proxy.proxypass};
  }
  return p;
}

bool ParseWebUrl(const std::string& url, WebUrlParts& parts) {
  parts = WebUrlParts();
  std::string_view rest = url;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::size_t sep = rest.find("://");
  if (sep == std::string_view::npos) return false;
  for (char c : rest.substr(0, sep)) parts.service += AsciiLower(c);
  rest.remove_prefix(sep + 3);
  std::size_t pathStart = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view object = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  object = object.substr(0, object.find('#'));
  parts.object = object.empty() ? std::string("/") : std::string(object);
  if (!parts.object.empty() && parts.object.front() == '?') parts.object.insert(0, 1, '/');
  // A user part "user:pass@" is never taken over into the parts.
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
    }
  } else if (std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  parts.server = std::string(host);
  const bool https = parts.service == "https";
  if (!https && parts.service != "http") return false;
  if (parts.server.empty()) return false;
  for (char c : parts.server)
    if (static_cast<unsigned char>(c) <= 0x20) return false;
  if (port.empty()) {
    parts.port = https ? 443 : 80;
    return true;
  }
  if (port.size() > 5) return false;
  long value = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  parts.port = static_cast<int>(value);
  return true;
}

std::string ResponseHeadersForLog(std::string_view rawHeaders) {
  std::string kept = WithoutLines(rawHeaders, [](std::string_view name) {
    return NameIs(name, "Set-Cookie") || NameIs(name, "Set-Cookie2") || NameIs(name, "Authorization") ||
           NameIs(name, "Proxy-Authorization");
  });
  // Lines end in a bare line feed (the log writes its own line ends); the
  // empty line that closes the block is dropped.
  std::string out;
  out.reserve(kept.size());
  for (char c : kept)
    if (c != '\r') out += c;
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

std::string RequestHeadersForLog(std::string_view headerText) {
  std::string kept = WithoutLines(headerText, [](std::string_view name) {
    return NameIs(name, "Authorization") || NameIs(name, "Proxy-Authorization");
  });
  std::string out;
  out.reserve(kept.size());
  for (char c : kept)
    if (c != '\r') out += c;
  // A last line that was dropped leaves no line break behind.
  if (!headerText.empty() && headerText.back() != '\n' && !out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool FindSessionCookie(std::string_view rawHeaders, std::string& value) {
  static constexpr std::string_view kName = "ASP.NET_SessionId=";
  std::size_t pos = rawHeaders.find(kName);
  if (pos == std::string_view::npos) return false;
  std::string_view rest = rawHeaders.substr(pos + kName.size());
  value = std::string(rest.substr(0, rest.find_first_of(";\r\n")));
  return true;
}

std::string JoinBodyLines(std::string body) {
  CHttpFile file(200, std::string(), std::move(body));
  std::string joined, line;
  while (file.ReadString(line)) joined += line;
  return joined;
}
