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

TEST_F(LogMaskTest, RegisteredSecretsAndTheirBase64FormAreHiddenAsWholeTokens) {
  SetLogSecret(kServiceCredentialSecret, "kunde:Geheim99");
  SetLogSecret("proxypass", "pr0xyPw");
  EXPECT_EQ(MaskSecrets("https://kunde:Geheim99@host/?a=pr0xyPw"), "https://<iyik>@host/?a=*****");
  // Base64 of "kunde:Geheim99" as a Basic credential outside a header line.
  EXPECT_EQ(MaskSecrets("creds a3VuZGU6R2VoZWltOTk= sent"), "creds <iyik> sent");
  // Inside a longer word or number a secret is just letters.
  EXPECT_EQ(MaskSecrets("xpr0xyPw pr0xyPw9 (pr0xyPw)"), "xpr0xyPw pr0xyPw9 (*****)");
  // A replaced secret is forgotten, the new one hidden.
  SetLogSecret("proxypass", "neuesPw");
  EXPECT_EQ(MaskSecrets("pr0xyPw neuesPw"), "pr0xyPw *****");
  SetLogSecret("proxypass", "");
  EXPECT_EQ(MaskSecrets("neuesPw"), "neuesPw");
  // The longer secret wins where one contains the other.
  SetLogSecret("a", "abcdef");
  SetLogSecret("b", "abcdef-ghi");
  EXPECT_EQ(MaskSecrets("abcdef-ghi abcdef"), "***** *****");
}

// A short registered secret used to be replaced wherever its letters stood,
// inside words, prices and ids of every log. Now it is masked only where a
// credential stands.
TEST_F(LogMaskTest, ShortSecretsAreMaskedOnlyInTheirPlaces) {
  SetLogSecret("proxypass", "an");
  SetLogSecret("mail_Password", "1234");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Anfrage an den Server, Marke Hanomag", "Anfrage an den Server, Marke Hanomag"},
      {"Preis 1234 EUR, Inserat 123456, Id 1234", "Preis 1234 EUR, Inserat 123456, Id 1234"},
      {"<preis>1234</preis><titel>an</titel>", "<preis>1234</preis><titel>an</titel>"},
      // The places: header, URL user information, password fields, the client key.
      {"Proxy-Authorization: Basic YW46YW4=\r\n", "Proxy-Authorization: Basic *****\r\n"},
      {"GET http://haendler:an@proxy.example:8080/x", "GET http://haendler:*****@proxy.example:8080/x"},
      {"ftp://support:1234@127.0.0.1/private/", "ftp://support:*****@127.0.0.1/private/"},
      {"<proxypass>an</proxypass><mail_Password>1234</mail_Password>",
       "<proxypass>*****</proxypass><mail_Password>*****</mail_Password>"},
      {"{\"password\": \"1234\", \"user\": \"an\"}", "{\"password\": \"*****\", \"user\": \"an\"}"},
      {"user=an&password=1234&id=1234", "user=an&password=*****&id=1234"},
      {"ClientKey: K-99\r\nClientID: 4711", "ClientKey: *****\r\nClientID: 4711"},
      // A URL without a password keeps its user; an e-mail address is no URL.
      {"http://haendler@host/ an@host.example", "http://haendler@host/ an@host.example"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.in), c.out) << c.in;
}

// Masking replaces the secret values and nothing else: a dump keeps every
// other byte, line ends and markup included.
TEST_F(LogMaskTest, EveryOtherByteStays) {
  SetLogSecret("proxypass", "Geheim-77");
  const std::string before = "<?xml version=\"1.0\"?>\r\n<a>\tHanomag &amp; S\xF6hne\n</a>\r\n<pw>";
  const std::string after = "</pw>\r\n";
  EXPECT_EQ(MaskSecrets(before + "Geheim-77" + after), before + "*****" + after);
  const std::string binary("\0\x01\xFF an \x80\r\r\n", 11);
  EXPECT_EQ(MaskSecrets(binary), binary);
}
