#include "core/LogMask.h"

#include <gtest/gtest.h>

namespace {
class LogMaskTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearLogSecrets(); }
};
}  // namespace

TEST_F(LogMaskTest, HeadersAndSecretFieldsAreHidden) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Authorization: Basic dXNlcjpwdw==\r\nHost: x", "Authorization: Basic *****\r\nHost: x"},
      {"proxy-authorization:Basic abc", "proxy-authorization:Basic *****"},
      {"Authorization: geheim", "Authorization: *****"},
      {"\r\nClientV: 1\r\nClientID: 4711\r\nClientToken: 0123abcd\r\n", "\r\nClientV: 1\r\nClientID: 4711\r\nClientToken: *****\r\n"},
      {"Cookie: ASP.NET_SessionId=xyz123; path=/", "Cookie: ASP.NET_SessionId=*****; path=/"},
      {"<soap:ClientToken>deadbeef</soap:ClientToken><ID>1</ID>", "<soap:ClientToken>*****</soap:ClientToken><ID>1</ID>"},
      {"<SearchSessionId a=\"1\">s-1</SearchSessionId>", "<SearchSessionId a=\"1\">*****</SearchSessionId>"},
      {"proxy_passwort=geheim\nproxy_name=hans", "proxy_passwort=*****\nproxy_name=hans"},
      {"<Kennwort/>frei", "<Kennwort/>frei"},
      {"password=\"a b c\" user=x", "password=\"*****\" user=x"},
      {"Session_ID: abc", "Session_ID: *****"},
      // Words that only begin like a secret field, or mention one, stay.
      {"PasswordHint: x", "PasswordHint: x"},
      {"Das Passwort ist falsch", "Das Passwort ist falsch"},
      {"VW up! Basic 1.0", "VW up! Basic 1.0"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.in), c.out) << c.in;
}

TEST_F(LogMaskTest, RegisteredSecretsAndTheirBase64FormAreHidden) {
  SetLogSecret(kServiceCredentialSecret, "kunde:Geheim99");
  SetLogSecret("proxypass", "pr0xy");
  EXPECT_EQ(MaskSecrets("https://kunde:Geheim99@host/?a=pr0xy"), "https://<iyik>@host/?a=*****");
  // Base64 of "kunde:Geheim99" as a Basic credential outside a header line.
  EXPECT_EQ(MaskSecrets("creds a3VuZGU6R2VoZWltOTk= sent"), "creds <iyik> sent");
  // A replaced secret is forgotten, the new one hidden.
  SetLogSecret("proxypass", "neu");
  EXPECT_EQ(MaskSecrets("pr0xy neu"), "pr0xy *****");
  SetLogSecret("proxypass", "");
  EXPECT_EQ(MaskSecrets("neu"), "neu");
  // The longer secret wins where one contains the other.
  SetLogSecret("a", "abc");
  SetLogSecret("b", "abcdef");
  EXPECT_EQ(MaskSecrets("xabcdefx abc"), "x*****x *****");
}
