/*
 * Checks the names and times used for a support upload and the copy of a settings file that goes
 * out without its passwords. The naming test reuses the time text whose form the first test
 * proves. The settings tests write files into a temporary folder, call
 * SettingsCopyWithoutPasswords and look at both the returned text and the error text. A failing
 * call must leave the text empty, so a partly cleaned copy cannot be taken for a finished one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/SupportUpload.h"
#include "platform/Clock.h"
#include "platform/XmlDocument.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

TEST(SupportUploadTest, TimeTextHasGermanNamesAndNoColonOrComma) {
  // Months count from 1, and the clock values are padded to two digits: 14, 7, 9 becomes 14-07-09.
  EXPECT_EQ(SupportTimeText(LocalTime(MakeLocalTime(2024, 3, 5, 14, 7, 9))), "Dienstag März 05 2024 14-07-09");
  EXPECT_EQ(SupportTimeText(LocalTime(MakeLocalTime(2026, 12, 31, 0, 0, 0))), "Donnerstag Dezember 31 2026 00-00-00");
}

TEST(SupportUploadTest, RemoteNames) {
  struct Case {
    const char* id;
    const char* kind;
    const char* ext;
    const char* expected;
  };
  const char* time = "Dienstag März 05 2024 14-07-09";
  const Case cases[] = {
      {"K-4711", "Errorlog", ".txt", "K-4711 Errorlog Dienstag März 05 2024 14-07-09 .txt"},
      {"K-4711", "Suchparameter", ".suchparameter",
       "K-4711 Suchparameter Dienstag März 05 2024 14-07-09 .suchparameter"},
      // Without a customer id the name begins with the blank.
      {"", "WebErrorlog", ".txt", " WebErrorlog Dienstag März 05 2024 14-07-09 .txt"},
      {"", "TamaroConfig", ".xml", " TamaroConfig Dienstag März 05 2024 14-07-09 .xml"},
      // An id cannot put a folder, a colon, a comma or a line break into the name.
      {"../a,b:c\r\nd\\e", "Errorlog", ".txt", ".._ab-c__d_e Errorlog Dienstag März 05 2024 14-07-09 .txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(SupportRemoteName(c.id, c.kind, time, c.ext), c.expected);
  }
  // A colon becomes a hyphen and a slash an underscore, while a comma vanishes without a
  // substitute and blanks stay.
  EXPECT_EQ(SafeFtpFileName("a, b: c/d"), "a b- c_d");
}

TEST(SupportUploadTest, PasswordElementNames) {
  for (const char* name : {"mail_Password", "proxypass", "ProxyPass", "smtpPasswort", "Kennwort", "userPASSWORD"})
    EXPECT_TRUE(IsPasswordElementName(name)) << name;
  // "passage" and "compass_x" contain "pass" but do not end in it, so a plain substring search
  // would empty harmless settings.
  for (const char* name : {"proxyuser", "mail_Username", "passage", "Postleitzahlfilter", "compass_x", ""})
    EXPECT_FALSE(IsPasswordElementName(name)) << name;
}

TEST(SupportUploadTest, SettingsCopyEmptiesOnlyThePasswords) {
  TempDir dir;
  const auto path = dir.path() / "TamaroConfig.xml";
  WriteFileBytes(path,
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\r\n"
                 "<TamaroConfig Version=\"1.0\" Erstellt=\"Dienstag, März 05, 2024 14:07:09\">\r\n"
                 "<Parameterlist>\r\n"
                 "<mail_Username>dealer</mail_Username>\r\n"
                 "<mail_Password>SmtpGeheim&amp;1</mail_Password>\r\n"
                 "<proxyuser>proxyman</proxyuser>\r\n"
                 "<proxypass>ProxyGeheim2</proxypass>\r\n"
                 "<EigeneAdresseStadt>Düsseldorf</EigeneAdresseStadt>\r\n"
                 "</Parameterlist>\r\n"
                 "<CustomerInfo>\r\n<ComputerName>box</ComputerName>\r\n</CustomerInfo>\r\n"
                 "</TamaroConfig>\r\n");
  std::string text, error;
  ASSERT_TRUE(SettingsCopyWithoutPasswords(path.string(), text, error)) << error;
  EXPECT_EQ(error, "");
  // Searching only the part before the ampersand makes the check hold whether a leaked password
  // were written escaped or not.
  EXPECT_THAT(text, Not(HasSubstr("SmtpGeheim")));
  EXPECT_THAT(text, Not(HasSubstr("ProxyGeheim2")));
  // The emptied element stays in its place as a self-closing tag, so the copy still shows that the
  // setting exists.
  EXPECT_THAT(text, HasSubstr("<mail_Password/>\r\n"));
  EXPECT_THAT(text, HasSubstr("<proxypass/>\r\n"));
  EXPECT_THAT(text, HasSubstr("<mail_Username>dealer</mail_Username>\r\n"));
  EXPECT_THAT(text, HasSubstr("<proxyuser>proxyman</proxyuser>\r\n"));
  EXPECT_THAT(text, HasSubstr("<EigeneAdresseStadt>Düsseldorf</EigeneAdresseStadt>\r\n"));
  EXPECT_THAT(text, HasSubstr("<ComputerName>box</ComputerName>\r\n"));
  // rfind from position 0 can match only at the very start, which makes this a starts-with test.
  EXPECT_EQ(text.rfind(kHouseXmlDeclaration, 0), 0u);
  // The copy reads back as a settings file.
  XmlDocument doc;
  ASSERT_TRUE(doc.SetDoc(text));
  ASSERT_TRUE(doc.FindElem("TamaroConfig"));
  EXPECT_EQ(doc.GetAttrib("Erstellt"), "Dienstag, März 05, 2024 14:07:09");
  ASSERT_TRUE(doc.FindChildElem("Parameterlist"));
}

TEST(SupportUploadTest, SettingsCopyFailsWhenThePasswordsCannotBeFound) {
  TempDir dir;
  // Filled beforehand, so the empty text below proves that a failing call clears it.
  std::string text = "left over", error;
  EXPECT_FALSE(SettingsCopyWithoutPasswords((dir.path() / "missing.xml").string(), text, error));
  EXPECT_EQ(text, "");
  EXPECT_THAT(error, HasSubstr("missing.xml"));

  const auto broken = dir.path() / "broken.xml";
  WriteFileBytes(broken, "<TamaroConfig><Parameterlist><proxypass>Geheim</proxypass>");
  EXPECT_FALSE(SettingsCopyWithoutPasswords(broken.string(), text, error));
  EXPECT_EQ(text, "");
  // The error may name the file or the fault but must not quote the content around it.
  EXPECT_THAT(error, Not(HasSubstr("Geheim")));

  // The password sits below forty nested elements; the call refuses such a file instead of
  // returning a copy in which a deep password might remain.
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<a>";
  deep += "<proxypass>Geheim</proxypass>";
  for (int i = 0; i < 40; ++i) deep += "</a>";
  const auto nested = dir.path() / "nested.xml";
  WriteFileBytes(nested, deep);
  EXPECT_FALSE(SettingsCopyWithoutPasswords(nested.string(), text, error));
  EXPECT_EQ(text, "");
}

}  // namespace
