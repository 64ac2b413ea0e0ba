#include "core/WebSupport.h"

#include <gtest/gtest.h>

#include "config/ApplicationConfig.h"

// The web requests see the proxy record of the settings, as it is now.
TEST(WebProxySource, WebRequestsReadTheProxyOfTheSettings) {
  const ProxySettings old = theConfig.GetProxy();
  ProxySettings p;
  p.useProxy = true;
  p.proxyserver = "proxy.autohaus.example";
  p.proxyPort = "3128";
  p.proxyuser = "haendler";
  p.proxypass = "geheim";
  theConfig.SetProxy(p);
  EXPECT_EQ(GetWebProxy(), p);

  p.useProxy = false;
  theConfig.SetProxy(p);
  EXPECT_FALSE(GetWebProxy().useProxy);
  theConfig.SetProxy(old);
}
