#pragma once
// The dealer's proxy configuration.
//
// A plain value: the settings object holds one, and every request works on its
// own copy (CWebGrab::SetProxy takes it by value), never on the settings' record.
// The field names are the keys under which TamaroConfig.xml stores them.
#include <string>

struct ProxySettings {
  bool useProxy = false;     // fetch through the proxy ("Proxy Server verwenden")
  bool isAutoProxy = false;  // detect the proxy automatically
  std::string proxyserver;   // host of the proxy
  std::string proxyPort;     // port of the proxy, as the dealer typed it
  std::string proxyuser;     // user name; empty means no proxy authentication
  std::string proxypass;     // password; never logged

  bool operator==(const ProxySettings&) const = default;
};
