#include "core/ProxySettings.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "config/ApplicationConfig.h"

namespace {

ProxySettings Sample() {
  ProxySettings p;
  p.useProxy = true;
  p.isAutoProxy = true;
  // Long texts, so a shallow copy would share heap memory.
  p.proxyserver = "proxy.autohaus-beispiel.local.example.invalid";
  p.proxyPort = "8080";
  p.proxyuser = "händler-mit-einem-recht-langen-namen";
  p.proxypass = "geheimes-passwort-das-länger-ist-als-der-kleine-puffer";
  return p;
}

}  // namespace

TEST(ProxySettings, StartsSwitchedOffAndEmpty) {
  ProxySettings p;
  EXPECT_FALSE(p.useProxy);
  EXPECT_FALSE(p.isAutoProxy);
  EXPECT_TRUE(p.proxyserver.empty());
  EXPECT_TRUE(p.proxyPort.empty());
  EXPECT_TRUE(p.proxyuser.empty());
  EXPECT_TRUE(p.proxypass.empty());
}

TEST(ProxySettings, CopyTakesAllSixFieldsAndStaysIndependent) {
  static_assert(std::is_copy_constructible_v<ProxySettings>);
  static_assert(std::is_copy_assignable_v<ProxySettings>);
  ProxySettings source = Sample();
  ProxySettings copy(source);
  EXPECT_EQ(copy, source);
  EXPECT_TRUE(copy.useProxy);
  EXPECT_TRUE(copy.isAutoProxy);
  EXPECT_EQ(copy.proxyserver, "proxy.autohaus-beispiel.local.example.invalid");
  EXPECT_EQ(copy.proxyPort, "8080");
  EXPECT_EQ(copy.proxyuser, "händler-mit-einem-recht-langen-namen");
  EXPECT_EQ(copy.proxypass, "geheimes-passwort-das-länger-ist-als-der-kleine-puffer");

  // Changing or dropping the source leaves the copy alone.
  source.proxyserver.assign(200, 'x');
  source.useProxy = false;
  source = ProxySettings{};
  EXPECT_EQ(copy, Sample());

  ProxySettings assigned;
  assigned = copy;
  EXPECT_EQ(assigned, Sample());
  ProxySettings moved(std::move(assigned));
  EXPECT_EQ(moved, Sample());
}

TEST(ProxySettings, EveryFieldTakesPartInTheComparison) {
  const ProxySettings base = Sample();
  ProxySettings p = base;
  p.useProxy = false;
  EXPECT_NE(p, base);
  p = base;
  p.isAutoProxy = false;
  EXPECT_NE(p, base);
  for (auto field : {&ProxySettings::proxyserver, &ProxySettings::proxyPort, &ProxySettings::proxyuser,
                     &ProxySettings::proxypass}) {
    p = base;
    p.*field += "!";
    EXPECT_NE(p, base);
  }
}

TEST(ProxySettings, SettingsHandOutACopy) {
  ApplicationConfig c;
  c.SetProxy(Sample());
  EXPECT_EQ(c.proxy, Sample());
  ProxySettings forRequest = c.GetProxy();
  EXPECT_EQ(forRequest, Sample());
  // The request's copy is its own: changing it does not reach the settings.
  forRequest.proxyserver = "anderer.proxy";
  forRequest.useProxy = false;
  EXPECT_EQ(c.proxy, Sample());
  // And a later change of the settings does not reach a copy already taken.
  ProxySettings taken = c.GetProxy();
  c.SetText(&ProxySettings::proxyPort, "3128");
  EXPECT_EQ(taken.proxyPort, "8080");
  EXPECT_EQ(c.GetText(&ProxySettings::proxyPort), "3128");
}
