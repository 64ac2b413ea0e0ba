#pragma once
// What the HTTP client (WebGrab.h) and the web requests (WebAccess.h) share:
// the server accounts and the proxy of the settings, the MD5 client token,
// URL splitting, and the clean-up of header texts before they reach a log.
//
// The settings live in the config library, which builds on this one; so the
// settings hand their values down: the proxy through a source function that
// the settings install (config/ApplicationConfig.cpp), the accounts through
// SetWebAccount whenever they are loaded or changed.
#include "core/Codec.h"
#include "core/ProxySettings.h"
#include "platform/HttpTransport.h"

#include <functional>
#include <string>
#include <string_view>

// One Basic-authentication account of a server of the maker's.
struct WebAccount {
  std::string user;
  std::string password;
};

enum class WebAccountKind {
  MakerServer,    // the maker's server (version check, server routing)
  AuctionServer,  // the auction data server
  LookupServer,   // the lookup server
  MobileBridge,   // the maker's SOAP bridge to the Mobile marketplace
  MobileFeed,     // the Mobile feed of the maker's vehicle server
  AS24Feed,       // the AutoScout24 feed of the maker's vehicle server
};

// The account in use; until the settings give one, the built-in default.
WebAccount GetWebAccount(WebAccountKind kind);
// Whether an account can be sent: user name and password both given. A
// request that needs an incomplete account is not sent at all.
bool WebAccountComplete(const WebAccount& account);
// The log line (and message) for a request left unsent for want of an account:
// "Zugangsdaten für den Lookup-Server fehlen." and the like.
std::string WebAccountMissingText(WebAccountKind kind);
// Replaces an account (the settings call it after loading and on change). The
// password is registered with the log masking.
void SetWebAccount(WebAccountKind kind, WebAccount account);
// The built-in default of an account: the maker server's user "klwebuser";
// every other user name and every password is empty until the settings give it.
WebAccount DefaultWebAccount(WebAccountKind kind);

// The proxy record of the settings, read through the installed source; without
// one (a program or test without settings) no proxy.
ProxySettings GetWebProxy();
// Installs the source (empty: none).
void SetWebProxySource(std::function<ProxySettings()> source);

// How every web request (CWebGrab, WebAccess, the SOAP client) and the support
// upload reach their server under the dealer's proxy record: with "Proxy
// Server verwenden" off directly, whatever the environment says; on, through
// the named proxy, or through the system's proxy (the environment) when
// "automatisch erkennen" is on as well. Proxy credentials go only to the named
// proxy, and only when a proxy user is set.
HttpProxy WebRequestProxy(const ProxySettings& proxy);


// A URL split as the Windows internet library splits it: service ("http",
// "https"), server, object (path and query, "/" when empty) and port (the
// scheme's default when none is given).
struct WebUrlParts {
  std::string service;
  std::string server;
  std::string object;
  int port = 0;
};
// False when the text is not an http or https URL with a server; the parts
// hold what could be read.
bool ParseWebUrl(const std::string& url, WebUrlParts& parts);

// Raw response headers for a log: "Set-Cookie", "Set-Cookie2", "Authorization"
// and "Proxy-Authorization" lines removed, each line ending in a line feed
// (no carriage return), without the closing empty line.
std::string ResponseHeadersForLog(std::string_view rawHeaders);
// A request header text for a log: its "Authorization" and
// "Proxy-Authorization" lines removed, the others ending in a line feed (no
// carriage return) as before.
std::string RequestHeadersForLog(std::string_view headerText);

// The value of the server session cookie "ASP.NET_SessionId" in raw response
// headers: the text after "ASP.NET_SessionId=" up to ";" or the end of its
// line. False when the headers carry none.
bool FindSessionCookie(std::string_view rawHeaders, std::string& value);

// The body as one text of its lines without their line ends (CR LF or LF).
std::string JoinBodyLines(std::string body);
